// The reading of lyrics in other formats: Lyric events of any track, or the
// Text events of a format-0 file, where the karaoke layout has none.
#include "song/songinforeader.h"
#include "song/songreader.h"

#include "support/corpus.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::Bytes;
using testing::MidiBuilder;
using testing::RecordingMessageBox;
using testing::Track;

// The bytes are handed to the readers in memory, so the path matters here for the message texts,
// which some tests compare in full.
constexpr const char *kPath = "/songs/other.mid";
// Tests that need the option off pass {} instead, so kOther and {} are the two sides of each
// comparison.
constexpr SongReadOptions kOther{.otherFormats = true};

// Holds all that one read produces, so that a test can check the outcome, the data and the
// messages together. The message box records what it is given, which lets a test count the boxes.
struct SongRead {
  Outcome result;
  SyllableArray syllables;
  std::int16_t division = 0;
  TempoMap tempoMap;
  RecordingMessageBox messages;
};

// ReadSongData fills the members through references. The caller therefore gets them even when the
// result is a refusal, with whatever was recorded up to then.
SongRead Read(const Bytes &bytes, SongReadOptions options) {
  SongRead read;
  read.result = ReadSongData(bytes, kPath, read.syllables, read.division,
                             read.tempoMap, read.messages, options);
  return read;
}

// Text, kind and tick of syllables 1..N.
struct Expected {
  std::string text;
  std::int16_t kind;
  // The tick is absolute, while the track builder takes deltas: Lyric events with deltas 0, 120
  // and 240 are expected at 0, 120 and 360.
  std::int32_t tick;
};

// Checks a whole syllable array, including the two entries that are not lyrics: the sentinel at
// index 0 and a closing entry at Upper(). The list of wanted syllables must not be empty, because
// its last tick gives the closing one. A failed ASSERT leaves only this helper; the calling test
// runs on.
void ExpectSyllables(const SongRead &read, const std::vector<Expected> &want) {
  ASSERT_TRUE(read.result.Ok()) << read.result.Message();
  // Three wanted syllables give an Upper() of 4: the sentinel at 0, the lyrics at 1 to 3 and the
  // closing entry at 4. The check must come before the loop, which indexes on the strength of it.
  ASSERT_EQ(read.syllables.Upper(), static_cast<int>(want.size()) + 1);
  EXPECT_EQ(read.syllables[0].text, kSentinelText);
  for (std::size_t i = 0; i < want.size(); ++i) {
    // Index 0 is taken by the sentinel, so wanted entry i is found at i + 1.
    const Syllable &got = read.syllables[static_cast<int>(i) + 1];
    EXPECT_EQ(got.text, want[i].text) << "syllable " << i + 1;
    EXPECT_EQ(got.kind, want[i].kind) << "syllable " << i + 1;
    EXPECT_EQ(got.tick, want[i].tick) << "syllable " << i + 1;
  }
  // The closing entry stands one quarter note after the last syllable. With the last lyric at tick
  // 360 and a division of 480 it is at 840.
  EXPECT_EQ(read.syllables[read.syllables.Upper()].tick,
            want.back().tick + read.division);
}

// A format-1 karaoke layout whose track 2 has no lyric Text events, and the
// lyrics as Lyric events in a fourth track.
Bytes LyricEventFile(const Track &lyrics) {
  // The third track exists, so the layout gets past its missing-track refusals, but its one text
  // is an "@" tag and gives no syllable. The tempo of 600000 microseconds per quarter is what the
  // tempo map is later checked against.
  return MidiBuilder()
      .Format(1)
      .Division(480)
      .AddTrack(Track().Tempo(0, 600000).End())
      .AddTrack(Track().Text(0, "@KMIDI KARAOKE FILE").End())
      .AddTrack(Track().Text(0, "@TSong").End())
      .AddTrack(lyrics)
      .Build();
}

// The division of 96 differs from the 480 of the format-1 files, and with it the distance of the
// closing entry: a last syllable at tick 30 is closed at 126.
Bytes FormatZero(const Track &track) {
  return MidiBuilder().Format(0).Division(96).AddTrack(track).Build();
}

// One row of the table: the event texts in file order, and the text and kind of each syllable they
// should become. The two lists may differ in length, since events that are empty or hold only
// breaks give no syllable.
struct ConventionCase {
  const char *name;
  std::vector<std::string> texts;
  std::vector<std::pair<std::string, std::int16_t>> syllables;
};

// Calls AppendOtherFormatSyllables directly on an empty array, so there is no sentinel and the
// syllables count from 0. The first one is Joined here, whereas a complete read through
// ReadSongData gives it as ParagraphStart. Breaks are carried over to the next syllable: one makes
// it a LineStart, two make it a ParagraphStart, and CR LF is a single break. A slash after one
// carried break does not add a second.
TEST(OtherFormatSyllables, MapTheLineConventionsToTheSyllableKinds) {
  const std::vector<ConventionCase> cases = {
      {"plain syllables join",
       {"Hel", "lo ", "world"},
       {{"Hel", Joined}, {"lo ", Joined}, {"world", Joined}}},
      {"CR at the end opens the next line",
       {"one\r", "two"},
       {{"one", Joined}, {"two", LineStart}}},
      {"LF at the start opens a line",
       {"one", "\ntwo"},
       {{"one", Joined}, {"two", LineStart}}},
      {"CR LF counts once",
       {"one\r\n", "two"},
       {{"one", Joined}, {"two", LineStart}}},
      {"two breaks open a paragraph",
       {"one\r", "\rtwo"},
       {{"one", Joined}, {"two", ParagraphStart}}},
      {"an event of breaks alone passes them on",
       {"one", "\r\n", "\r\n", "two"},
       {{"one", Joined}, {"two", ParagraphStart}}},
      {"slash opens a line",
       {"one", "/two"},
       {{"one", Joined}, {"two", LineStart}}},
      {"backslash opens a paragraph",
       {"one", "\\two"},
       {{"one", Joined}, {"two", ParagraphStart}}},
      {"slash after a break is still one line",
       {"one\r", "/two"},
       {{"one", Joined}, {"two", LineStart}}},
      {"a slash later in a text is a character",
       {"and/or"},
       {{"and/or", Joined}}},
      {"breaks inside a text become spaces", {"a\rb\nc"}, {{"a b c", Joined}}},
      {"empty events give nothing", {"", "one", ""}, {{"one", Joined}}},
  };
  for (const ConventionCase &c : cases) {
    std::vector<TimedText> texts;
    for (const std::string &text : c.texts) {
      // The ticks play no part in the line conventions, so every event gets tick 0.
      texts.push_back({text, 0});
    }
    SyllableArray syllables;
    ASSERT_TRUE(AppendOtherFormatSyllables(texts, syllables)) << c.name;
    // Must hold before the loop indexes the array. For "one", CR LF, CR LF, "two" the count is 2,
    // not 4.
    ASSERT_EQ(syllables.Count(), static_cast<int>(c.syllables.size()))
        << c.name;
    for (std::size_t i = 0; i < c.syllables.size(); ++i) {
      EXPECT_EQ(syllables[static_cast<int>(i)].text, c.syllables[i].first)
          << c.name;
      EXPECT_EQ(syllables[static_cast<int>(i)].kind, c.syllables[i].second)
          << c.name;
    }
  }
}

// The texts alone are one more than kMaxSyllables, so the limit is passed whether or not the
// sentinel counts towards it. The function reports this by returning false.
TEST(OtherFormatSyllables, StopAtTheSyllableLimit) {
  std::vector<TimedText> texts(kMaxSyllables + 1, TimedText{"la", 0});
  SyllableArray syllables;
  // Starts the array with a sentinel at index 0, as the arrays from a full read have it.
  syllables.Append({kSentinelText, Joined, 0});
  EXPECT_FALSE(AppendOtherFormatSyllables(texts, syllables));
}

// The note between the lyrics has delta 0 and leaves the running tick at 120, so "world" lands at
// 120 + 240 = 360. The CR that ends "lo" is removed from its text and turns "world" into a
// LineStart.
TEST(ReadSongOtherFormats, ReadsLyricEventsOfAnyTrackWithTheirTicks) {
  const Bytes file = LyricEventFile(Track()
                                        .Lyric(0, "Hel")
                                        .Lyric(120, "lo\r")
                                        .NoteOn(0, 0, 60, 100)
                                        .Lyric(240, "world")
                                        .End());
  const SongRead read = Read(file, kOther);
  ExpectSyllables(read, {{"Hel", ParagraphStart, 0},
                         {"lo", Joined, 120},
                         {"world", LineStart, 360}});
  EXPECT_TRUE(read.messages.messages.empty());
  EXPECT_EQ(read.division, 480);
  // The map is indexed from 1, so its single entry is at [1].
  ASSERT_EQ(read.tempoMap.Count(), 1);
  EXPECT_EQ(read.tempoMap[1].usPerQuarter, 600000);
}

// Track 0 has one Lyric event and the last track has two. Taking the first track with lyrics, or
// merging the tracks, would let the text "tempo track" into the result.
TEST(ReadSongOtherFormats, TakesTheTrackWithTheMostLyricEvents) {
  const Bytes file = MidiBuilder()
                         .Division(480)
                         .AddTrack(Track().Lyric(0, "tempo track").End())
                         .AddTrack(Track().End())
                         .AddTrack(Track().End())
                         .AddTrack(Track().Lyric(0, "a").Lyric(10, "b").End())
                         .Build();
  ExpectSyllables(Read(file, kOther),
                  {{"a", ParagraphStart, 0}, {"b", Joined, 10}});
}

// Lyric events take precedence over Text events: "Chord C" is left out because the same track has
// lyrics. Its delta is 0, so the first lyric is at tick 10 and the others follow at 20 and 30.
TEST(ReadSongOtherFormats, ReadsAFormatZeroFileFromItsLyricOrTextEvents) {
  const SongRead lyrics = Read(FormatZero(Track()
                                              .Tempo(0, 500000)
                                              .Text(0, "Chord C")
                                              .Lyric(10, "Twin")
                                              .Lyric(10, "kle\r")
                                              .Lyric(10, "lit")
                                              .End()),
                               kOther);
  ExpectSyllables(lyrics, {{"Twin", ParagraphStart, 10},
                           {"kle", Joined, 20},
                           {"lit", LineStart, 30}});
  // Without Lyric events the untagged Text events are the lyrics.
  const SongRead texts = Read(FormatZero(Track()
                                             .Text(0, "@KMIDI KARAOKE FILE")
                                             .Text(0, "@TTitle")
                                             .Text(5, "\\Up")
                                             .Text(5, "/a")
                                             .Text(5, "bove")
                                             .End()),
                              kOther);
  // The two "@" texts give no syllables. The remaining deltas of 5 add up to ticks 5, 10 and 15,
  // and the leading backslash and slash become kinds and vanish from the texts.
  ExpectSyllables(
      texts,
      {{"Up", ParagraphStart, 5}, {"a", LineStart, 10}, {"bove", Joined, 15}});
}

// Only the start of the message is kept, as it names the reason; the path and a closing sentence
// follow it.
struct RefusalCase {
  const char *name;
  Bytes file;
  std::string prefix;
};

// Files the karaoke layout refuses; none has lyrics in another format
// (a format-1 file's Text events are not lyrics).
std::vector<RefusalCase> RefusedFiles() {
  // Track numbers in the messages count from 0. A file with two tracks has tracks 0 and 1 and
  // lacks Track 2, while a file with one track already lacks Track 1. The format-1 case shows that
  // its Text event is not accepted as it would be in a format-0 file.
  return {
      {"no lyric Text events",
       MidiBuilder()
           .AddTrack(Track().End())
           .AddTrack(Track().End())
           .AddTrack(Track().Text(0, "@TOnly a title").End())
           .Build(),
       "No lyrics in "},
      {"two tracks",
       MidiBuilder().AddTrack(Track().End()).AddTrack(Track().End()).Build(),
       "Missing MIDI Track 2 in "},
      {"format 0 without texts", FormatZero(Track().NoteOn(0, 0, 60, 90).End()),
       "Missing MIDI Track 1 in "},
      {"format 1 with a Text event in one track",
       MidiBuilder().Format(1).AddTrack(Track().Text(0, "words").End()).Build(),
       "Missing MIDI Track 1 in "},
      {"no header", testing::ToBytes("RIFF...."),
       "Missing MIDI Header Track in "},
  };
}

// A damaged file: a Lyric event whose length swallows the events after it,
// so that the rest of the track reads as its text.
Bytes DamagedFile() {
  // The first three lyrics are well formed, so the reader has something to keep when it reaches
  // the damage.
  Track track;
  track.Lyric(0, "\\Row ").Lyric(48, "row ").Lyric(48, "your ");
  // The length runs over the note events and the next lyric to the end.
  const Bytes rest = Track()
                         .NoteOn(0, 0, 60, 100)
                         .Lyric(0, "boat")
                         .NoteOff(48, 0, 60)
                         .Raw({0xFF, 0xFF, 0x00})
                         .Data();
  // Written by hand as delta 48, the meta event bytes 0xFF 0x05 for a lyric, and a length. The
  // length is a single byte, which a MIDI variable-length number allows only below 128, so the
  // swallowed events must stay short.
  track.Raw({48, 0xFF, 0x05, static_cast<std::uint8_t>(rest.size())});
  // These bytes now read as lyric text. They include the 0xFF that begins the swallowed lyric
  // event, a byte that lyric text may not contain.
  track.Raw(rest);
  return LyricEventFile(track);
}

// The damaged event at tick 144 gives no syllable, and the closing entry follows the last good
// one: 96 + 480 = 576. The read still succeeds, and the one message tells the user where the
// lyrics stop.
TEST(ReadSongOtherFormatsDamaged, EndsTheLyricsBeforeTheDamageWithOneMessage) {
  const SongRead read = Read(DamagedFile(), kOther);
  ExpectSyllables(read, {{"Row ", ParagraphStart, 0},
                         {"row ", Joined, 48},
                         {"your ", Joined, 96}});
  ASSERT_EQ(read.messages.messages.size(), 1u);
  EXPECT_EQ(read.messages.messages[0].text,
            std::string("The file ") + kPath +
                " is damaged after syllable 3 of its lyrics: the song opens "
                "with the lyrics before that point.");
  EXPECT_EQ(read.messages.messages[0].title, "Cantalo Player 1.5");
  EXPECT_EQ(read.messages.messages[0].icon, MessageIcon::Exclamation);
}

// Each case puts the doubtful text between two good lyrics. If it cuts, "two" is lost along with
// it, although it is well formed, because reading ends at the first bad text.
TEST(ReadSongOtherFormatsDamaged, TakesNoTextWithControlBytesOr0xFF) {
  struct Case {
    const char *name;
    std::string damaged;
    bool cuts;
  };
  // The NUL case gives its length explicitly, since a string built from the bare literal would end
  // before the NUL.
  const Case cases[] = {
      {"a NUL", std::string("a\0b", 3), true},
      {"an escape", "a\x1B", true},
      {"0xFF", "\xFF", true},
      {"CR, LF and tab are lyrics", "a\tb\r\n", false},
      {"Windows-1252 letters are lyrics", "\xE9t\xE9", false},
  };
  for (const Case &c : cases) {
    const SongRead read = Read(FormatZero(Track()
                                              .Lyric(0, "one ")
                                              .Lyric(10, c.damaged)
                                              .Lyric(10, "two")
                                              .End()),
                               kOther);
    ASSERT_TRUE(read.result.Ok()) << c.name;
    // After a cut, Upper() is 2: the sentinel, "one " and the closing entry. Without a cut three
    // syllables remain and it is 4.
    EXPECT_EQ(read.syllables.Upper(), c.cuts ? 2 : 4) << c.name;
    EXPECT_EQ(read.messages.messages.size(), c.cuts ? 1u : 0u) << c.name;
    // Stops before Upper(), because the closing entry is not a lyric.
    for (int i = 1; i < read.syllables.Upper(); ++i) {
      for (const char byte : read.syllables[i].text) {
        // Plain char may be signed, in which case 0xE9 would compare as a negative number and fail
        // the range check.
        const auto value = static_cast<unsigned char>(byte);
        // Tab is the one control byte allowed to remain in a syllable. CR and LF are accepted in
        // the event but must have been turned into line breaks by now.
        EXPECT_TRUE((value >= 0x20 || value == '\t') && value != 0xFF)
            << c.name << " syllable " << i;
      }
    }
  }
}

// With no good lyric before the damage there is nothing to open the song with, so the read is
// refused. The single box must carry the refusal text itself, with no damage message beside it.
TEST(ReadSongOtherFormatsDamaged, ADamagedFirstLyricKeepsTheRefusalAlone) {
  const SongRead read =
      Read(FormatZero(Track().Lyric(0, std::string("\0\0", 2)).End()), kOther);
  EXPECT_EQ(read.result.Code(), Outcome::kRefused);
  ASSERT_EQ(read.messages.messages.size(), 1u);
  EXPECT_EQ(read.messages.messages[0].text, read.result.Message());
}

// The check for control bytes and 0xFF belongs to the other formats alone. When the lyrics come
// from the karaoke layout, the same bytes pass through unchanged and without a message, whichever
// way the option is set.
TEST(ReadSongOtherFormatsDamaged, TheKaraokeReaderReadsSuchTextsAsBefore) {
  const Bytes file =
      MidiBuilder()
          .AddTrack(Track().End())
          .AddTrack(Track().End())
          .AddTrack(
              Track().Text(0, "la").Text(10, std::string("\x01\xFF", 2)).End())
          .Build();
  for (const SongReadOptions options : {SongReadOptions{}, kOther}) {
    const SongRead read = Read(file, options);
    ASSERT_TRUE(read.result.Ok());
    // Two syllables, so the closing entry is at 3.
    EXPECT_EQ(read.syllables.Upper(), 3);
    EXPECT_EQ(read.syllables[2].text, std::string("\x01\xFF", 2));
    EXPECT_TRUE(read.messages.messages.empty());
  }
}

// Trying the other formats must neither replace the first refusal with a different one nor show it
// a second time. Each file is therefore read with the option off and on, and the same prefix and a
// single box are expected.
TEST(ReadSongOtherFormats, KeepsEveryRefusalWithoutLyricsElsewhere) {
  for (const RefusalCase &c : RefusedFiles()) {
    for (bool other : {false, true}) {
      const SongRead read =
          Read(c.file, SongReadOptions{.otherFormats = other});
      EXPECT_EQ(read.result.Code(), Outcome::kRefused) << c.name;
      ASSERT_EQ(read.messages.messages.size(), 1u) << c.name;
      EXPECT_TRUE(read.messages.messages[0].text.starts_with(c.prefix))
          << c.name << ": " << read.messages.messages[0].text;
      EXPECT_EQ(read.messages.messages[0].icon, MessageIcon::Exclamation);
    }
  }
}

// The two files are refused for different reasons: the format-1 file has the tracks the layout
// needs but no lyrics in the right one, while the format-0 file ends before Track 1. The Lyric
// events change neither message.
TEST(ReadSongOtherFormats, RefusesLyricEventFilesAsBeforeWhenOff) {
  const SongRead lyricTrack =
      Read(LyricEventFile(Track().Lyric(0, "la").End()), {});
  EXPECT_EQ(lyricTrack.result.Code(), Outcome::kRefused);
  EXPECT_EQ(lyricTrack.result.Message(),
            "No lyrics in /songs/other.mid.  It is not a valid KAR file.");
  const SongRead formatZero =
      Read(FormatZero(Track().Lyric(0, "la").End()), {});
  EXPECT_EQ(formatZero.result.Message(),
            "Missing MIDI Track 1 in /songs/other.mid.  It is not a valid KAR "
            "file.");
  EXPECT_EQ(formatZero.messages.messages.size(), 1u);
}

// The layout finds its lyrics in the third track, so the Lyric event in the fourth is not looked
// at even with the option on.
TEST(ReadSongOtherFormats, LeavesAKaraokeFileAsItIs) {
  const Bytes file = MidiBuilder()
                         .AddTrack(Track().End())
                         .AddTrack(Track().End())
                         .AddTrack(Track().Text(0, "\\Hel").Text(5, "lo").End())
                         .AddTrack(Track().Lyric(0, "ignored").End())
                         .Build();
  const SongRead off = Read(file, {});
  const SongRead on = Read(file, kOther);
  ASSERT_TRUE(on.result.Ok());
  EXPECT_EQ(on.syllables.Upper(), off.syllables.Upper());
  EXPECT_EQ(on.syllables[1].text, "Hel");
}

// 表 (0x95 0x5C) and ソ (0x83 0x5C) end in the byte of "\" in Shift-JIS.
TEST(ReadSongDoubleByte, TakesMarkersOnlyAsCharactersOfTheirOwn) {
  const Bytes file = MidiBuilder()
                         .AddTrack(Track().End())
                         .AddTrack(Track().End())
                         .AddTrack(Track()
                                       .Text(0, "\\\x83\x5C")
                                       .Text(5, "\x95\x5C")
                                       .Text(5, "/\x83\x5C")
                                       .Text(5, "\x83\x40T")
                                       .Text(5, "\x95\x5C/")
                                       .End())
                         .Build();
  // The other formats stay off here; these texts are read by the karaoke layout.
  const SongRead sjis = Read(file, {.textEncoding = TextEncoding::ShiftJis});
  ExpectSyllables(sjis, {{"\x83\x5C", ParagraphStart, 0},
                         {"\x95\x5C", Joined, 5},
                         {"\x83\x5C", LineStart, 10},
                         {"\x83\x40T", Joined, 15},
                         // The first character dropped is a whole one.
                         {"/", LineStart, 20}});
  // Read byte by byte, as the karaoke layout says, the second bytes count.
  const SongRead bytes = Read(file, {});
  ASSERT_TRUE(bytes.result.Ok());
  // Four syllables instead of five: read by bytes, the text 0x83 0x40 T contains the tag "@T" and
  // is no longer a lyric.
  ASSERT_EQ(bytes.syllables.Upper(), 5);
  // The 0x5C in this text counts as a paragraph marker, and the first byte, 0x95, is dropped,
  // which leaves half a character.
  EXPECT_EQ(bytes.syllables[2].text, "\x5C");
  EXPECT_EQ(bytes.syllables[2].kind, ParagraphStart);
  // This is the fifth text, moved up by the one that went missing. Only 0x95 is dropped, where the
  // Shift-JIS read drops both bytes of the character.
  EXPECT_EQ(bytes.syllables[4].text, "\x5C/");
}

// The counterpart of SongRead for the information reader, which returns two texts instead of
// syllables and a tempo map.
struct InfoRead {
  Outcome result;
  std::string fileInfo;
  std::string songInfo;
  RecordingMessageBox messages;
};

InfoRead ReadInfo(const Bytes &bytes, SongReadOptions options) {
  InfoRead read;
  read.result = ReadSongInfoData(bytes, kPath, read.fileInfo, read.songInfo,
                                 read.messages, options);
  return read;
}

// A file without title texts takes its song information from the track name. The spaces and the
// line break around " My Song \r\n" are trimmed and a single CR LF is added, which gives "My
// Song\r\n".
TEST(ReadSongInfoOtherFormats, TakesAFormatZeroFileWithoutABoxAndNamesIt) {
  const Bytes named =
      FormatZero(Track().TrackName(0, " My Song \r\n").Lyric(0, "la").End());
  const InfoRead on = ReadInfo(named, kOther);
  EXPECT_TRUE(on.result.Ok());
  EXPECT_TRUE(on.messages.messages.empty());
  EXPECT_EQ(on.songInfo, "My Song\r\n");
  EXPECT_EQ(on.fileInfo, "");

  const InfoRead off = ReadInfo(named, {});
  EXPECT_EQ(off.result.Code(), Outcome::kRefused);
  ASSERT_EQ(off.messages.messages.size(), 1u);
  EXPECT_EQ(off.messages.messages[0].text,
            "Missing MIDI Track 1 in /songs/other.mid.  It is not a valid "
            "Karaoke file.");
}

// Without a track name the first two usable texts serve as title and artist. The "@K" tag and the
// text holding only CR are passed over without being counted, and "Third" comes too late.
TEST(ReadSongInfoOtherFormats, TitlesAFileWithoutTitleTextsFromItsFirstTexts) {
  const Bytes file = FormatZero(Track()
                                    .Text(0, "@KMIDI KARAOKE FILE")
                                    .Text(0, "Title")
                                    .Text(0, "\r")
                                    .Text(0, "Artist")
                                    .Text(0, "Third")
                                    .End());
  EXPECT_EQ(ReadInfo(file, kOther).songInfo, "Title\r\nArtist\r\n");
  // Title texts, when there are any, stay the song information.
  const Bytes karaoke = MidiBuilder()
                            .AddTrack(Track().TrackName(0, "Name").End())
                            .AddTrack(Track().End())
                            .AddTrack(Track().Text(0, "@TReal").End())
                            .Build();
  // The track name "Name" is not used, because the title text takes precedence; its "@T" is
  // removed.
  EXPECT_EQ(ReadInfo(karaoke, kOther).songInfo, "Real\r\n");
  EXPECT_EQ(ReadInfo(karaoke, {}).songInfo, "Real\r\n");
}

// The option helps only with files that have a MIDI header. Without one the refusal stays, shown
// once.
TEST(ReadSongInfoOtherFormats, KeepsTheOtherRefusals) {
  const InfoRead read = ReadInfo(testing::ToBytes("RIFF...."), kOther);
  EXPECT_EQ(read.result.Code(), Outcome::kRefused);
  EXPECT_EQ(read.messages.messages.size(), 1u);
}

// Binary mode keeps CR LF pairs and other bytes from being translated on Windows. A file that
// cannot be opened gives an empty result.
Bytes FileBytes(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The first source line: syllable 1 and the joined syllables after it.
std::string FirstLine(const SyllableArray &syllables) {
  // Syllable 1 opens the line whatever its kind, so it is taken before the loop. The loop stops at
  // the next syllable that is not Joined, or before the closing entry.
  std::string line = syllables[1].text;
  for (int i = 2; i < syllables.Upper() && syllables[i].kind == Joined; ++i) {
    line += syllables[i].text;
  }
  return line;
}

struct CorpusSong {
  // Counts the lyrics alone, without the sentinel and the closing entry.
  int syllables;
  std::string firstLine;
};

// Every corpus file the karaoke layout refuses that has Lyric events.
const std::map<std::string, CorpusSong> &LyricEventSongs() {
  // Built once and returned by reference, so that the iterator from find() and the one from end()
  // in the test belong to the same map.
  static const std::map<std::string, CorpusSong> songs = {
      {"cher-strong-enough-k.mid", {324, "I don't need"}},
      {"du_am.mid", {1268, "\xD0\xEAm qua m\xF5 da\xECng"}},
      {"grandfatherclock_midi0.mid", {113, ""}},
      {"metallica-nothing-else-matters-acustica-k.mid",
       {353, "All rights reserved "}},
      {"stevens-wild-word-k.mid", {380, "All rights reserved"}},
  };
  return songs;
}

// Sorts each corpus file by what the reader does with the option off: read already, refused
// without being in the list, or refused and in the list. The first two groups must come out the
// same with the option on; the third must now be read without a message.
TEST(ReadSongOtherFormatsCorpus, ReadsEveryRefusedFileThatHasLyricEvents) {
  CANTALO_REQUIRE_CORPUS();
  std::size_t seen = 0;
  for (const auto &path : testing::CorpusFiles()) {
    const Bytes bytes = FileBytes(path);
    const std::string name = path.filename().string();
    const SongRead off = Read(bytes, {});
    const SongRead on = Read(bytes, kOther);
    if (off.result.Ok()) {
      // What the layout reads stays as it was.
      ASSERT_TRUE(on.result.Ok()) << name;
      EXPECT_EQ(on.syllables.Upper(), off.syllables.Upper()) << name;
      continue;
    }
    const auto song = LyricEventSongs().find(name);
    if (song == LyricEventSongs().end()) {
      // No Lyric events: the same refusal, shown once.
      EXPECT_EQ(on.result.Code(), off.result.Code()) << name;
      EXPECT_EQ(on.result.Message(), off.result.Message()) << name;
      EXPECT_EQ(on.messages.messages.size(), off.messages.messages.size());
      continue;
    }
    // Counted so that a listed song that is absent from the corpus, or is no longer refused by the
    // layout, fails the test at the end.
    ++seen;
    ASSERT_TRUE(on.result.Ok()) << name << ": " << on.result.Message();
    EXPECT_TRUE(on.messages.messages.empty()) << name;
    EXPECT_EQ(on.syllables.Upper() - 1, song->second.syllables) << name;
    // For a song that is all one line, FirstLine returns the complete lyrics, so only their
    // beginning is compared.
    if (!song->second.firstLine.empty()) {
      EXPECT_EQ(FirstLine(on.syllables), song->second.firstLine) << name;
    } else {
      // A song without line breaks is one line.
      EXPECT_TRUE(FirstLine(on.syllables).starts_with("my grandfather's clock"))
          << name;
    }
  }
  EXPECT_EQ(seen, LyricEventSongs().size());
}

} // namespace
} // namespace cantalo
