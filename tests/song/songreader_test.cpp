/*
 * Checks the song reader, which turns a karaoke MIDI file into syllables, a division and a tempo
 * map. Most tests build a file in memory and pass it through Read to ReadSongData; a few use
 * ReadSong on real files. A file of the wrong shape is refused with one message, while a number
 * that does not fit or an unreadable file fails without one. Two checks stand apart from the
 * hand-written cases: ReadLiterally, a second plain reader compared with the real one on random
 * files, and the table in the corpus README.
 */
#include "song/songreader.h"

#include "support/corpus.h"
#include "support/tempdir.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace cantalo {
namespace {

using testing::Bytes;
using testing::KaraokeFile;
using testing::KaraokeSong;
using testing::MidiBuilder;
using testing::RecordingMessageBox;
using testing::TempDir;
using testing::Track;

constexpr const char *kPath = "/music/Song.kar";
// This wording differs from the suffix of the information reader, so a message also shows which of
// the two readers refused the file.
constexpr const char *kSuffix = ".  It is not a valid KAR file.";

// The division starts at -1, a value no successful reading gives, so a test can see whether the
// reader assigned it.
struct SongRead {
  Outcome result;
  SyllableArray syllables;
  std::int16_t division = -1;
  TempoMap tempoMap;
  RecordingMessageBox messages;
};

// Starts from empty outputs. Tests about what happens to existing contents fill a SongRead
// themselves and call ReadSongData directly.
SongRead Read(const Bytes &bytes) {
  SongRead read;
  read.result = ReadSongData(bytes, kPath, read.syllables, read.division,
                             read.tempoMap, read.messages);
  return read;
}

std::string Message(const std::string &prefix) {
  return prefix + kPath + kSuffix;
}

// Syllables 1..N as (text, kind, tick), without the sentinels.
std::vector<Syllable> Lyrics(const SyllableArray &syllables) {
  std::vector<Syllable> lyrics;
  // Upper() is the last index, where the closing sentinel stands, and index 0 holds the opening
  // one. The loop therefore leaves out both ends, and gives an empty list when there is nothing
  // between them.
  for (int i = 1; i < syllables.Upper(); ++i) {
    lyrics.push_back(syllables[i]);
  }
  return lyrics;
}

// Copies the map into a vector, in order, so that it can be compared whole. An entry is the tempo
// in microseconds per quarter note followed by its tick.
std::vector<TempoEntry> Tempos(const TempoMap &map) {
  return std::vector<TempoEntry>(map.begin(), map.end());
}

// Three tracks: `tempo` as track 0, an empty track 1, `lyrics` as track 2.
Bytes ThreeTracks(const Track &tempo, const Track &lyrics,
                  std::uint16_t division = 480) {
  return MidiBuilder()
      .Division(division)
      .AddTrack(tempo)
      .AddTrack(Track().End())
      .AddTrack(lyrics)
      .Build();
}

// For tests about track 2 alone: track 0 has a single tempo of 500000 at tick 0 and the division
// is the default 480.
Bytes WithLyrics(const Track &lyrics) {
  return ThreeTracks(Track().Tempo(0, 500000).End(), lyrics);
}

// Delta times add up to absolute ticks: 100, then 100 + 20 = 120, then 150. The closing sentinel
// stands one quarter note later, at 150 + 96 = 246. A backslash opens a paragraph and a slash a
// line, and the marker itself is dropped.
TEST(ReadSong, ReadsAKaraokeFileIntoSyllablesDivisionAndTempoMap) {
  KaraokeSong song;
  song.division = 96;
  song.tempos = {{0, 600000}, {384, 400000}};
  song.infoTexts = {"@KMIDI KARAOKE FILE", "@IInfo"};
  song.titleTexts = {"@LENGL", "@TTitle"};
  song.lyrics = {{100, "\\Hel"}, {20, "lo "}, {30, "/world"}};
  const auto read = Read(KaraokeFile(song));
  ASSERT_EQ(read.result.Code(), Outcome::kDone) << read.result.Message();
  EXPECT_TRUE(read.messages.messages.empty());
  EXPECT_EQ(read.division, 96);
  EXPECT_EQ(Tempos(read.tempoMap),
            (std::vector<TempoEntry>{{600000, 0}, {400000, 384}}));
  EXPECT_EQ(read.tempoMap.Lower(), 1);
  ASSERT_EQ(read.syllables.Upper(), 4);
  EXPECT_EQ(read.syllables[0], (Syllable{"     ", Joined, 0}));
  EXPECT_EQ(read.syllables[1], (Syllable{"Hel", ParagraphStart, 100}));
  EXPECT_EQ(read.syllables[2], (Syllable{"lo ", Joined, 120}));
  EXPECT_EQ(read.syllables[3], (Syllable{"world", LineStart, 150}));
  EXPECT_EQ(read.syllables[4], (Syllable{"     ", Joined, 150 + 96}));
}

TEST(ReadSong, BuildsTheTempoMapFromTrackZero) {
  struct Case {
    const char *name;
    Track track0;
    std::vector<TempoEntry> expected;
  };
  // The default of 500000 at tick 0 is added only when the track sets no tempo at all, so a first
  // tempo at tick 480 leaves the ticks before it without an entry. Two tempos on the same tick are
  // both kept, in file order. In the last case the tick is 100 + 20 + 3 + 7 = 130.
  const Case cases[] = {
      {"no Set Tempo", Track().TrackName(0, "Tempo").End(10), {{500000, 0}}},
      {"one at tick 480, no default added",
       Track().Tempo(480, 600000).End(),
       {{600000, 480}}},
      {"in file order",
       Track().Tempo(0, 500000).Tempo(960, 428571).Tempo(0, 0xFFFFFF).End(),
       {{500000, 0}, {428571, 960}, {0xFFFFFF, 960}}},
      {"ticks count the deltas of other events",
       Track()
           .TrackName(100, "x")
           .NoteOn(20, 0, 60, 100)
           .Sysex(3, {1, 2})
           .Tempo(7, 300000)
           .End(),
       {{300000, 130}}},
  };
  for (const auto &c : cases) {
    const auto read = Read(ThreeTracks(c.track0, Track().Text(0, "la").End()));
    ASSERT_EQ(read.result.Code(), Outcome::kDone) << c.name;
    EXPECT_EQ(Tempos(read.tempoMap), c.expected) << c.name;
  }
}

// The bytes 07 A1 20 are 7 * 65536 + 161 * 256 + 32 = 500000. The next event is read right after
// them whatever the length byte says; if the length were followed, the second tempo would not be
// found at tick 15.
TEST(ReadSong, TakesExactlyThreeDataBytesForSetTempoWhateverItsLengthSays) {
  for (int lengthValue : {0, 2, 3, 5, 127}) {
    const auto lengthByte = static_cast<std::uint8_t>(lengthValue);
    const auto read = Read(ThreeTracks(
        Track()
            .MetaWithLengthByte(10, 0x51, lengthByte, {0x07, 0xA1, 0x20})
            .Tempo(5, 400000)
            .End(),
        Track().Text(0, "la").End()));
    // The byte is printed as an int because a std::uint8_t would go to the stream as a character.
    ASSERT_EQ(read.result.Code(), Outcome::kDone) << int{lengthByte};
    EXPECT_EQ(Tempos(read.tempoMap),
              (std::vector<TempoEntry>{{500000, 10}, {400000, 15}}))
        << int{lengthByte};
  }
}

TEST(ReadSong,
     ReadsTheDivisionAtOffsetsTwelveAndThirteenWhateverTheHeaderLength) {
  // The three extra bytes put track 0 at offset 17 instead of 14, but the division stays at
  // offsets 12 and 13. 0x01E0 is 480.
  const auto read = Read(MidiBuilder()
                             .Division(0x01E0)
                             .HeaderExtra({0xAA, 0xBB, 0xCC})
                             .AddTrack(Track().Tempo(0, 550000).End())
                             .AddTrack(Track().End())
                             .AddTrack(Track().Text(0, "la").End())
                             .Build());
  ASSERT_EQ(read.result.Code(), Outcome::kDone);
  EXPECT_EQ(read.division, 480);
  EXPECT_EQ(Tempos(read.tempoMap), (std::vector<TempoEntry>{{550000, 0}}));
}

TEST(ReadSong, TakesBytesAfterEndOfTrackInTrackZeroAsSkippedByItsLength) {
  Bytes track0 = Track().Tempo(0, 500000).End().Data();
  // A complete Set Tempo event after End of Track. The reader jumps from End of Track to the end
  // given by the chunk length, so this tempo must not be added, and track 1 must still be found.
  track0.insert(track0.end(), {0x00, 0xFF, 0x51, 0x03, 0x01, 0x02, 0x03});
  const auto read = Read(MidiBuilder()
                             .AddChunk("MTrk", track0)
                             .AddTrack(Track().End())
                             .AddTrack(Track().Text(0, "la").End())
                             .Build());
  ASSERT_EQ(read.result.Code(), Outcome::kDone);
  EXPECT_EQ(read.tempoMap.Count(), 1);
}

// The fourth chunk has a length that would make the reading fail if it were looked at, and data
// that is no valid event. The song is complete once track 2 has been read.
TEST(ReadSong, NeverReadsPastTrackTwo) {
  const auto read = Read(MidiBuilder()
                             .AddTrack(Track().End())
                             .AddTrack(Track().End())
                             .AddTrack(Track().Text(0, "la").End())
                             .AddChunk("MTrk", {0xFF, 0xFF, 0xFF})
                             .LastChunkLength(0xFFFFFFFFu)
                             .Build());
  EXPECT_EQ(read.result.Code(), Outcome::kDone);
}

TEST(ReadSong, DividesTrackTwoTextsIntoSyllablesByTheirMarkers) {
  struct Case {
    const char *text;
    bool syllable;
    Syllable expected; // at index 2, after a first syllable
  };
  // A marker counts anywhere in the text, and a backslash wins over a slash. What is dropped is
  // the first character, even when the marker stands later: "ab\c" becomes "b\c". A tag anywhere
  // makes the text information and not a syllable, with upper and lower case kept apart. An empty
  // text is a syllable too, and bytes above 127 pass unchanged.
  const Case cases[] = {
      {"\\Hello", true, {"Hello", ParagraphStart, 10}},
      {"/world", true, {"world", LineStart, 10}},
      {"ing", true, {"ing", Joined, 10}},
      {"ab\\c", true, {"b\\c", ParagraphStart, 10}},
      {"a/b", true, {"/b", LineStart, 10}},
      {"/a\\b", true, {"a\\b", ParagraphStart, 10}},
      {"", true, {"", Joined, 10}},
      {"x@Ty", false, {}},
      {"@LENGL", false, {}},
      {"\\@Wwarn", false, {}},
      {"@I", false, {}},
      {"@t lower", true, {"@t lower", Joined, 10}},
      {"caf\xE9", true, {"caf\xE9", Joined, 10}},
  };
  for (const auto &c : cases) {
    // The text under test comes second because the first syllable is made a paragraph start in any
    // case, which would hide its own kind.
    const auto read = Read(WithLyrics(
        Track().Text(0, "first").Text(10, c.text).Text(5, "last").End()));
    ASSERT_EQ(read.result.Code(), Outcome::kDone) << c.text;
    const auto lyrics = Lyrics(read.syllables);
    if (c.syllable) {
      ASSERT_EQ(lyrics.size(), 3u) << c.text;
      EXPECT_EQ(lyrics[1], c.expected) << c.text;
    } else {
      // A text left out still moves the time on: "last" stands at 10 + 5 = 15.
      ASSERT_EQ(lyrics.size(), 2u) << c.text;
      EXPECT_EQ(lyrics[1], (Syllable{"last", Joined, 15})) << c.text;
    }
  }
}

// The kind is forced after the text has been split, so a slash or backslash is still removed from
// the first syllable.
TEST(ReadSong, MakesTheFirstSyllableAParagraphStartWhateverItsMarker) {
  for (const char *first : {"/Hello", "Hello", "\\Hello"}) {
    const auto read = Read(WithLyrics(Track().Text(0, first).End()));
    ASSERT_EQ(read.result.Code(), Outcome::kDone);
    EXPECT_EQ(read.syllables[1].text, "Hello") << first;
    EXPECT_EQ(read.syllables[1].kind, ParagraphStart) << first;
  }
}

// The last syllable is at 9600, and one quarter at division 480 brings the sentinel to 10080.
TEST(ReadSong, PutsTheClosingSentinelOneQuarterAfterTheLastSyllable) {
  const auto read = Read(ThreeTracks(
      Track().End(), Track().Text(0, "a").Text(9600, "b").End(), 480));
  ASSERT_EQ(read.result.Code(), Outcome::kDone);
  ASSERT_EQ(read.syllables.Upper(), 3);
  EXPECT_EQ(read.syllables[3], (Syllable{"     ", Joined, 10080}));
}

// The delta times are powers of two, so a wrong tick shows which event was missed. "one" is at 1 +
// 2 = 3, and "two" at the sum of 1 through 4096, which is 8191.
TEST(ReadSong, CountsTheDeltaTimesOfSkippedEventsAndInformationTexts) {
  const auto read = Read(WithLyrics(Track()
                                        .Text(1, "@TTitle")
                                        .Text(2, "one")
                                        .NoteOn(4, 1, 60, 90)
                                        .NoteOff(8, 1, 60)
                                        .Program(16, 1, 5)
                                        .Controller(32, 1, 7, 100)
                                        .ChannelPressure(64, 1, 3)
                                        .PitchBend(128, 1, 8192)
                                        .Sysex(256, {1, 2, 3})
                                        .Lyric(512, "ly")
                                        .Meta(1024, 0x7F, "seq")
                                        .Text(2048, "x@Iy")
                                        .Text(4096, "two")
                                        .End()));
  ASSERT_EQ(read.result.Code(), Outcome::kDone);
  EXPECT_EQ(Lyrics(read.syllables),
            (std::vector<Syllable>{{"one", ParagraphStart, 3},
                                   {"two", Joined, 8191}}));
}

TEST(ReadSong, ReadsTheDivisionFromTheHeaderBytes) {
  struct Case {
    std::uint16_t bytes;
    int outcome;
    std::int16_t division;
  };
  // The two bytes are taken as a signed 16-bit number. With the top bit set it would be negative,
  // so the reading fails and the division keeps its -1; 0x7FFF is the largest value that passes.
  const Case cases[] = {
      {0x01E0, Outcome::kDone, 480},
      {0x0001, Outcome::kDone, 1},
      {0x7FFF, Outcome::kDone, 32767},
      {0xE728, Outcome::kFailed, -1}, // time-code division
      {0x8000, Outcome::kFailed, -1},
  };
  for (const auto &c : cases) {
    const auto read =
        Read(ThreeTracks(Track().End(), Track().Text(0, "a").End(), c.bytes));
    EXPECT_EQ(read.result.Code(), c.outcome) << c.bytes;
    EXPECT_EQ(read.division, c.division) << c.bytes;
    EXPECT_TRUE(read.messages.messages.empty()) << c.bytes;
  }
}

// Zero fits the type but gives a quarter note no length, so it is refused with a message, unlike a
// division with its top bit set, which fails silently.
TEST(ReadSong, RefusesADivisionOfZero) {
  const auto read =
      Read(ThreeTracks(Track().End(), Track().Text(0, "a").End(), 0));
  EXPECT_EQ(read.result.Code(), Outcome::kRefused);
  ASSERT_EQ(read.messages.messages.size(), 1u);
  EXPECT_EQ(read.messages.messages[0].text, Message("Invalid division 0 in "));
}

TEST(ReadSong, RefusesAFileThatDoesNotFitTheLayoutWithTheMessageOfItsCheck) {
  const Bytes good = WithLyrics(Track().Text(0, "la").End());
  Bytes riff = testing::ToBytes("RIFF");
  riff.insert(riff.end(), good.begin(), good.end());
  struct Case {
    const char *name;
    Bytes bytes;
    const char *prefix;
  };
  // The wording depends on where the data stops. When an event runs past the end of its chunk and
  // the chunk lies within the file, it is an unexpected end of track; when the chunk's own length
  // goes beyond the file, it is an unexpected end of file. A chunk tag that is absent or different
  // names the missing track, and a complete track 2 without an untagged text has no lyrics.
  const Case cases[] = {
      {"empty file", {}, "Missing MIDI Header Track in "},
      {"RIFF-wrapped", riff, "Missing MIDI Header Track in "},
      {"header length cut", Bytes(good.begin(), good.begin() + 7),
       "Unexpected end of file in "},
      {"division cut", Bytes(good.begin(), good.begin() + 13),
       "Unexpected end of file in "},
      {"header only", Bytes(good.begin(), good.begin() + 14),
       "Missing MIDI Track 0 in "},
      {"one track", MidiBuilder().AddTrack(Track().End()).Build(),
       "Missing MIDI Track 1 in "},
      {"two tracks",
       MidiBuilder().AddTrack(Track().End()).AddTrack(Track().End()).Build(),
       "Missing MIDI Track 2 in "},
      {"track 1 past the end",
       MidiBuilder()
           .AddTrack(Track().End())
           .AddTrack(Track().End())
           .LastChunkLength(100)
           .AddTrack(Track().Text(0, "la").End())
           .Build(),
       "Missing MIDI Track 2 in "},
      {"all texts tagged",
       WithLyrics(Track()
                      .Text(0, "@TTitle")
                      .Text(0, "@LENGL")
                      .Text(0, "a@Wb")
                      .Text(0, "@I")
                      .End()),
       "No lyrics in "},
      {"lyrics only as Lyric events",
       WithLyrics(Track().Lyric(0, "\\Hel").Lyric(10, "lo").End()),
       "No lyrics in "},
      {"track 0 without End of Track",
       MidiBuilder().AddTrack(Track().Tempo(0, 500000)).Build(),
       "Unexpected end of track in "},
      {"track 0 without End of Track before other tracks",
       ThreeTracks(Track().Tempo(0, 500000), Track().Text(0, "la").End()),
       "Unexpected end of track in "},
      {"track 2 without End of Track",
       WithLyrics(Track().Text(0, "la").NoteOn(0, 0, 60, 60)),
       "Unexpected end of track in "},
      {"track 2 without End of Track before track 3",
       MidiBuilder()
           .AddTrack(Track().End())
           .AddTrack(Track().End())
           .AddTrack(Track().Text(0, "la"))
           .AddTrack(Track().Text(0, "x").End())
           .Build(),
       "Unexpected end of track in "},
      {"track 0 cut by the end of the file",
       MidiBuilder()
           .AddTrack(Track().Tempo(0, 500000))
           .LastChunkLength(100)
           .Build(),
       "Unexpected end of file in "},
      {"track 2 cut by the end of the file",
       MidiBuilder()
           .AddTrack(Track().End())
           .AddTrack(Track().End())
           .AddTrack(Track().Text(0, "la").NoteOn(0, 0, 60, 60))
           .LastChunkLength(100)
           .Build(),
       "Unexpected end of file in "},
      {"meta running past its track",
       WithLyrics(
           Track().Text(0, "la").MetaWithLengthByte(0, 0x01, 100, {'x'})),
       "Unexpected end of track in "},
      {"sysex running past its track",
       WithLyrics(Track().Text(0, "la").Raw({0x00, 0xF0, 0x85, 0x00, 0x01})),
       "Unexpected end of track in "},
  };
  for (const auto &c : cases) {
    const auto read = Read(c.bytes);
    EXPECT_EQ(read.result.Code(), Outcome::kRefused) << c.name;
    ASSERT_EQ(read.messages.messages.size(), 1u) << c.name;
    const RecordingMessageBox::Message expected{
        Message(c.prefix), "Cantalo Player 1.5", MessageIcon::Exclamation};
    EXPECT_EQ(read.messages.messages[0], expected) << c.name;
    EXPECT_EQ(read.result.Message(), expected.text) << c.name;
  }
}

// The file lacks track 2. By then the division and the tempo map have been stored, while the
// syllables are not touched before lyrics have been read. A caller can therefore not assume that a
// refusal leaves the old song whole.
TEST(ReadSong, WritesTheOutputsAsTheReadingGoes) {
  SongRead read;
  read.syllables.Append({"kept", Joined, 7});
  const auto bytes = MidiBuilder()
                         .Division(120)
                         .AddTrack(Track().Tempo(3, 250000).End())
                         .AddTrack(Track().End())
                         .Build();
  read.result = ReadSongData(bytes, kPath, read.syllables, read.division,
                             read.tempoMap, read.messages);
  EXPECT_EQ(read.result.Code(), Outcome::kRefused);
  EXPECT_EQ(read.division, 120);
  EXPECT_EQ(Tempos(read.tempoMap), (std::vector<TempoEntry>{{250000, 3}}));
  ASSERT_EQ(read.syllables.Count(), 1);
  EXPECT_EQ(read.syllables[0].text, "kept");
}

// Old entries must not stay in front of the new ones. One text gives three syllable entries with
// the sentinels, so the last index is 2, and the map holds the single tempo of the file.
TEST(ReadSong, ReplacesTheSyllablesAndTheTempoMapItIsGiven) {
  SongRead read;
  for (int i = 0; i < 5; ++i) {
    read.syllables.Append({"old", Joined, i});
    read.tempoMap.Append({1, i});
  }
  read.result =
      ReadSongData(WithLyrics(Track().Text(0, "la").End()), kPath,
                   read.syllables, read.division, read.tempoMap, read.messages);
  ASSERT_TRUE(read.result.Ok());
  EXPECT_EQ(read.syllables.Upper(), 2);
  EXPECT_EQ(read.tempoMap.Count(), 1);
}

TEST(ReadSong, FailsWithoutAMessageOnANumberThatDoesNotFit) {
  std::vector<Track> manyTempos(1);
  // One entry above the limit; the test of the largest sizes further down shows that the limit
  // itself is still accepted.
  for (int i = 0; i < kMaxTempoEntries + 1; ++i) {
    manyTempos[0].Tempo(0, 500000);
  }
  Track manySyllables;
  for (int i = 0; i < kMaxSyllables + 1; ++i) {
    manySyllables.Text(0, "a");
  }
  struct Case {
    const char *name;
    Bytes bytes;
  };
  // Ticks and lengths have to fit a signed 32-bit number. The delta 88 80 80 80 00 is 8 * 2^28 =
  // 2^31, one too many, and two deltas of 0x40000000 add up to the same value. An overflow is
  // reported even when the number's last byte is missing, so it comes before the end of the track.
  // The closing sentinel counts as well: 2^31 - 101 fits, but not with 480 added.
  const Case cases[] = {
      {"header length top bit",
       MidiBuilder().HeaderLength(0x80000006u).AddTrack(Track().End()).Build()},
      {"track 0 length top bit", MidiBuilder()
                                     .AddTrack(Track().End())
                                     .LastChunkLength(0x80000000u)
                                     .Build()},
      {"track 1 length top bit", MidiBuilder()
                                     .AddTrack(Track().End())
                                     .AddTrack(Track().End())
                                     .LastChunkLength(0xFFFFFFFFu)
                                     .AddTrack(Track().Text(0, "a").End())
                                     .Build()},
      {"track 2 length top bit", MidiBuilder()
                                     .AddTrack(Track().End())
                                     .AddTrack(Track().End())
                                     .AddTrack(Track().Text(0, "a").End())
                                     .LastChunkLength(0x80000000u)
                                     .Build()},
      {"delta beyond 32 bits",
       WithLyrics(
           Track()
               .Raw({0x88, 0x80, 0x80, 0x80, 0x00, 0xFF, 0x01, 0x01, 'a'})
               .End())},
      {"tick sum beyond 32 bits",
       WithLyrics(Track().Text(0x40000000u, "a").Text(0x40000000u, "b").End())},
      {"tick sum in track 0 beyond 32 bits",
       ThreeTracks(Track().Tempo(0x7FFFFFFFu, 1).Tempo(1, 1).End(),
                   Track().Text(0, "a").End())},
      {"meta length beyond 32 bits",
       WithLyrics(Track()
                      .Raw({0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})
                      .End())},
      {"delta beyond 32 bits before the track ends",
       WithLyrics(Track().Text(0, "a").Raw({0x88, 0x80, 0x80, 0x80, 0x80}))},
      {"meta length beyond 32 bits before the track ends",
       WithLyrics(Track().Text(0, "a").Raw(
           {0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}))},
      {"closing tick beyond 32 bits",
       WithLyrics(Track().Text(0x7FFFFFFFu - 100, "a").End())},
      {"32767 tempo entries and one more",
       ThreeTracks(manyTempos[0].End(), Track().Text(0, "a").End())},
      {"32766 syllables and one more", WithLyrics(manySyllables.End())},
  };
  for (const auto &c : cases) {
    const auto read = Read(c.bytes);
    EXPECT_EQ(read.result.Code(), Outcome::kFailed) << c.name;
    EXPECT_FALSE(read.result.Message().empty()) << c.name;
    EXPECT_TRUE(read.messages.messages.empty()) << c.name;
  }
}

// Both arrays end at index 32767, the largest signed 16-bit value. The tempo map starts at 1 and
// so holds 32767 entries; the syllables start at 0 and give up two places to the sentinels, which
// leaves 32766.
TEST(ReadSong, HoldsUpTo32766SyllablesAnd32767TempoEntries) {
  Track tempos;
  for (int i = 0; i < kMaxTempoEntries; ++i) {
    tempos.Tempo(1, 500000);
  }
  Track lyrics;
  for (int i = 0; i < kMaxSyllables; ++i) {
    lyrics.Text(1, "a");
  }
  const auto read = Read(ThreeTracks(tempos.End(), lyrics.End()));
  ASSERT_EQ(read.result.Code(), Outcome::kDone) << read.result.Message();
  EXPECT_EQ(read.tempoMap.Upper(), 32767);
  EXPECT_EQ(read.syllables.Upper(), 32767);
  EXPECT_EQ(read.syllables[32766].tick, 32766);
}

// Meta lengths of 128 or more are variable-length quantities.
TEST(ReadSong, ReadsMetaEventsOf128BytesOrMoreWhole) {
  // A length of 200 is written as 0x81 0x48, that is 1 * 128 + 72. If the first byte alone were
  // taken as the length, the walk would resume inside the name and the later ticks would be wrong.
  const std::string name(200, 'n');
  const std::string longText = "/" + std::string(300, 't');
  const auto read = Read(ThreeTracks(
      Track()
          .TrackName(0, name)
          .Tempo(480, 600000)
          .Meta(0, 0x7F, std::string(128, 'x'))
          .End(),
      Track().TrackName(0, name).Text(10, longText).Text(20, "next").End()));
  ASSERT_EQ(read.result.Code(), Outcome::kDone) << read.result.Message();
  EXPECT_EQ(Tempos(read.tempoMap), (std::vector<TempoEntry>{{600000, 480}}));
  EXPECT_EQ(Lyrics(read.syllables),
            (std::vector<Syllable>{{std::string(300, 't'), ParagraphStart, 10},
                                   {"next", Joined, 30}}));
}

TEST(ReadSong, FollowsRunningStatusInTracksZeroAndTwo) {
  // Running events leave out the status byte and repeat the one before. Program and channel
  // pressure take one data byte, the others here two, and a wrong count would throw off what
  // follows. The ticks check this: the tempo at 10 + 10 + 5 = 25, "two" at 100 + 20 + 30 = 150,
  // and "three" 26 ticks later at 176.
  const auto read = Read(ThreeTracks(
      Track()
          .NoteOn(0, 9, 36, 100)
          .Running(10, {38, 100})
          .Running(10, {36, 0})
          .Tempo(5, 400000)
          .End(),
      Track()
          .Text(0, "one")
          .NoteOn(0, 0, 60, 100)
          .Running(100, {60, 0}) // a note on of velocity 0 ends the note
          .Running(20, {62, 100})
          .Text(30, "two")
          .Program(5, 1, 10)
          .Running(5, {11})
          .ChannelPressure(5, 1, 3)
          .Running(5, {4})
          .PitchBend(0, 1, 0)
          .Running(5, {0, 64})
          .Text(1, "three")
          .End()));
  ASSERT_EQ(read.result.Code(), Outcome::kDone) << read.result.Message();
  EXPECT_EQ(Tempos(read.tempoMap), (std::vector<TempoEntry>{{400000, 25}}));
  EXPECT_EQ(Lyrics(read.syllables),
            (std::vector<Syllable>{{"one", ParagraphStart, 0},
                                   {"two", Joined, 150},
                                   {"three", Joined, 176}}));
}

TEST(ReadSong, DropsADataByteWithNoRunningStatusToRepeat) {
  // After a meta event there is no running status: the stray byte 0x40 is
  // dropped and the next byte starts the next event's delta time.
  const auto read = Read(WithLyrics(
      Track().Text(0, "one").Raw({0x05, 0x40}).Text(7, "two").End()));
  ASSERT_EQ(read.result.Code(), Outcome::kDone);
  // The delta time before the dropped byte still counts, so "two" is at 5 + 7 = 12.
  EXPECT_EQ(
      Lyrics(read.syllables),
      (std::vector<Syllable>{{"one", ParagraphStart, 0}, {"two", Joined, 12}}));
}

// The reading as it was before meta lengths became variable-length
// quantities and running status was followed, for files that never need
// either: explicit status bytes and meta events under 128 bytes. The reader
// must give exactly what this gives.
struct LiteralRead {
  // Stays false for a refused file, and prefix then names the failed check. The syllables are
  // stored without sentinels, ready to compare with the result of Lyrics.
  bool ok = false;
  std::string prefix;
  std::int16_t division = 0;
  std::vector<TempoEntry> tempos;
  std::vector<Syllable> syllables;
};

// Walks the file with one position, p, which the lambdas below share and move. It does not report
// overflow or truncated data, so it suits complete files such as those made from RandomTrack.
LiteralRead ReadLiterally(const Bytes &d) {
  LiteralRead out;
  std::size_t p = 0;
  // at() throws std::out_of_range past the end, so a walk that has gone astray stops the test
  // instead of reading foreign memory.
  auto byte = [&]() { return d.at(p++); };
  // Chunk lengths are stored with the highest byte first.
  auto u32 = [&]() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      v = v << 8 | byte();
    }
    return v;
  };
  // Moves past the four bytes even when they differ. With fewer than four left it returns false
  // and p stays where it is, which is how a missing last chunk is noticed.
  auto tag = [&](const char *t) {
    if (p + 4 > d.size()) {
      return false;
    }
    const bool same =
        std::equal(t, t + 4, d.begin() + static_cast<std::ptrdiff_t>(p));
    p += 4;
    return same;
  };
  // Each byte gives seven bits, highest first, and a byte of 128 or more says that another
  // follows. 81 48 gives 1 * 128 + 72 = 200.
  auto vlq = [&]() {
    std::int32_t v = 0;
    std::uint8_t b = 0;
    do {
      b = byte();
      v = v * 128 + (b & 0x7F);
    } while (b >= 128);
    return v;
  };
  // Skips the data of an event other than a meta event. System-exclusive data has its length in
  // front, program change and channel pressure have one data byte, and the other channel events
  // two. For a byte under 128 nothing more is skipped, so that byte alone is dropped.
  auto skipChannel = [&](std::uint8_t s) {
    const int high = s & 0xF0;
    if (high == 0xF0) {
      p += static_cast<std::size_t>(vlq());
    } else if (s >= 128) {
      p += high == 0xC0 || high == 0xD0 ? 1 : 2;
    }
  };
  if (!tag("MThd")) {
    out.prefix = "Missing MIDI Header Track in ";
    return out;
  }
  const std::uint32_t headerLength = u32();
  out.division = static_cast<std::int16_t>(d.at(12) * 256 + d.at(13));
  // The length counts from offset 8, after the tag and the length field. The division was read by
  // fixed offset above, so p is set outright here.
  p = 8 + headerLength;
  if (!tag("MTrk")) {
    out.prefix = "Missing MIDI Track 0 in ";
    return out;
  }
  const std::uint32_t length0 = u32();
  // Kept from before the events are walked, because End of Track jumps here whatever bytes are
  // left in the chunk.
  const std::size_t end0 = p + length0;
  std::int32_t tick = 0;
  for (bool walking = true; walking;) {
    tick += vlq();
    const std::uint8_t s = byte();
    if (s != 255) {
      skipChannel(s);
      continue;
    }
    const std::uint8_t t = byte();
    // One byte is the whole length only for meta events under 128 bytes, which is why RandomTrack
    // makes no longer ones.
    const std::uint8_t n = byte();
    if (t == 81) {
      // Separate declarators are evaluated from left to right, so the three bytes are read in file
      // order. Calling byte() three times within one sum would leave that order open.
      const int b1 = byte(), b2 = byte(), b3 = byte();
      out.tempos.push_back({b1 * 65536 + b2 * 256 + b3, tick});
    } else if (t == 47) {
      p = end0;
      walking = false;
    } else {
      p += n;
    }
  }
  // The default tempo of 120 quarter notes a minute, used only when track 0 set none.
  if (out.tempos.empty()) {
    out.tempos.push_back({500000, 0});
  }
  if (!tag("MTrk")) {
    out.prefix = "Missing MIDI Track 1 in ";
    return out;
  }
  // The right-hand side is evaluated first, so u32() has already moved p past the length field
  // when the length is added. Track 1 is skipped without a look at its events.
  p += u32();
  if (!tag("MTrk")) {
    out.prefix = "Missing MIDI Track 2 in ";
    return out;
  }
  // Called just to step over the length field; track 2 is walked up to its End of Track.
  u32();
  tick = 0;
  for (bool walking = true; walking;) {
    tick += vlq();
    const std::uint8_t s = byte();
    if (s != 255) {
      skipChannel(s);
      continue;
    }
    const std::uint8_t t = byte();
    // Leaves before the length byte of End of Track is read, so that byte may even be absent.
    if (t == 47) {
      break;
    }
    const std::uint8_t n = byte();
    if (t != 1) {
      p += n;
      continue;
    }
    std::string text(d.begin() + static_cast<std::ptrdiff_t>(p),
                     d.begin() + static_cast<std::ptrdiff_t>(p + n));
    p += n;
    // The information tags may stand anywhere in the text. The tick was advanced before this
    // point, so a text left out still counts towards the time.
    if (text.find("@T") != std::string::npos ||
        text.find("@L") != std::string::npos ||
        text.find("@W") != std::string::npos ||
        text.find("@I") != std::string::npos) {
      continue;
    }
    std::int16_t kind = Joined;
    // The backslash is looked for first and so wins when a text has both markers.
    if (text.find('\\') != std::string::npos) {
      kind = ParagraphStart;
    } else if (text.find('/') != std::string::npos) {
      kind = LineStart;
    }
    if (kind != Joined) {
      // A kind other than Joined means a marker was found, so the text has at least one character
      // to remove.
      text.erase(0, 1);
    }
    out.syllables.push_back({text, kind, tick});
  }
  if (out.syllables.empty()) {
    out.prefix = "No lyrics in ";
    return out;
  }
  // Has to come after the check for an empty list, since there would be no first syllable to
  // change.
  out.syllables[0].kind = ParagraphStart;
  out.ok = true;
  return out;
}

// A random track with explicit status bytes and meta events under 128 bytes.
Track RandomTrack(std::mt19937 &random, bool lyrics) {
  // Gives 0 to n - 1; n is the divisor and must be above zero.
  auto pick = [&](int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
  };
  auto text = [&](int maxLength) {
    // The letters are chosen so that markers and tags, and pairs that only look like tags, turn up
    // by chance.
    static const char kChars[] = "ab \\/@TLWIxy";
    std::string t;
    const int length = pick(maxLength + 1);
    for (int i = 0; i < length; ++i) {
      // The size less one leaves out the terminating zero, so the index runs from 0 to 11.
      t += kChars[pick(sizeof kChars - 1)];
    }
    return t;
  };
  Track track;
  const int events = pick(30);
  for (int i = 0; i < events; ++i) {
    // About three deltas in four are below 200 and the rest go up to 99999, so delta times of one,
    // two and three bytes occur.
    const auto delta =
        static_cast<std::uint32_t>(pick(4) == 0 ? pick(100000) : pick(200));
    // Cases 7 and 8 both fall to the default branch and make Text events. With lyrics false they
    // cannot be drawn, so track 0 gets none.
    switch (pick(lyrics ? 9 : 7)) {
    case 0:
      track.NoteOn(delta, pick(16), pick(128), pick(128));
      break;
    case 1:
      track.NoteOff(delta, pick(16), pick(128));
      break;
    case 2:
      track.Program(delta, pick(16), pick(128));
      break;
    case 3:
      track.PitchBend(delta, pick(16), pick(16384));
      break;
    case 4:
      // Up to 299 bytes. Lengths above 127 are fine here because the plain reader takes
      // system-exclusive lengths in full.
      track.Sysex(delta, Bytes(static_cast<std::size_t>(pick(300)), 0x11));
      break;
    case 5:
      // Stays below 2^24, the most that three data bytes can hold.
      track.Tempo(delta, static_cast<std::uint32_t>(pick(1 << 24)));
      break;
    case 6:
      track.Meta(delta, static_cast<std::uint8_t>(2 + pick(40)), text(127));
      // The types run from 2 to 41, so they do not hit Text (1), End of Track (47) or Set Tempo
      // (81), and the walk is not changed by chance.
      break;
    default:
      // Any two neighbouring characters form a tag with a chance of 1/12 * 4/12 = 1/36, so most
      // long texts count as information. The short ones are there to leave enough syllables.
      track.Text(delta, text(pick(2) == 0 ? 8 : 127));
      break;
    }
  }
  return track.End(static_cast<std::uint32_t>(pick(50)));
}

TEST(ReadSong,
     GivesExactlyTheLiteralReadingForFilesWithExplicitStatusAndShortMetas) {
  // The seed is fixed, so a round that fails can be run again by its number.
  std::mt19937 random(20261220);
  int read = 0;
  for (int round = 0; round < 400; ++round) {
    const Bytes bytes =
        MidiBuilder()
            .Division(static_cast<std::uint16_t>(1 + random() % 1000))
            .AddTrack(RandomTrack(random, false))
            .AddTrack(RandomTrack(random, true))
            .AddTrack(RandomTrack(random, true))
            .Build();
    const LiteralRead literal = ReadLiterally(bytes);
    const auto ours = Read(bytes);
    ASSERT_EQ(ours.result.Ok(), literal.ok) << "round " << round;
    EXPECT_EQ(ours.division, literal.division) << "round " << round;
    EXPECT_EQ(Tempos(ours.tempoMap), literal.tempos) << "round " << round;
    if (literal.ok) {
      ++read;
      EXPECT_EQ(Lyrics(ours.syllables), literal.syllables) << "round " << round;
    } else {
      // These files have their three tracks and End of Track events, so a refusal here comes from
      // a track 2 without lyrics.
      ASSERT_EQ(ours.messages.messages.size(), 1u);
      EXPECT_EQ(ours.messages.messages[0].text, Message(literal.prefix));
    }
  }
  // Refused files compare little, so well over half of the 400 rounds must give a song for the
  // test to mean anything.
  EXPECT_GT(read, 250);
}

TEST(ReadSong, RefusesAFileCutAtAnyOffsetWithAMessage) {
  KaraokeSong song;
  song.tempos = {{0, 500000}, {100, 400000}};
  song.infoTexts = {"@IInfo"};
  song.titleTexts = {"@TTitle"};
  song.lyrics = {{0, "\\la"}, {10, "la"}, {10, "/la"}};
  song.musicTracks = {Track().NoteOn(0, 0, 60, 100).Running(10, {60, 0}).End()};
  const Bytes whole = KaraokeFile(song);
  ASSERT_TRUE(Read(whole).result.Ok());
  // Up to the last byte of track 2: the length byte of its End of Track is
  // never read, and track 3 is never read at all.
  const std::size_t lastNeeded =
      whole.size() - song.musicTracks[0].Data().size() - 8 - 1;
  // Of the bytes taken off, 8 are the tag and length of track 3, and 1 is the length byte of track
  // 2's End of Track. Track 2 then claims one byte more than the file has, and the reading still
  // succeeds.
  EXPECT_TRUE(
      Read(Bytes(whole.begin(),
                 whole.begin() + static_cast<std::ptrdiff_t>(lastNeeded)))
          .result.Ok());
  // Any shorter file must be refused and not fail, since the numbers left in it are in range. The
  // information reader differs here: it also accepts some cut files.
  for (std::size_t size = 0; size < lastNeeded; ++size) {
    const auto read = Read(Bytes(
        whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    ASSERT_EQ(read.result.Code(), Outcome::kRefused) << "size " << size;
    ASSERT_EQ(read.messages.messages.size(), 1u) << "size " << size;
    EXPECT_TRUE(read.messages.messages[0].text.ends_with(kSuffix))
        << "size " << size;
  }
}

// Both files are read into the same SongRead, so the single message at the end also shows that the
// good file added none.
TEST(ReadSongFromAFile, ReadsTheFileAtThePathAndShowsItAsTheUserGaveIt) {
  TempDir dir;
  const auto good =
      dir.Write("good.kar", WithLyrics(Track().Text(0, "la").End()));
  const auto bad =
      dir.Write("bad.kar", MidiBuilder().AddTrack(Track().End()).Build());
  SongRead read;
  EXPECT_TRUE(ReadSong(good, read.syllables, read.division, read.tempoMap,
                       read.messages)
                  .Ok());
  EXPECT_EQ(read.syllables.Upper(), 2);
  EXPECT_EQ(
      ReadSong(bad, read.syllables, read.division, read.tempoMap, read.messages)
          .Code(),
      Outcome::kRefused);
  ASSERT_EQ(read.messages.messages.size(), 1u);
  EXPECT_EQ(read.messages.messages[0].text,
            "Missing MIDI Track 1 in " + bad + kSuffix);
}

TEST(ReadSongFromAFile, FailsWithoutAMessageWhenTheFileCannotBeRead) {
  TempDir dir;
  std::vector<std::string> paths = {(dir.Path() / "missing.kar").string(),
                                    dir.Path().string()};
  // Under root the missing permission bits would not stop the reading, so the case is added for
  // other users only.
  if (geteuid() != 0) {
    const auto locked = dir.Write("locked.kar", testing::ToBytes("MThd"));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    paths.push_back(locked);
  }
  for (const auto &path : paths) {
    SongRead read;
    const auto result = ReadSong(path, read.syllables, read.division,
                                 read.tempoMap, read.messages);
    EXPECT_EQ(result.Code(), Outcome::kFailed) << path;
    EXPECT_TRUE(read.messages.messages.empty()) << path;
    // The division is still the initial -1, so nothing was stored from a file that could not be
    // read.
    EXPECT_EQ(read.division, -1) << path;
  }
}

TEST(ReadSongOnTheCorpus, ReadsEveryFileOrRefusesItWithAMessage) {
  CANTALO_REQUIRE_CORPUS();
  const auto files = testing::CorpusFiles();
  ASSERT_FALSE(files.empty());
  int songs = 0;
  for (const auto &file : files) {
    SongRead read;
    read.result = ReadSong(file.string(), read.syllables, read.division,
                           read.tempoMap, read.messages);
    const auto name = file.filename().string();
    // A corpus file may be refused, but a failure stops the test and shows its message.
    if (read.result.Code() != Outcome::kDone) {
      ASSERT_EQ(read.result.Code(), Outcome::kRefused)
          << name << ": " << read.result.Message();
      ASSERT_EQ(read.messages.messages.size(), 1u) << name;
      EXPECT_TRUE(read.messages.messages[0].text.ends_with(kSuffix)) << name;
      continue;
    }
    ++songs;
    EXPECT_TRUE(read.messages.messages.empty()) << name;
    EXPECT_GT(read.division, 0) << name;
    ASSERT_GE(read.tempoMap.Count(), 1) << name;
    // The map starts at index 1, so the first pair to compare is 1 and 2. Equal ticks are allowed,
    // as several tempos may share one.
    for (int i = 2; i <= read.tempoMap.Upper(); ++i) {
      EXPECT_GE(read.tempoMap[i].tick, read.tempoMap[i - 1].tick) << name;
    }
    const int last = read.syllables.Upper();
    // A song has at least one syllable between the two sentinels, so the last index is 2 or more.
    ASSERT_GE(last, 2) << name;
    EXPECT_EQ(read.syllables[0], (Syllable{"     ", Joined, 0})) << name;
    EXPECT_EQ(read.syllables[1].kind, ParagraphStart) << name;
    // Stops before the closing sentinel, whose tick is checked exactly below.
    for (int i = 2; i < last; ++i) {
      EXPECT_GE(read.syllables[i].tick, read.syllables[i - 1].tick) << name;
    }
    EXPECT_EQ(read.syllables[last],
              (Syllable{"     ", Joined,
                        read.syllables[last - 1].tick + read.division}))
        << name;
  }
  // Keeps the test from passing when nearly the whole corpus is refused.
  EXPECT_GE(songs, 5);
}

// One row of the corpus README's table of what independent tools found.
struct CorpusRow {
  // Relative to the corpus directory.
  std::string file;
  std::string category;
  int tracks = 0;
  int division = 0;
  int tempos = 0;
  int lyrics = 0; // untagged Text events of track 2
};

// Returns an empty list when the README cannot be opened or has no fitting rows, and the test then
// skips itself.
std::vector<CorpusRow> CorpusTable() {
  std::vector<CorpusRow> rows;
  std::ifstream in(testing::CorpusDir() / "README.md");
  std::string line;
  while (std::getline(in, line)) {
    // Keeps table rows and drops the heading row. A divider written as "|---" has no space after
    // its bar and falls out as well.
    if (!line.starts_with("| ") || line.starts_with("| file")) {
      continue;
    }
    std::vector<std::string> cells;
    // Without the leading bar the first cell gets index 0. The bar at the end of a row adds no
    // empty cell, because nothing follows it.
    std::stringstream cellStream(line.substr(1));
    std::string cell;
    while (std::getline(cellStream, cell, '|')) {
      // Trims the spaces around a cell. A blank cell has no first character to find, so it must be
      // caught before substr is called.
      const auto first = cell.find_first_not_of(' ');
      const auto last = cell.find_last_not_of(' ');
      cells.push_back(first == std::string::npos
                          ? ""
                          : cell.substr(first, last - first + 1));
    }
    // Index 10 is the highest one used below, so a row needs at least 11 cells.
    if (cells.size() < 11) {
      continue;
    }
    // atoi gives 0 for a cell that is not a number, so such a row takes part with a count of 0.
    rows.push_back({cells[0], cells[2], std::atoi(cells[5].c_str()),
                    std::atoi(cells[6].c_str()), std::atoi(cells[7].c_str()),
                    std::atoi(cells[10].c_str())});
  }
  return rows;
}

TEST(ReadSongOnTheCorpus, AgreesWithTheCorpusTableOfIndependentTools) {
  CANTALO_REQUIRE_CORPUS();
  const auto rows = CorpusTable();
  if (rows.empty()) {
    GTEST_SKIP() << "the corpus README has no table";
  }
  // A file added to the corpus needs a row in the table, and a removed one must lose its row.
  EXPECT_EQ(rows.size(), testing::CorpusFiles().size());
  for (const auto &row : rows) {
    SongRead read;
    read.result =
        ReadSong((testing::CorpusDir() / row.file).string(), read.syllables,
                 read.division, read.tempoMap, read.messages);
    std::string expectedPrefix;
    // Tracks are numbered from 0, so the count is also the number of the first missing one: with 2
    // tracks, track 2 is missing. This goes before the lyrics check because the reader meets a
    // missing track first.
    if (row.tracks < 3) {
      expectedPrefix =
          "Missing MIDI Track " + std::to_string(row.tracks) + " in ";
    } else if (row.lyrics == 0) {
      expectedPrefix = "No lyrics in ";
    }
    if (!expectedPrefix.empty()) {
      EXPECT_EQ(read.result.Code(), Outcome::kRefused) << row.file;
      // Only the start is compared, as the path and the suffix follow it.
      EXPECT_TRUE(read.result.Message().starts_with(expectedPrefix))
          << row.file << ": " << read.result.Message();
      continue;
    }
    ASSERT_EQ(read.result.Code(), Outcome::kDone)
        << row.file << ": " << read.result.Message();
    EXPECT_EQ(read.division, row.division) << row.file;
    // The syllables run from index 1 to Upper() - 1, between the sentinels, so that index is also
    // their number.
    EXPECT_EQ(read.syllables.Upper() - 1, row.lyrics) << row.file;
    // The tempo counts of files marked as damaged are not compared; their division and lyrics
    // still are.
    if (row.category != "kar-damaged") {
      // A table count of 0 means one entry here, because the reader adds the default tempo.
      EXPECT_EQ(read.tempoMap.Count(), std::max(row.tempos, 1)) << row.file;
    }
  }
}

} // namespace
} // namespace cantalo
