/*
 * Feeds byte strings to WalkMidiFile and checks the facts it returns: validity, division, track
 * count, length in ticks, tempo changes and the number of tracks cut short. Given a string as
 * second argument, the walk also writes a clean copy of the song there, which is walked again or
 * compared byte by byte. Most inputs come from the testkit's builders. Damaged ones are patched at
 * fixed offsets in the 14-byte header (track count at 10 and 11, division at 12 and 13) or get a
 * handmade track chunk appended.
 */
#include "platform/fluidsynth/midifilewalk.h"

#include "support/corpus.h"
#include "testkit/midibuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>

namespace cantalo {
namespace {

using testing::AsString;
using testing::BigEndian32;
using testing::MidiFile;
using testing::Track;

// Event times are deltas and tracks run side by side, so the length is the largest track sum, not
// the total: 384, 500 + 20 = 520, and 10 give 520.
TEST(WalkMidiFile, FindsTheDivisionAndTheEndOfTheLongestTrack) {
  const std::string bytes = AsString(
      MidiFile(96, {Track().Tempo(0, 500000).End(384),
                    Track().NoteOn(0, 0, 60, 100).NoteOff(500, 0, 60).End(20),
                    Track().End(10)}));
  const MidiFileFacts facts = WalkMidiFile(bytes);
  EXPECT_TRUE(facts.valid);
  EXPECT_EQ(facts.division, 96);
  EXPECT_EQ(facts.trackCount, 3);
  EXPECT_EQ(facts.totalTicks, 520);
  EXPECT_EQ(facts.tracksCut, 0);
}

// The second track's deltas put its changes at 200 and 200 + 184 = 384. That ties with the first
// track's change at 384; both are kept, the first track's ahead.
TEST(WalkMidiFile, FindsEveryTracksTempoChangesInTickOrder) {
  const std::string bytes = AsString(
      MidiFile(96, {Track().Tempo(0, 500000).Tempo(384, 250000).End(800),
                    Track().Tempo(200, 400000).Tempo(184, 300000).End(10)}));
  const MidiFileFacts facts = WalkMidiFile(bytes);
  EXPECT_EQ(facts.tempos,
            (std::vector<TempoChange>{{0, 500000},
                                      {200, 400000},
                                      {384, 250000},
                                      {384, 300000}}));
}

// The deltas add up to 0 + 10 + 10 + 10 + 5 + 5 + 40 = 80, so an event read with the wrong size
// would upset the sum. A program change (0xC0) takes one data byte, hence the lone 7 under its
// running status.
TEST(WalkMidiFile, ReadsRunningStatusMetaAndSystemExclusive) {
  // Note on, then two more under running status, a text, a SysEx, the end.
  const std::string bytes =
      AsString(MidiFile(120, {Track()
                                  .Event(0, {0x90, 60, 100})
                                  .Event(10, {62, 100})
                                  .Event(10, {0xC0, 5})
                                  .Event(10, {7})
                                  .Event(5, {0xFF, 0x01, 0x03, 'a', 'b', 'c'})
                                  .Event(5, {0xF0, 0x02, 0x7E, 0xF7})
                                  .End(40)}));
  const MidiFileFacts facts = WalkMidiFile(bytes);
  EXPECT_TRUE(facts.valid);
  EXPECT_EQ(facts.totalTicks, 80);
}

TEST(WalkMidiFile, StopsATrackAtWhatCannotBeRead) {
  struct Case {
    const char *name;
    std::string track;
    // The tick of the last event read whole. The delta of an event that cannot be read does not
    // count: a delta of 16 before a broken event leaves 30, not 46.
    std::int64_t ticks;
  };
  const Case cases[] = {
      {"no End of Track", AsString(Track().NoteOn(30, 0, 60, 1).Data()), 30},
      {"data byte without status", std::string("\x1E\x40\x40", 3), 0},
      {"truncated delta",
       AsString(Track().NoteOn(30, 0, 60, 1).Data()) + "\x81", 30},
      {"truncated event",
       AsString(Track().NoteOn(30, 0, 60, 1).Data()) +
           std::string("\x10\x90", 2),
       30},
      {"meta longer than the track",
       AsString(Track().NoteOn(30, 0, 60, 1).Data()) +
           std::string("\x10\xFF\x01\x7F", 4),
       30},
  };
  for (const auto &c : cases) {
    // The builder gives just a header here, and the track chunk is put together by hand so that
    // its bytes can be malformed.
    std::string bytes = AsString(MidiFile(96, {}));
    bytes[11] = 1; // one track
    bytes += "MTrk";
    // The chunk length is true, so the cut comes from the track's contents alone.
    bytes += AsString(BigEndian32(static_cast<std::uint32_t>(c.track.size())));
    bytes += c.track;
    const MidiFileFacts facts = WalkMidiFile(bytes);
    EXPECT_TRUE(facts.valid) << c.name;
    EXPECT_EQ(facts.totalTicks, c.ticks) << c.name;
    // A cut track leaves the song valid; it is only counted.
    EXPECT_EQ(facts.tracksCut, 1) << c.name;
  }
}

// The clean copy holds what the walk read, each track closed, so walking it
// again finds the same song with nothing cut.
TEST(WalkMidiFile, ItsCleanCopyIsTheSongItReadWithNothingCut) {
  const std::string cutTracks[] = {
      AsString(Track().NoteOn(30, 0, 60, 1).Data()),
      AsString(Track().NoteOn(30, 0, 60, 1).Data()) + "\x81",
      AsString(Track().NoteOn(30, 0, 60, 1).Data()) +
          std::string("\x10\x90", 2),
  };
  for (const std::string &track : cutTracks) {
    std::string bytes =
        AsString(MidiFile(96, {Track().Tempo(0, 500000).End(10)}));
    bytes[11] = 2;
    bytes += "MTrk";
    // A length a byte past the end of the file.
    bytes +=
        AsString(BigEndian32(static_cast<std::uint32_t>(track.size() + 1)));
    // The zero that lands inside the chunk completes none of the three endings: it is a delta
    // without an event, the end of the delta begun by 0x81, or the first of a note's two data
    // bytes.
    bytes += track;
    // One byte more inside the claimed chunk, two after it.
    bytes += std::string("\x00\x00\x00", 3);
    std::string clean;
    const MidiFileFacts facts = WalkMidiFile(bytes, &clean);
    ASSERT_TRUE(facts.valid);
    EXPECT_EQ(facts.tracksCut, 1);
    std::string again;
    const MidiFileFacts copy = WalkMidiFile(clean, &again);
    EXPECT_TRUE(copy.valid);
    EXPECT_EQ(copy.trackCount, 2);
    // Closing the cut track must add no time, or the copy would be longer than the song read.
    EXPECT_EQ(copy.totalTicks, facts.totalTicks);
    EXPECT_EQ(copy.tracksCut, 0);
    EXPECT_EQ(again, clean); // a clean file is its own copy
  }
}

TEST(WalkMidiFile, ItsCleanCopyWritesEveryStatusAndASixByteHeader) {
  std::string bytes =
      AsString(MidiFile(120, {Track()
                                  .Event(0, {0x90, 60, 100})
                                  .Event(10, {62, 100})
                                  .Event(5, {0xFF, 0x01, 0x01, 'a'})
                                  .End(40)}));
  std::string clean;
  ASSERT_TRUE(WalkMidiFile(bytes, &clean).valid);
  // The second note gets its 0x90 written out, which makes the track 4 + 4 + 5 + 4 = 17 (0x11)
  // bytes. The explicit lengths keep the zero bytes in the strings, and the letter a stands in a
  // literal of its own because it would otherwise be read as another digit of the hex escape.
  const std::string expected =
      std::string("MThd\x00\x00\x00\x06\x00\x01\x00\x01\x00\x78", 14) + "MTrk" +
      std::string("\x00\x00\x00\x11", 4) + std::string("\x00\x90\x3C\x64", 4) +
      std::string("\x0A\x90\x3E\x64", 4) +
      std::string("\x05\xFF\x01\x01"
                  "a",
                  5) +
      std::string("\x28\xFF\x2F\x00", 4);
  EXPECT_EQ(clean, expected);
  // Filled beforehand, so the check shows that a refused file empties the copy.
  std::string none = "x";
  EXPECT_FALSE(WalkMidiFile("not a song", &none).valid);
  EXPECT_EQ(none, "");
}

TEST(WalkMidiFile, BoundsAChunkThatClaimsMoreThanThereIs) {
  // Byte 18 is the highest of the track's four length bytes, after the 14-byte header and the
  // letters MTrk.
  std::string bytes = AsString(MidiFile(96, {Track().NoteOn(50, 0, 60, 1)}));
  // The track says it is a megabyte long.
  bytes[18] = 0x10;
  const MidiFileFacts facts = WalkMidiFile(bytes);
  EXPECT_TRUE(facts.valid);
  EXPECT_EQ(facts.totalTicks, 50);
}

// Each delta is the largest that four bytes can hold, 268435455. Eight of them stay just below
// INT_MAX and the ninth passes it, so the sum must stop there instead of wrapping to a negative
// length.
TEST(WalkMidiFile, HoldsTheLengthWithinFluidSynthsTicks) {
  Track track;
  for (int i = 0; i < 20; ++i) {
    track.Event(0x0FFFFFFF, {0xFF, 0x01, 0x00});
  }
  const MidiFileFacts facts =
      WalkMidiFile(AsString(MidiFile(96, {track.End(0)})));
  EXPECT_TRUE(facts.valid);
  EXPECT_EQ(facts.totalTicks, INT_MAX);
}

TEST(WalkMidiFile, RefusesWhatIsNotASongWithTicksPerQuarter) {
  // A set top bit in the division's first byte means SMPTE time, frames per second instead of
  // ticks per quarter.
  std::string smpte = AsString(MidiFile(96, {Track().End(10)}));
  smpte[12] = static_cast<char>(0xE7);
  std::string zeroDivision = AsString(MidiFile(96, {Track().End(10)}));
  zeroDivision[13] = 0;
  zeroDivision[12] = 0;
  const std::string cases[] = {"",
                               "MThd",
                               "RIFF....",
                               "not a midi file at all, just text",
                               AsString(MidiFile(96, {})),
                               smpte,
                               zeroDivision};
  for (const auto &bytes : cases) {
    EXPECT_FALSE(WalkMidiFile(bytes).valid) << bytes.size();
  }
}

// The copy the synthesizer gets of a RIFF MIDI file is the one it gets of
// the standard file inside, for every song of the corpus.
TEST(WalkMidiFile, ReadsEveryRiffRMIDCopyOfTheCorpusAsThePlainFile) {
  CANTALO_REQUIRE_CORPUS();
  int compared = 0;
  for (const auto &file : testing::CorpusFiles()) {
    std::ifstream in(file, std::ios::binary);
    const testing::Bytes plain{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    // The DISP chunk comes first and has an odd size, which RIFF follows with a pad byte, so the
    // walk has to step over both to find the data chunk.
    const std::string wrapped = AsString(
        testing::RiffMidi({testing::RiffChunk("DISP", {1, 0, 0, 0, 'x'}),
                           testing::RiffChunk("data", plain)}));
    std::string plainCopy;
    std::string riffCopy;
    const MidiFileFacts expected = WalkMidiFile(AsString(plain), &plainCopy);
    const MidiFileFacts facts = WalkMidiFile(wrapped, &riffCopy);
    // Compared and not required to be true: a file refused plain must be refused wrapped as well.
    EXPECT_EQ(facts.valid, expected.valid) << file.filename();
    EXPECT_EQ(facts.division, expected.division) << file.filename();
    EXPECT_EQ(facts.totalTicks, expected.totalTicks) << file.filename();
    EXPECT_EQ(facts.trackCount, expected.trackCount) << file.filename();
    EXPECT_EQ(facts.tracksCut, expected.tracksCut) << file.filename();
    EXPECT_EQ(riffCopy, plainCopy) << file.filename();
    ++compared;
  }
  // Without this an empty list of files would pass with nothing compared.
  EXPECT_GT(compared, 0);
}

TEST(WalkMidiFile, RefusesARiffMidiFileWithoutADataChunk) {
  const std::string noData =
      AsString(testing::RiffMidi({testing::RiffChunk("DISP", {1, 2, 3, 4})}));
  std::string clean;
  EXPECT_FALSE(WalkMidiFile(noData, &clean).valid);
  EXPECT_TRUE(clean.empty());
}

} // namespace
} // namespace cantalo
