// The guide melody's notes read from a song's MIDI file.
#include "score/melodynotes.h"

#include "files/songfile.h"
#include "testkit/midibuilder.h"
#include "song/songchannels.h"
#include "support/corpus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace cantalo {
namespace {

using testing::MidiFile;
using testing::Track;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Event times here are deltas that add up within each track. The second track's key 64 ends at 0 +
// 96 = 96, and its key 65 runs from 96 to 96 + 48 = 144.
TEST(ScoreMelodyNotes, NotesOfTheChannelFromEveryTrackInTimeOrder) {
  const auto bytes = MidiFile(
      96, {Track().Tempo(0, 500000).End(0),
           Track()
               .NoteOn(0, 3, 64, 90)
               .NoteOn(0, 1, 40, 90) // another channel's
               .NoteOff(96, 3, 64)
               .NoteOn(0, 3, 65, 90)
               .NoteOn(48, 3, 65, 0) // velocity 0 ends it
               .End(0),
           Track().NoteOn(24, 3, 60, 80).NoteOff(200, 3, 60, 64).End(0)});
  // The third track's note, 24 to 24 + 200 = 224, falls between the two from the second track, so
  // notes are merged by start tick and not listed track by track. It also overlaps both: different
  // keys on one channel don't end each other.
  EXPECT_THAT(ReadMelodyNotes(bytes, 3),
              ElementsAre(MelodyNote{0, 96, 64}, MelodyNote{24, 224, 60},
                          MelodyNote{96, 144, 65}));
  EXPECT_THAT(ReadMelodyNotes(bytes, 1), ElementsAre(MelodyNote{0, 144, 40})); // held to the track's end
  EXPECT_THAT(ReadMelodyNotes(bytes, 5), IsEmpty());
}

// The second note-on for key 60 comes at 50 while the first still sounds, so it closes the first
// as 0 to 50 and opens another that the note-off ends at 100. Key 67 starts at 110 and gets no
// note-off, so End, 90 ticks later, closes it at 200.
TEST(ScoreMelodyNotes, ARepeatedNoteEndsTheFirstAndAHeldOneRunsToTheTrackEnd) {
  const auto bytes = MidiFile(96, {Track()
                                       .NoteOn(0, 0, 60, 90)
                                       .NoteOn(50, 0, 60, 90)
                                       .NoteOff(50, 0, 60)
                                       .NoteOn(10, 0, 67, 90)
                                       .End(90)});
  EXPECT_THAT(ReadMelodyNotes(bytes, 0),
              ElementsAre(MelodyNote{0, 50, 60}, MelodyNote{50, 100, 60},
                          MelodyNote{110, 200, 67}));
}

TEST(ScoreMelodyNotes, NothingFromBytesThatAreNotAMidiFileOrABadChannel) {
  const std::vector<std::uint8_t> junk = {'R', 'I', 'F', 'X', 1, 2, 3};
  EXPECT_THAT(ReadMelodyNotes(junk, 0), IsEmpty());
  EXPECT_THAT(ReadMelodyNotes({}, 0), IsEmpty());
  // This file is valid and has a note on channel 0, so the empty results below come from the
  // channel number alone: -1 and 16 lie just outside 0 to 15.
  const auto bytes = MidiFile(96, {Track().NoteOn(0, 0, 60, 90).End(10)});
  EXPECT_THAT(ReadMelodyNotes(bytes, -1), IsEmpty());
  EXPECT_THAT(ReadMelodyNotes(bytes, 16), IsEmpty());
  EXPECT_THAT(ReadMelodyNotesFile("/nonexistent/song.kar", 0), IsEmpty());
}

TEST(ScoreMelodyNotes, ATruncatedTrackKeepsTheNotesBeforeTheCut) {
  auto bytes = MidiFile(96, {Track()
                                 .NoteOn(0, 0, 60, 90)
                                 .NoteOff(96, 0, 60)
                                 .NoteOn(0, 0, 62, 90)
                                 .NoteOff(96, 0, 62)
                                 .End(0)});
  // The track header still declares the full length, so the reader meets the end of the bytes
  // before the end it was told to expect.
  bytes.resize(bytes.size() - 7); // the last note-off and End of Track gone
  const auto notes = ReadMelodyNotes(bytes, 0);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], (MelodyNote{0, 96, 60}));
  EXPECT_EQ(notes[1].startTick, 96);
  // The second note has lost its note-off, so only the order of its ends is checked, not an exact
  // end tick.
  EXPECT_GE(notes[1].endTick, notes[1].startTick);
}

// Every corpus song: each channel's notes start exactly at the note-ons the
// channel list counts, and none ends before it starts.
TEST(ScoreMelodyNotes, CorpusNotesStartAtTheChannelsOnsets) {
  CANTALO_REQUIRE_CORPUS();
  int files = 0;
  for (const auto &file : testing::CorpusFiles()) {
    std::vector<std::uint8_t> bytes;
    if (!LoadSongFile(file.string(), bytes).Ok()) {
      continue;
    }
    const SongChannels channels = ReadSongChannels(bytes);
    if (!channels.read) {
      continue;
    }
    ++files;
    for (const SongChannel &channel : channels.channels) {
      const auto notes = ReadMelodyNotes(bytes, channel.channel);
      std::vector<std::int32_t> starts;
      for (const MelodyNote &note : notes) {
        EXPECT_GE(note.endTick, note.startTick) << file;
        starts.push_back(note.startTick);
      }
      // Notes of a chord share a start tick, which the onsets hold once: starts 0, 0, 96 become 0,
      // 96. std::unique drops only neighbouring duplicates, and nothing is sorted here, so notes
      // out of time order would fail the comparison.
      starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
      EXPECT_EQ(starts, channel.onsets) << file << " channel " << channel.channel;
      // The count is taken from the notes themselves, so each note of a chord counts.
      EXPECT_EQ(static_cast<int>(notes.size()), channel.noteCount)
          << file << " channel " << channel.channel;
    }
  }
  // Files that don't load or parse are skipped above; without this check the test would pass even
  // if every one were.
  EXPECT_GT(files, 0);
}

} // namespace
} // namespace cantalo
