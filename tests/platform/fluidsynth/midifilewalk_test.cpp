#include "platform/fluidsynth/midifilewalk.h"

#include "midifixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace cantalo {
namespace {

using testing::MidiFile;
using testing::MidiTrack;

TEST(WalkMidiFile, FindsTheDivisionAndTheEndOfTheLongestTrack) {
  const std::string bytes = MidiFile(
      96, {MidiTrack().Tempo(0, 500000).End(384),
           MidiTrack().NoteOn(0, 0, 60, 100).NoteOff(500, 0, 60).End(20),
           MidiTrack().End(10)});
  const MidiFileFacts facts = WalkMidiFile(bytes);
  EXPECT_TRUE(facts.valid);
  EXPECT_EQ(facts.division, 96);
  EXPECT_EQ(facts.trackCount, 3);
  EXPECT_EQ(facts.totalTicks, 520);
  EXPECT_EQ(facts.tracksCut, 0);
}

TEST(WalkMidiFile, ReadsRunningStatusMetaAndSystemExclusive) {
  // Note on, then two more under running status, a text, a SysEx, the end.
  const std::string bytes =
      MidiFile(120, {MidiTrack()
                         .Event(0, {0x90, 60, 100})
                         .Event(10, {62, 100})
                         .Event(10, {0xC0, 5})
                         .Event(10, {7})
                         .Event(5, {0xFF, 0x01, 0x03, 'a', 'b', 'c'})
                         .Event(5, {0xF0, 0x02, 0x7E, 0xF7})
                         .End(40)});
  const MidiFileFacts facts = WalkMidiFile(bytes);
  EXPECT_TRUE(facts.valid);
  EXPECT_EQ(facts.totalTicks, 80);
}

TEST(WalkMidiFile, StopsATrackAtWhatCannotBeRead) {
  struct Case {
    const char *name;
    std::string track;
    std::int64_t ticks;
  };
  const Case cases[] = {
      {"no End of Track", MidiTrack().NoteOn(30, 0, 60, 1).Data(), 30},
      {"data byte without status", std::string("\x1E\x40\x40", 3), 0},
      {"truncated delta", MidiTrack().NoteOn(30, 0, 60, 1).Data() + "\x81", 30},
      {"truncated event",
       MidiTrack().NoteOn(30, 0, 60, 1).Data() + std::string("\x10\x90", 2),
       30},
      {"meta longer than the track",
       MidiTrack().NoteOn(30, 0, 60, 1).Data() +
           std::string("\x10\xFF\x01\x7F", 4),
       30},
  };
  for (const auto &c : cases) {
    std::string bytes = MidiFile(96, {});
    bytes[11] = 1; // one track
    bytes += "MTrk";
    testing::PutBe(bytes, static_cast<std::uint32_t>(c.track.size()), 4);
    bytes += c.track;
    const MidiFileFacts facts = WalkMidiFile(bytes);
    EXPECT_TRUE(facts.valid) << c.name;
    EXPECT_EQ(facts.totalTicks, c.ticks) << c.name;
    EXPECT_EQ(facts.tracksCut, 1) << c.name;
  }
}

TEST(WalkMidiFile, BoundsAChunkThatClaimsMoreThanThereIs) {
  std::string bytes = MidiFile(96, {MidiTrack().NoteOn(50, 0, 60, 1)});
  // The track says it is a megabyte long.
  bytes[18] = 0x10;
  const MidiFileFacts facts = WalkMidiFile(bytes);
  EXPECT_TRUE(facts.valid);
  EXPECT_EQ(facts.totalTicks, 50);
}

TEST(WalkMidiFile, HoldsTheLengthWithinFluidSynthsTicks) {
  MidiTrack track;
  for (int i = 0; i < 20; ++i) {
    track.Event(0x0FFFFFFF, {0xFF, 0x01, 0x00});
  }
  const MidiFileFacts facts = WalkMidiFile(MidiFile(96, {track.End(0)}));
  EXPECT_TRUE(facts.valid);
  EXPECT_EQ(facts.totalTicks, INT_MAX);
}

TEST(WalkMidiFile, RefusesWhatIsNotASongWithTicksPerQuarter) {
  std::string smpte = MidiFile(96, {MidiTrack().End(10)});
  smpte[12] = static_cast<char>(0xE7);
  std::string zeroDivision = MidiFile(96, {MidiTrack().End(10)});
  zeroDivision[13] = 0;
  zeroDivision[12] = 0;
  const std::string cases[] = {"",
                               "MThd",
                               "RIFF....",
                               "not a midi file at all, just text",
                               MidiFile(96, {}),
                               smpte,
                               zeroDivision};
  for (const auto &bytes : cases) {
    EXPECT_FALSE(WalkMidiFile(bytes).valid) << bytes.size();
  }
}

} // namespace
} // namespace cantalo
