// RIFF MIDI files ("RIFF", size, "RMID", a "data" chunk holding the standard
// file) read by the song, information and channel readers as the file
// inside.
#include "song/songchannels.h"
#include "song/songinforeader.h"
#include "song/songreader.h"

#include "support/corpus.h"
#include "support/tempdir.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace cantalo {
namespace {

using testing::Bytes;
using testing::RecordingMessageBox;
using testing::RiffChunk;
using testing::RiffMidi;
using testing::TempDir;

// What every reader makes of one file, messages included.
struct Readings {
  // Five entries in a fixed order: song and information with the other formats off, the same two
  // with them on, and the channels last. A mismatch at index 2 is thus the song read with the
  // option on.
  std::vector<std::string> parts;
  friend bool operator==(const Readings &, const Readings &) = default;
};

// Joins the messages in order, each closed by "|", so that a missing or additional box changes the
// text. The two copies of a song have different paths, which would otherwise make equal messages
// differ.
std::string Messages(const RecordingMessageBox &box, const std::string &path) {
  std::string text;
  for (const auto &message : box.messages) {
    // The path in a message is the file's own; the texts are compared
    // without it.
    std::string shown = message.text;
    if (const auto at = shown.find(path); at != std::string::npos) {
      shown.replace(at, path.size(), "PATH");
    }
    text += shown + "|";
  }
  return text;
}

// Flattens the results of each reader into strings, which lets two files be compared without
// knowing what is in them. Refusals are recorded too, so files that cannot be read must fail in
// the same way.
Readings ReadAll(const std::string &path) {
  Readings readings;
  for (const bool other : {false, true}) {
    SongReadOptions options;
    options.otherFormats = other;
    SyllableArray syllables;
    std::int16_t division = 0;
    TempoMap tempoMap;
    RecordingMessageBox songBox;
    const Outcome song =
        ReadSong(path, syllables, division, tempoMap, songBox, options);
    std::string part = std::to_string(static_cast<int>(song.Code())) +
                       Messages(songBox, path) + std::to_string(division);
    // After a refusal, only the code, the messages and the division are compared.
    if (song.Ok()) {
      // Runs from 0 to Upper() inclusive, so the sentinel and the closing entry are compared as
      // well.
      for (int i = 0; i <= syllables.Upper(); ++i) {
        part += syllables[i].text + "," + std::to_string(syllables[i].kind) +
                "," + std::to_string(syllables[i].tick) + ";";
      }
      // The tempo map is read from index 1.
      for (int i = 1; i <= tempoMap.Upper(); ++i) {
        part += std::to_string(tempoMap[i].usPerQuarter) + "@" +
                std::to_string(tempoMap[i].tick) + ";";
      }
    }
    readings.parts.push_back(part);
    std::string fileInfo;
    std::string songInfo;
    // A box of its own keeps the messages of the song reader out of this part.
    RecordingMessageBox infoBox;
    const Outcome info =
        ReadSongInfo(path, fileInfo, songInfo, infoBox, options);
    readings.parts.push_back(std::to_string(static_cast<int>(info.Code())) +
                             Messages(infoBox, path) + fileInfo + "#" +
                             songInfo);
  }
  const SongChannels channels = ReadSongChannelsFile(path);
  std::string part = channels.read ? "read" : "not read";
  for (const SongChannel &channel : channels.channels) {
    // Only the number of onsets is recorded, not their ticks.
    part += ";" + std::to_string(channel.noteCount) + "," +
            std::to_string(channel.program) + "," +
            std::to_string(channel.onsets.size());
    for (const std::string &name : channel.trackNames) {
      part += "," + name;
    }
  }
  readings.parts.push_back(part);
  return readings;
}

// Opened in binary mode, since the bytes are written out again and must match the original
// exactly.
Bytes Load(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReadSongRiffCorpus, ReadsEveryRMIDCopyExactlyAsThePlainFile) {
  CANTALO_REQUIRE_CORPUS();
  TempDir dir;
  int compared = 0;
  for (const auto &file : testing::CorpusFiles()) {
    const Bytes plain = Load(file);
    // An odd-sized chunk before the data, padded as RIFF pads it.
    const Bytes wrapped = RiffMidi(
        {RiffChunk("DISP", {1, 0, 0, 0, 'x'}), RiffChunk("data", plain)});
    // The names are the same in each round, so every song overwrites the files of the one before.
    // Both copies must be read before the next round begins.
    const std::string plainPath = dir.Write("plain.mid", plain);
    const std::string riffPath = dir.Write("wrapped.rmi", wrapped);
    const Readings expected = ReadAll(plainPath);
    const Readings riff = ReadAll(riffPath);
    // Guards the indexing below, which uses one index for both lists.
    ASSERT_EQ(riff.parts.size(), expected.parts.size());
    for (std::size_t i = 0; i < riff.parts.size(); ++i) {
      EXPECT_EQ(riff.parts[i], expected.parts[i])
          << file.filename() << " reading " << i;
    }
    ++compared;
  }
  // An empty corpus would pass the loop without comparing anything.
  EXPECT_GT(compared, 0);
}

// The file is a RIFF MIDI file but has no chunk holding a song. Both readers with a message box
// must refuse it as a file without a MIDI header, each with its own ending: "KAR file" or "Karaoke
// file".
TEST(ReadSongRiff, ARiffFileWithoutADataChunkGetsTheHeaderMessage) {
  TempDir dir;
  // The mixed case and the space in the name would reveal a path that was altered on its way into
  // the message.
  const std::string path =
      dir.Write("No Data.RMI", RiffMidi({RiffChunk("DISP", {1, 2, 3, 4})}));
  SyllableArray syllables;
  std::int16_t division = 0;
  TempoMap tempoMap;
  RecordingMessageBox songBox;
  EXPECT_EQ(ReadSong(path, syllables, division, tempoMap, songBox).Code(),
            Outcome::kRefused);
  ASSERT_EQ(songBox.messages.size(), 1u);
  // The path as the user gave it, not upper-cased.
  EXPECT_EQ(songBox.messages[0].text, "Missing MIDI Header Track in " + path +
                                          ".  It is not a valid KAR file.");
  std::string fileInfo;
  std::string songInfo;
  RecordingMessageBox infoBox;
  EXPECT_EQ(ReadSongInfo(path, fileInfo, songInfo, infoBox).Code(),
            Outcome::kRefused);
  ASSERT_EQ(infoBox.messages.size(), 1u);
  EXPECT_EQ(infoBox.messages[0].text, "Missing MIDI Header Track in " + path +
                                          ".  It is not a valid Karaoke file.");
  // The channel reader takes no message box, so the read flag is how it reports the failure.
  EXPECT_FALSE(ReadSongChannelsFile(path).read);
}

} // namespace
} // namespace cantalo
