#include "song/melodychannel.h"

#include "song/songchannels.h"
#include "song/songreader.h"
#include "support/corpus.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::Bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::KaraokeFile;
using testing::KaraokeSong;
using testing::MidiFile;
using testing::Track;

TEST(ReadSongChannels, FindsProgramsOnsetsAndTrackNames) {
  const Bytes bytes =
      MidiFile(96, {Track().Tempo(0, 500000).End(),
                    Track()
                        .TrackName(0, "Lead")
                        .Program(0, 0, 73)
                        .NoteOn(0, 0, 60, 100)
                        // A chord: two notes at one tick count as one onset.
                        .NoteOn(96, 0, 62, 100)
                        .Running(0, {64, 100})
                        // Velocity 0 is a note-off.
                        .Running(10, {60, 0})
                        .Program(20, 0, 5)
                        .End(),
                    Track()
                        .TrackName(0, "Beat")
                        .NoteOn(48, 9, 36, 100)
                        .NoteOff(10, 9, 36)
                        .End(),
                    // A program later in the song than the other track's.
                    Track().Program(500, 0, 1).Program(0, 4, 40).End()});
  const SongChannels song = ReadSongChannels(bytes);
  ASSERT_TRUE(song.read);
  const SongChannel &lead = song.channels[0];
  EXPECT_EQ(lead.program, 73);
  EXPECT_EQ(lead.noteCount, 3);
  EXPECT_THAT(lead.onsets, ElementsAre(0, 96));
  EXPECT_THAT(lead.trackNames, ElementsAre("Lead"));
  EXPECT_EQ(InstrumentName(lead), "Flute");
  const SongChannel &drums = song.channels[9];
  EXPECT_THAT(drums.onsets, ElementsAre(48));
  EXPECT_EQ(InstrumentName(drums), "Drums");
  // A program but no notes.
  EXPECT_FALSE(song.channels[4].HasNotes());
  EXPECT_EQ(InstrumentName(song.channels[4]), "Violin");
  EXPECT_THAT(song.channels[4].trackNames, IsEmpty());
  // No program: General MIDI's first.
  EXPECT_EQ(InstrumentName(song.channels[2]), "Acoustic Grand Piano");
}

TEST(ReadSongChannels, StopsAtWhatCannotBeRead) {
  // Not a MIDI file.
  EXPECT_FALSE(ReadSongChannels(testing::ToBytes("RIFF....")).read);
  EXPECT_FALSE(ReadSongChannels({}).read);
  // A track cut in the middle of a note, and a chunk longer than the file.
  Bytes bytes =
      testing::MidiBuilder()
          .Division(96)
          .AddTrack(Track().NoteOn(0, 1, 60, 90).NoteOn(96, 1, 62, 90))
          .LastChunkLength(1000)
          .Build();
  bytes.pop_back();
  const SongChannels song = ReadSongChannels(bytes);
  EXPECT_TRUE(song.read);
  EXPECT_THAT(song.channels[1].onsets, ElementsAre(0));
  // A data byte without a status ends the track.
  const SongChannels noStatus =
      ReadSongChannels(MidiFile(96, {Track().Running(0, {60, 90}).End()}));
  EXPECT_TRUE(noStatus.read);
  EXPECT_FALSE(noStatus.channels[0].HasNotes());
}

TEST(GeneralMidiName, NamesEveryProgram) {
  EXPECT_EQ(GeneralMidiName(0), "Acoustic Grand Piano");
  EXPECT_EQ(GeneralMidiName(52), "Choir Aahs");
  EXPECT_EQ(GeneralMidiName(127), "Gunshot");
  EXPECT_EQ(GeneralMidiName(128), "");
  EXPECT_EQ(GeneralMidiName(-1), "");
  for (int program = 0; program < 128; ++program) {
    EXPECT_FALSE(GeneralMidiName(program).empty()) << program;
  }
}

// A karaoke song at division 96 with syllables at the given ticks, and the
// music tracks.
struct Fixture {
  SongChannels channels;
  SyllableArray syllables;
  std::int16_t division = 0;
};

Fixture Build(const std::vector<std::uint32_t> &syllableTicks,
              const std::vector<Track> &music) {
  KaraokeSong song;
  song.division = 96;
  std::uint32_t last = 0;
  for (const std::uint32_t tick : syllableTicks) {
    song.lyrics.push_back(
        {tick - last, last == 0 && tick == 0 ? "\\la" : "la"});
    last = tick;
  }
  song.musicTracks = music;
  const Bytes bytes = KaraokeFile(song);
  Fixture fixture;
  fixture.channels = ReadSongChannels(bytes);
  TempoMap tempoMap;
  testing::RecordingMessageBox messages;
  const bool read = ReadSongData(bytes, "song.kar", fixture.syllables,
                                 fixture.division, tempoMap, messages)
                        .Ok();
  if (syllableTicks.empty()) {
    // A song without lyrics is not read; the player would hold the two
    // sentinels only.
    fixture.syllables = SyllableArray();
    fixture.syllables.Append({kSentinelText, Joined, 0});
    fixture.syllables.Append({kSentinelText, Joined, 96});
    fixture.division = 96;
  } else {
    EXPECT_TRUE(read);
  }
  return fixture;
}

// Notes on `channel` starting at each of the ticks (absolute), each 10
// ticks long.
Track Notes(int channel, const std::vector<std::uint32_t> &ticks) {
  Track track;
  std::uint32_t now = 0;
  for (const std::uint32_t tick : ticks) {
    track.NoteOn(tick - now, channel, 60, 100).NoteOff(10, channel, 60);
    now = tick + 10;
  }
  return track.End();
}

const std::vector<std::uint32_t> kSyllables = {0, 96, 192, 288, 384, 480};

TEST(FindMelodyChannel, AClearMelody) {
  const Fixture f = Build(
      kSyllables,
      {Notes(0, {0, 96, 192, 288, 384, 480}),
       // A pad: one long chord per bar.
       Notes(1, {0, 384}),
       // The drums on every eighth hit every syllable too, but never count.
       Notes(9, {0, 48, 96, 144, 192, 240, 288, 336, 384, 432, 480, 528})});
  EXPECT_EQ(FindMelodyChannel(f.channels, f.syllables, f.division), 0);
  const auto scores = MelodyScores(f.channels, f.syllables, f.division);
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_EQ(scores[0].channel, 0);
  EXPECT_DOUBLE_EQ(scores[0].score, 1.0);
  EXPECT_EQ(scores[1].channel, 1);
  // 2 of 6 syllables, both onsets: 2 x 1/3 x 1 / (4/3).
  EXPECT_DOUBLE_EQ(scores[1].score, 0.5);
}

TEST(FindMelodyChannel, OfTwoCandidatesTheCloserMatchWins) {
  // Channel 3 plays a note on every syllable and as many between them
  // (recall 1, precision 1/2: 2/3). Channel 5 misses one syllable but plays
  // nothing else (recall 5/6, precision 1: 10/11).
  const Fixture f =
      Build(kSyllables,
            {Notes(3, {0, 48, 96, 144, 192, 240, 288, 336, 384, 432, 480, 528}),
             Notes(5, {0, 96, 192, 288, 384})});
  EXPECT_EQ(FindMelodyChannel(f.channels, f.syllables, f.division), 5);
  const auto scores = MelodyScores(f.channels, f.syllables, f.division);
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_DOUBLE_EQ(scores[0].score, 10.0 / 11.0);
  EXPECT_DOUBLE_EQ(scores[1].score, 2.0 / 3.0);
}

TEST(FindMelodyChannel, EqualScoresGoToTheLowerChannel) {
  const Fixture f = Build(kSyllables, {Notes(7, {0, 96, 192, 288, 384, 480}),
                                       Notes(2, {0, 96, 192, 288, 384, 480})});
  EXPECT_EQ(FindMelodyChannel(f.channels, f.syllables, f.division), 2);
}

TEST(FindMelodyChannel, ANoteWithinA128thOfTheSyllableMatches) {
  // Division 96: the tolerance is 3 ticks.
  EXPECT_EQ(MelodyTolerance(96), 3);
  EXPECT_EQ(MelodyTolerance(480), 15);
  EXPECT_EQ(MelodyTolerance(30), 1);
  const Fixture near =
      Build(kSyllables, {Notes(0, {3, 93, 192, 291, 381, 483})});
  EXPECT_EQ(FindMelodyChannel(near.channels, near.syllables, near.division), 0);
  const Fixture off =
      Build(kSyllables, {Notes(0, {4, 92, 196, 292, 380, 484})});
  EXPECT_EQ(FindMelodyChannel(off.channels, off.syllables, off.division),
            std::nullopt);
}

TEST(FindMelodyChannel, NoneWhenNothingMatchesWell) {
  struct Case {
    const char *name;
    std::vector<std::uint32_t> syllables;
    std::vector<Track> music;
  };
  const Case cases[] = {
      // Notes between the syllables only.
      {"off the beat", kSyllables, {Notes(0, {48, 144, 240, 336, 432})}},
      // Only the drums follow the syllables.
      {"drums only", kSyllables, {Notes(9, {0, 96, 192, 288, 384, 480})}},
      // Two of six syllables, and as many notes elsewhere: 1/3.
      {"under the threshold", kSyllables, {Notes(0, {0, 96, 150, 250})}},
      // No syllables at all.
      {"no lyrics", {}, {Notes(0, {0, 96})}},
      // No notes.
      {"no notes", kSyllables, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Fixture f = Build(c.syllables, c.music);
    EXPECT_EQ(FindMelodyChannel(f.channels, f.syllables, f.division),
              std::nullopt);
  }
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  return text;
}

// The corpus songs whose melody channel is named by a track ("Vocals",
// "Melody"): the rule finds that channel.
TEST(FindMelodyChannel, FindsTheChannelTheCorpusSongsNameAsTheirMelody) {
  CANTALO_REQUIRE_CORPUS();
  int checked = 0;
  for (const auto &path : testing::CorpusFiles()) {
    SCOPED_TRACE(path.filename().string());
    const SongChannels song = ReadSongChannelsFile(path.string());
    std::vector<int> named;
    for (const SongChannel &channel : song.channels) {
      for (const std::string &name : channel.trackNames) {
        const std::string lower = Lower(name);
        if (lower.find("vocal") != std::string::npos ||
            lower.find("melody") != std::string::npos) {
          named.push_back(channel.channel);
          break;
        }
      }
    }
    SyllableArray syllables;
    std::int16_t division = 0;
    TempoMap tempoMap;
    testing::RecordingMessageBox messages;
    if (named.size() != 1 ||
        !ReadSong(path.string(), syllables, division, tempoMap, messages)
             .Ok() ||
        syllables.Upper() < 2) {
      continue;
    }
    EXPECT_EQ(FindMelodyChannel(song, syllables, division), named[0]);
    ++checked;
  }
  // Lithium_4 ("Vocals"), bette_davis_eyes ("Melody") and
  // bruce-springsteen-badlands ("Vocal").
  EXPECT_GE(checked, 3);
}

} // namespace
} // namespace cantalo
