/*
 * Checks the reading of MIDI bytes from the smallest unit up: variable-length numbers, chunks, the
 * events of one track, and the RIFF wrapper that can stand round a file. Track and MidiBuilder put
 * most of the input together, with raw bytes where a test needs a form that is cut or broken. The
 * track tests go through Walk, which reads until a step other than an ordinary event comes and
 * hands back both the events and that last step. Tracks are read under the default rules and under
 * the karaoke rules, which take some bytes the default rules refuse.
 */
#include "files/miditrack.h"

#include "testkit/midibuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace cantalo {
namespace {

using testing::Bytes;
using testing::MidiBuilder;
using testing::Track;

// Every step and event of a track, read to its end.
struct Walked {
  std::vector<MidiEvent> events;
  TrackStep last = TrackStep::Event;
};

Walked Walk(const Bytes &track, const MidiTrackRules &rules = {}) {
  Walked walked;
  MidiTrackReader reader(track, rules);
  MidiEvent event;
  // The step is stored before it is compared, so after the loop `last` tells why the reading
  // ended.
  while ((walked.last = reader.Next(event)) == TrackStep::Event) {
    walked.events.push_back(event);
  }
  // End of Track is a step of its own, yet its event is kept, so it counts in `events`: six events
  // and the end make 7. After any other ending nothing is added.
  if (walked.last == TrackStep::EndOfTrack) {
    walked.events.push_back(event);
  }
  return walked;
}

// Copies into a vector because std::span has no operator==, and the checks compare contents.
Bytes Of(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

constexpr const MidiTrackRules &kKaraoke = kKaraokeTrackRules;

TEST(ReadVarLength, ReadsEachFormAndStopsWhereItSays) {
  struct Case {
    const char *name;
    Bytes bytes;
    VarLengthForm form;
    VarLengthStatus status;
    std::uint64_t value;
    std::uint64_t consumed;
  };
  // Each byte gives seven bits, so four bytes reach 28 bits, 0x0FFFFFFF. With five, a first byte
  // of 0x87 gives 7 << 28 plus 28 set bits, 0x7FFFFFFF, while 0x88 gives 8 << 28, one past that
  // limit. In the last row the bytes say 1 << 21, which is held at 100.
  const Case cases[] = {
      {"one byte", {0x40}, kStandardVarLength, VarLengthStatus::Ok, 0x40, 1},
      {"four bytes, the largest",
       {0xFF, 0xFF, 0xFF, 0x7F},
       kStandardVarLength,
       VarLengthStatus::Ok,
       0x0FFFFFFF,
       4},
      {"a fifth byte is too long",
       {0x81, 0x80, 0x80, 0x80, 0x00},
       kStandardVarLength,
       VarLengthStatus::TooLong,
       0,
       4},
      {"the data ends inside",
       {0x81, 0x80},
       kStandardVarLength,
       VarLengthStatus::End,
       0,
       2},
      {"five bytes within 32 bits",
       {0x87, 0xFF, 0xFF, 0xFF, 0x7F},
       kSigned32VarLength,
       VarLengthStatus::Ok,
       0x7FFFFFFF,
       5},
      {"beyond 32 bits stops at once",
       {0x88, 0x80, 0x80, 0x80, 0x80, 0x80},
       kSigned32VarLength,
       VarLengthStatus::Overflow,
       0,
       5},
      {"held at the limit and read to its last byte",
       {0x81, 0x80, 0x80, 0x00, 0x55},
       {.maxBytes = 0, .limit = 100, .holdAtLimit = true},
       VarLengthStatus::Ok,
       100,
       4},
  };
  for (const Case &c : cases) {
    ByteCursor cursor(c.bytes);
    std::uint64_t value = 0;
    EXPECT_EQ(ReadVarLength(cursor, value, c.form), c.status) << c.name;
    // Only an Ok read promises a value; for the other rows the value column is not compared.
    if (c.status == VarLengthStatus::Ok) {
      EXPECT_EQ(value, c.value) << c.name;
    }
    // Checked after failures too: a number that is too long leaves its fifth byte unread, and one
    // that overflows stops at the byte that passed the limit.
    EXPECT_EQ(cursor.Position(), c.consumed) << c.name;
  }
}

TEST(MidiChunkReader, GivesEachChunkWithTheDataThereIsAndStopsWithoutRoom) {
  const Bytes file = MidiBuilder()
                         .AddTrack(Track().End())
                         .AddChunk("XFKM", {1, 2, 3})
                         .AddChunk("MTrk", {9, 9})
                         .LastChunkLength(100)
                         .Build();
  // The header chunk takes 14 bytes: a tag of 4, a length of 4 and 6 bytes of data. The first
  // track chunk starts right after it.
  MidiChunkReader chunks(file, 14);
  MidiChunk chunk;
  ASSERT_TRUE(chunks.Next(chunk));
  EXPECT_EQ(chunk.tag, "MTrk");
  // One byte of delta and the three of End of Track: 0xFF, 0x2F and a zero length.
  EXPECT_EQ(chunk.data.size(), 4u);
  ASSERT_TRUE(chunks.Next(chunk));
  EXPECT_EQ(chunk.tag, "XFKM");
  EXPECT_EQ(Of(chunk.data), (Bytes{1, 2, 3}));
  ASSERT_TRUE(chunks.Next(chunk));
  // `length` keeps what the chunk claims, while `data` holds just the two bytes that are there.
  EXPECT_EQ(chunk.length, 100u);
  EXPECT_EQ(Of(chunk.data), (Bytes{9, 9}));
  EXPECT_FALSE(chunks.Next(chunk));
}

TEST(MidiTrackReader, ReadsRunningStatusMetaAndSystemExclusiveWithTheirTicks) {
  const Bytes track = Track()
                          .NoteOn(10, 2, 60, 100)
                          .Running(5, {62, 90})
                          .Text(5, "ab")
                          .Running(1, {64, 80})
                          .Sysex(4, {0x7E, 0xF7})
                          .Program(3, 1, 7)
                          .End(2)
                          .Data();
  // The deltas add up to ticks 10, 15, 20, 21, 25, 28 and 30, so meta and system exclusive events
  // move the time on as notes do.
  const Walked walked = Walk(track);
  ASSERT_EQ(walked.last, TrackStep::EndOfTrack);
  ASSERT_EQ(walked.events.size(), 7u);
  const MidiEvent &running = walked.events[1];
  EXPECT_EQ(running.status, 0x92);
  EXPECT_EQ(running.tick, 15);
  EXPECT_EQ(Of(running.data), (Bytes{62, 90}));
  EXPECT_EQ(Of(running.body), (Bytes{62, 90}));
  const MidiEvent &text = walked.events[2];
  EXPECT_TRUE(text.IsMeta());
  EXPECT_EQ(text.type, kMetaText);
  EXPECT_EQ(text.Text(), "ab");
  // For a meta event `body` also holds the type and length bytes that `data` leaves out; for a
  // channel event the two are the same.
  EXPECT_EQ(Of(text.body), (Bytes{kMetaText, 2, 'a', 'b'}));
  // The standard keeps running status over a meta event.
  EXPECT_EQ(walked.events[3].status, 0x92);
  EXPECT_EQ(Of(walked.events[4].data), (Bytes{0x7E, 0xF7}));
  EXPECT_EQ(walked.events[5].status, 0xC1);
  EXPECT_EQ(Of(walked.events[5].data), (Bytes{7}));
  EXPECT_EQ(walked.events[6].tick, 30);
}

TEST(MidiTrackReader, ChecksEveryLengthAgainstWhatIsLeft) {
  struct Case {
    const char *name;
    Bytes track;
    TrackStep last;
    std::size_t events;
  };
  // EndOfData means that the bytes run out inside something well formed: 0x7F claims 127 bytes of
  // text where one is left, and 0x85 0x00 claims 5 * 128 = 640. Invalid means that the bytes
  // present already break the rules. Events read before the fault still count.
  const Case cases[] = {
      {"no End of Track", Track().NoteOn(0, 0, 60, 1).Data(),
       TrackStep::EndOfData, 1},
      {"a meta longer than the track",
       Track().NoteOn(0, 0, 60, 1).Raw({0, 0xFF, 0x01, 0x7F, 'a'}).Data(),
       TrackStep::EndOfData, 1},
      {"a cut channel event", Track().Raw({0, 0x90, 60}).Data(),
       TrackStep::EndOfData, 0},
      {"a system exclusive longer than the track",
       Track().Raw({0, 0xF0, 0x85, 0x00, 1}).Data(), TrackStep::EndOfData, 0},
      {"a cut delta", Track().Raw({0x81}).Data(), TrackStep::EndOfData, 0},
      {"a data byte without status", Track().Raw({0, 0x40, 0x40}).Data(),
       TrackStep::Invalid, 0},
      {"a system status without a length", Track().Raw({0, 0xF3, 1}).Data(),
       TrackStep::Invalid, 0},
      {"a delta of five bytes",
       Track().Raw({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 1, 1}).Data(),
       TrackStep::Invalid, 0},
  };
  for (const Case &c : cases) {
    const Walked walked = Walk(c.track);
    EXPECT_EQ(walked.last, c.last) << c.name;
    EXPECT_EQ(walked.events.size(), c.events) << c.name;
  }
}

TEST(MidiTrackReader, KaraokeRulesTakeTheEventsTheKaraokeReaderTakes) {
  // A stray data byte dropped, running status ended by a meta event, a
  // system status with a length, End of Track without its length.
  const Bytes track = Track()
                          .Raw({5, 0x40})
                          .NoteOn(1, 0, 60, 1)
                          .Text(0, "x")
                          .Raw({2, 62, 3, 0xF3, 1, 0})
                          .Raw({0, 0xFF, 0x2F})
                          .Data();
  // The ticks run 5 + 1 = 6 for the note and the text, then 6 + 2 + 3 = 11 for the system status,
  // whose length of 1 covers the final 0.
  const Walked walked = Walk(track, kKaraoke);
  ASSERT_EQ(walked.last, TrackStep::EndOfTrack);
  ASSERT_EQ(walked.events.size(), 4u);
  EXPECT_EQ(walked.events[0].tick, 6); // the dropped byte's delta counts
  EXPECT_EQ(walked.events[1].type, kMetaText);
  EXPECT_EQ(walked.events[2].status, 0xF3);
  EXPECT_EQ(walked.events[2].tick, 11); // 62 dropped, 3 read as a delta
  EXPECT_EQ(walked.events[3].type, kMetaEndOfTrack);
}

TEST(MidiTrackReader, ATempoThatHoldsThreeBytesWhateverItsLengthSays) {
  // A copy, so the shared karaoke rules stay as they are for the other tests.
  MidiTrackRules rules = kKaraoke;
  rules.tempoHoldsThreeBytes = true;
  const Bytes track =
      Track().MetaWithLengthByte(0, 0x51, 1, {0x07, 0xA1, 0x20}).End().Data();
  // Were the length byte of 1 believed, 0xA1 0x20 would be read as the next delta. Reaching End of
  // Track shows that the reader went on after the third byte.
  const Walked walked = Walk(track, rules);
  ASSERT_EQ(walked.last, TrackStep::EndOfTrack);
  EXPECT_EQ(Of(walked.events[0].data), (Bytes{0x07, 0xA1, 0x20}));
}

TEST(MidiTrackReader, ATickSumBeyond32BitsOverflowsUnderTheKaraokeRules) {
  const Bytes track = Track()
                          .Raw({0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0xC0, 1})
                          .Raw({1, 0xC0, 1})
                          .Data();
  // The first delta is 0x7FFFFFFF, the largest signed 32-bit number, so the second event's delta
  // of 1 takes the sum past it.
  EXPECT_EQ(Walk(track, kKaraoke).last, TrackStep::Overflow);
}

TEST(StandardMidiFile, TakesTheDataChunkOfARiffMidiFileAndLeavesOthersWhole) {
  using testing::RiffChunk;
  using testing::RiffMidi;
  const Bytes smf = MidiBuilder().AddTrack(Track().End()).Build();
  // The file inside is 14 + 8 + 4 = 26 bytes, an even size without a pad byte, so cutting three
  // bytes from the end takes them from the data itself.
  Bytes cut = RiffMidi({RiffChunk("data", smf)});
  cut.resize(cut.size() - 3);
  Bytes notRmid = RiffMidi({RiffChunk("data", smf)});
  // Bytes 8 to 11 hold the form type, after "RIFF" and the size, so the form is now "WMID".
  notRmid[8] = 'W';
  const Bytes noData = RiffMidi({RiffChunk("DISP", {1, 2, 3})});
  struct Case {
    const char *name;
    Bytes file;
    Bytes expected;
  };
  // RIFF chunks start at even offsets. The three bytes of "DISP" are followed by a pad byte, and a
  // reader that did not skip it would look for "data" one byte too early.
  const Case cases[] = {
      {"a standard file", smf, smf},
      {"RMID with its data chunk", RiffMidi({RiffChunk("data", smf)}), smf},
      {"after an odd-sized chunk, padded",
       RiffMidi({RiffChunk("DISP", {1, 2, 3}), RiffChunk("data", smf)}), smf},
      {"a data chunk the file cuts", cut, Bytes(smf.begin(), smf.end() - 3)},
      {"no data chunk: whole", noData, noData},
      {"another RIFF form: whole", notRmid, notRmid},
      {"too short for a RIFF header", testing::ToBytes("RIFF"),
       testing::ToBytes("RIFF")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Of(StandardMidiFile(c.file)), c.expected) << c.name;
  }
}

} // namespace
} // namespace cantalo
