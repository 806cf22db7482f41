/*
 * Builds small MIDI files in memory and checks what the song information reader makes of them: the
 * outcome, the two output strings and the messages shown. Most tests go through ReadInfo, which
 * hands bytes straight to ReadSongInfoData; the later ones read real files through ReadSongInfo.
 * Three outcomes run through the tests: done without a message, refused with one message, and
 * failed with none. The outputs are written as the reading reaches each track, so a refused file
 * may leave one string filled and the other as it was.
 */
#include "files/songfile.h"
#include "song/formatfailure.h"
#include "song/songinforeader.h"
#include "song/songreader.h"

#include "support/corpus.h"
#include "support/tempdir.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// The tests pass the bytes themselves, so no file needs to exist at this path; it serves for the
// message text.
constexpr const char *kPath = "/music/Song.kar";
// Closes the text of a refusal. The song reader's messages end differently, with "KAR file", so
// the two constants are not interchangeable.
constexpr const char *kSuffix = ".  It is not a valid Karaoke file.";

// Both strings start as "untouched" so that a test can tell an output the reader never assigned
// from one it assigned as empty. "" means the track was read and held no matching text.
struct InfoRead {
  Outcome result;
  std::string fileInfo = "untouched";
  std::string songInfo = "untouched";
  RecordingMessageBox messages;
};

// Gives each call fresh outputs and a fresh message box, so the messages counted by a test come
// from this one reading.
InfoRead ReadInfo(const Bytes &bytes, const std::string &path = kPath) {
  InfoRead read;
  read.result = ReadSongInfoData(bytes, path, read.fileInfo, read.songInfo,
                                 read.messages);
  return read;
}

// Puts together the full text of a refusal from the prefix of the check that failed.
std::string Message(const std::string &prefix) {
  return prefix + kPath + kSuffix;
}

TEST(ReadSongInfo, CollectsTheIInfoTextsOfTrackOne) {
  KaraokeSong song;
  song.infoTexts = {"@KMIDI KARAOKE FILE", "@V0100", "@IFirst line",
                    "@ISecond line"};
  const auto read = ReadInfo(KaraokeFile(song));
  EXPECT_EQ(read.result.Code(), Outcome::kDone);
  EXPECT_EQ(read.fileInfo, "First line\r\nSecond line\r\n");
  EXPECT_TRUE(read.messages.messages.empty());
}

// The lyrics share track 2 with the titles but carry no @T, so they stay out. Track 1 is read as
// well, which is why fileInfo is "" here and not "untouched".
TEST(ReadSongInfo, CollectsTheTTitleTextsOfTrackTwo) {
  KaraokeSong song;
  song.titleTexts = {"@LENGL", "@TMy Song", "@TSome Artist"};
  song.lyrics = {{0, "\\Hel"}, {120, "lo"}};
  const auto read = ReadInfo(KaraokeFile(song));
  EXPECT_EQ(read.result.Code(), Outcome::kDone);
  EXPECT_EQ(read.songInfo, "My Song\r\nSome Artist\r\n");
  EXPECT_EQ(read.fileInfo, "");
}

// Two characters are cut from the front of the text, wherever the tag stands: "xx@Iyy" loses "xx"
// and keeps its tag, and "a@T" loses "a@" and leaves "T".
TEST(ReadSongInfo, TakesATextWithTheTagLaterInItWithoutItsFirstTwoCharacters) {
  KaraokeSong song;
  song.infoTexts = {"xx@Iyy"};
  song.titleTexts = {"a@T"};
  EXPECT_EQ(ReadInfo(KaraokeFile(song)).fileInfo, "@Iyy\r\n");
  EXPECT_EQ(ReadInfo(KaraokeFile(song)).songInfo, "T\r\n");
}

// The match is case-sensitive and needs the two tag characters side by side, so "@i" and "@ I" do
// not count. A title tag in track 1 or an info tag in track 2 is ignored too.
TEST(ReadSongInfo, MatchesTagsExactlyAndOnlyTheTagOfItsTrack) {
  KaraokeSong song;
  song.infoTexts = {"@iLower", "@TTitle in track 1", "@ Iapart"};
  song.titleTexts = {"@tlower", "@IInfo in track 2"};
  const auto read = ReadInfo(KaraokeFile(song));
  EXPECT_EQ(read.fileInfo, "");
  EXPECT_EQ(read.songInfo, "");
}

TEST(ReadSongInfo, GivesTwoEmptyOutputsAndNoMessageForAFileWithoutTags) {
  KaraokeSong song;
  song.lyrics = {{0, "la"}};
  const auto read = ReadInfo(KaraokeFile(song));
  EXPECT_EQ(read.result.Code(), Outcome::kDone);
  EXPECT_EQ(read.fileInfo, "");
  EXPECT_EQ(read.songInfo, "");
  EXPECT_TRUE(read.messages.messages.empty());
}

// Track 2 holds a Lyric event but no untagged text. The song reader refuses such a file for having
// no lyrics; the information reader has no such check and still gives the title.
TEST(ReadSongInfo, PassesAFileWithoutLyricTextEvents) {
  KaraokeSong song;
  song.titleTexts = {"@TOnly a title"};
  auto bytes =
      MidiBuilder()
          .AddTrack(Track().Tempo(0, 500000).End())
          .AddTrack(Track().End())
          .AddTrack(Track().Text(0, "@TOnly a title").Lyric(10, "la").End())
          .Build();
  const auto read = ReadInfo(bytes);
  EXPECT_EQ(read.result.Code(), Outcome::kDone);
  EXPECT_EQ(read.songInfo, "Only a title\r\n");
}

// The empty chunk still counts as track 1. If it were skipped, the chunk after it would be taken
// for track 1, its @T would not match there, and track 2 would be missing.
TEST(ReadSongInfo, TakesATrackOfLengthZeroAsHoldingNothing) {
  auto bytes = MidiBuilder()
                   .AddTrack(Track().End())
                   .AddChunk("MTrk", {})
                   .AddTrack(Track().Text(0, "@TTitle").End())
                   .Build();
  const auto read = ReadInfo(bytes);
  EXPECT_EQ(read.result.Code(), Outcome::kDone);
  EXPECT_EQ(read.fileInfo, "");
  EXPECT_EQ(read.songInfo, "Title\r\n");
}

// The bytes '@', 'I', 'x' come right after a text of length 0, so they lie outside it. Nothing is
// collected, neither "x" nor a bare CR LF.
TEST(ReadSongInfo, TakesATextOfLengthZeroAsCrLfAloneWithoutTheTag) {
  auto bytes = MidiBuilder()
                   .AddTrack(Track().End())
                   .AddTrack(Track().Text(0, "").Raw({'@', 'I', 'x'}).End())
                   .AddTrack(Track().End())
                   .Build();
  EXPECT_EQ(ReadInfo(bytes).fileInfo, "");
}

TEST(ReadSongInfo, FindsThePairWhereverItStandsInTheTrackData) {
  // The pair 255, 1 inside a system-exclusive event's data is taken as a
  // text too, as the bytes are searched, not the events walked.
  auto bytes =
      MidiBuilder()
          .AddTrack(Track().End())
          .AddTrack(
              Track().Sysex(0, {0xFF, 0x01, 0x04, '@', 'I', 'o', 'k'}).End())
          .AddTrack(Track().End())
          .Build();
  EXPECT_EQ(ReadInfo(bytes).fileInfo, "ok\r\n");
}

TEST(ReadSongInfo, FindsAPairInsideAShortTextToo) {
  // The search goes on from the length byte of a short text, so a pair
  // within its characters opens a text of its own.
  const Bytes inner{0xFF, 0x01, 0x04, '@', 'I', 'i', 'n'};
  // The outer text is 5 + 7 = 12 bytes long, well under 128, so its length takes one byte.
  Bytes outer = testing::ToBytes("@Iout");
  outer.insert(outer.end(), inner.begin(), inner.end());
  auto bytes = MidiBuilder()
                   .AddTrack(Track().End())
                   .AddTrack(Track().Meta(0, 0x01, outer).End())
                   .AddTrack(Track().End())
                   .Build();
  // Leaves out the two tag characters. The raw bytes of the inner event stay in the outer text
  // because they are within its length; "in" then follows as a second text.
  const std::string outerText(outer.begin() + 2, outer.end());
  EXPECT_EQ(ReadInfo(bytes).fileInfo, outerText + "\r\nin\r\n");
}

TEST(ReadSongInfo, GoesOnAfterATextWhoseLengthTookTwoBytes) {
  // A text of 128 bytes or more is taken whole: a pair within its
  // characters opens no text of its own.
  const Bytes inner{0xFF, 0x01, 0x04, '@', 'I', 'i', 'n'};
  // The text has 2 + 150 + 7 = 159 bytes, so its length is written as 0x81 0x1F (128 + 31). That
  // second length byte is what separates this case from the short text above.
  Bytes outer = testing::ToBytes("@I" + std::string(150, 'o'));
  outer.insert(outer.end(), inner.begin(), inner.end());
  auto bytes =
      MidiBuilder()
          .AddTrack(Track().End())
          .AddTrack(Track().Meta(0, 0x01, outer).Text(0, "@Inext").End())
          .AddTrack(Track().End())
          .Build();
  const std::string outerText(outer.begin() + 2, outer.end());
  EXPECT_EQ(ReadInfo(bytes).fileInfo, outerText + "\r\nnext\r\n");
}

TEST(ReadSongInfo, ReadsTextsUpTo127BytesWithTheirOneByteLength) {
  // Every length a single byte holds reads as before the length became a
  // variable-length quantity: the text whole, nothing more.
  for (std::size_t length = 2; length < 128; ++length) {
    std::string text = "@I" + std::string(length - 2, 'a');
    auto bytes = MidiBuilder()
                     .AddTrack(Track().End())
                     .AddTrack(Track().Text(0, text).Text(0, "@Inext").End())
                     .AddTrack(Track().End())
                     .Build();
    // Offset 37 is the length byte of the first text: 14 bytes of header chunk, 12 of track 0 (8
    // for tag and length, 4 for End of Track), 8 for the tag and length of track 1, then the delta
    // time, 0xFF and 0x01.
    ASSERT_EQ(bytes[14 + 12 + 8 + 3], length) << "one length byte";
    EXPECT_EQ(ReadInfo(bytes).fileInfo,
              std::string(length - 2, 'a') + "\r\nnext\r\n")
        << "length " << length;
  }
}

TEST(ReadSongInfo, ReadsATextOf128BytesOrMoreWhole) {
  // 128 is the first length that needs two bytes (0x81 0x00), and 20000 needs three, being above
  // 16383. "@Inext" shows that the search picks up at the right place afterwards.
  for (std::size_t length : {128u, 200u, 255u, 256u, 1000u, 20000u}) {
    std::string text = "@I" + std::string(length - 2, 'b');
    auto bytes = MidiBuilder()
                     .AddTrack(Track().End())
                     .AddTrack(Track().Text(0, text).Text(0, "@Inext").End())
                     .AddTrack(Track().End())
                     .Build();
    EXPECT_EQ(ReadInfo(bytes).fileInfo,
              std::string(length - 2, 'b') + "\r\nnext\r\n")
        << "length " << length;
  }
}

TEST(ReadSongInfo, EndsTheSearchAtAPairWithoutALength) {
  struct Case {
    const char *name;
    Bytes tail;
  };
  // Neither tail gives a usable length: the first has no length byte at all, and in the second
  // 0x81 announces another byte that is not there.
  const Case cases[] = {
      {"pair at the very end", {0xFF, 0x01}},
      {"length the data ends inside", {0xFF, 0x01, 0x81}},
  };
  for (const auto &c : cases) {
    // No End of Track is added, so the tail is the last thing in the chunk. The text found before
    // it must survive, and the reading must still go on to track 2.
    Bytes data = Track().Text(0, "@Ifirst").Data();
    data.insert(data.end(), c.tail.begin(), c.tail.end());
    auto bytes = MidiBuilder()
                     .AddTrack(Track().End())
                     .AddChunk("MTrk", data)
                     .AddTrack(Track().Text(0, "@Ttitle").End())
                     .Build();
    const auto read = ReadInfo(bytes);
    EXPECT_EQ(read.result.Code(), Outcome::kDone) << c.name;
    EXPECT_EQ(read.fileInfo, "first\r\n") << c.name;
    EXPECT_EQ(read.songInfo, "title\r\n") << c.name;
  }
}

TEST(ReadSongInfo, TakesTheCharactersThereAreOfATextTheDataEndsInside) {
  // The length byte says 0x20, or 32 characters, but five are left. Those five, "@Icut", are taken
  // and lose their tag as usual.
  Bytes data{0x00, 0xFF, 0x01, 0x20, '@', 'I', 'c', 'u', 't'};
  auto bytes = MidiBuilder()
                   .AddTrack(Track().End())
                   .AddChunk("MTrk", data)
                   .AddTrack(Track().End())
                   .Build();
  EXPECT_EQ(ReadInfo(bytes).fileInfo, "cut\r\n");
}

// Track 1 claims 100000 bytes. Its text is still collected, but the step to the next chunk lands
// past the end of the file, so track 2 is reported missing and songInfo is not assigned.
TEST(ReadSongInfo, ReadsTheTrackDataThereIsWhenALengthRunsPastTheEnd) {
  auto bytes = MidiBuilder()
                   .AddTrack(Track().End())
                   .AddTrack(Track().Text(0, "@Ishort").End())
                   .LastChunkLength(100000)
                   .Build();
  const auto read = ReadInfo(bytes);
  EXPECT_EQ(read.result.Code(), Outcome::kRefused);
  EXPECT_EQ(read.fileInfo, "short\r\n");
  EXPECT_EQ(read.songInfo, "untouched");
  ASSERT_EQ(read.messages.messages.size(), 1u);
  EXPECT_EQ(read.messages.messages[0].text,
            Message("Missing MIDI Track 2 in "));
}

// The four extra header bytes move track 0 from offset 14 to 18. A reader that assumed a header of
// fixed size would find 1, 2, 3, 4 where the tag should be.
TEST(ReadSongInfo, FollowsTheHeaderLengthToTrackZero) {
  auto bytes = MidiBuilder()
                   .HeaderExtra({1, 2, 3, 4})
                   .AddTrack(Track().End())
                   .AddTrack(Track().Text(0, "@Iinfo").End())
                   .AddTrack(Track().End())
                   .Build();
  EXPECT_EQ(ReadInfo(bytes).fileInfo, "info\r\n");
}

TEST(ReadSongInfo, RefusesAFileThatMissesAChunkWithTheMessageOfItsCheck) {
  KaraokeSong song;
  song.infoTexts = {"@Iinfo"};
  const Bytes good = KaraokeFile(song);
  Bytes riff = testing::ToBytes("RIFF");
  riff.insert(riff.end(), good.begin(), good.end());
  Bytes badTrack0 = good;
  // Offset 14 is the first byte after the standard header chunk, the 'M' of track 0's "MTrk".
  badTrack0[14] = 'X';
  struct Case {
    const char *name;
    Bytes bytes;
    const char *prefix;
    const char *fileInfo;
  };
  // The last column shows how far the reading came: "untouched" while track 1 had not been
  // reached, "info" and CR LF once it was read, and "" when it was read but held no tag. A header
  // cut inside its length field counts here as a missing header, while the song reader calls that
  // an unexpected end of file.
  const Case cases[] = {
      {"empty file", {}, "Missing MIDI Header Track in ", "untouched"},
      {"three bytes", testing::ToBytes("MTh"), "Missing MIDI Header Track in ",
       "untouched"},
      {"RIFF-wrapped", riff, "Missing MIDI Header Track in ", "untouched"},
      {"header length cut", Bytes(good.begin(), good.begin() + 6),
       "Missing MIDI Header Track in ", "untouched"},
      {"header only", Bytes(good.begin(), good.begin() + 14),
       "Missing MIDI Track 0 in ", "untouched"},
      {"track 0 tag wrong", badTrack0, "Missing MIDI Track 0 in ", "untouched"},
      {"header past the end",
       MidiBuilder().HeaderLength(1000).AddTrack(Track().End()).Build(),
       "Missing MIDI Track 0 in ", "untouched"},
      {"one track", MidiBuilder().AddTrack(Track().End()).Build(),
       "Missing MIDI Track 1 in ", "untouched"},
      {"two tracks",
       MidiBuilder()
           .AddTrack(Track().End())
           .AddTrack(Track().Text(0, "@Iinfo").End())
           .Build(),
       "Missing MIDI Track 2 in ", "info\r\n"},
      {"track 2 tag wrong",
       MidiBuilder()
           .AddTrack(Track().End())
           .AddTrack(Track().End())
           .AddChunk("MTrX", {})
           .Build(),
       "Missing MIDI Track 2 in ", ""},
  };
  for (const auto &c : cases) {
    const auto read = ReadInfo(c.bytes);
    EXPECT_EQ(read.result.Code(), Outcome::kRefused) << c.name;
    ASSERT_EQ(read.messages.messages.size(), 1u) << c.name;
    // Compares text, title and icon in one go, so a change to any of them fails the case.
    const RecordingMessageBox::Message expected{
        Message(c.prefix), "Cantalo Player 1.5", MessageIcon::Exclamation};
    EXPECT_EQ(read.messages.messages[0], expected) << c.name;
    EXPECT_EQ(read.result.Message(), expected.text) << c.name;
    EXPECT_EQ(read.fileInfo, c.fileInfo) << c.name;
    EXPECT_EQ(read.songInfo, "untouched") << c.name;
  }
}

TEST(ReadSongInfo, FailsWithoutAMessageOnAChunkLengthWithItsTopBitSet) {
  // Chunk 0 stands for the header and chunks 1 to 3 for tracks 0 to 2, so each of the four lengths
  // is spoiled in turn.
  for (int chunk = 0; chunk < 4; ++chunk) {
    MidiBuilder builder;
    if (chunk == 0) {
      builder.HeaderLength(0x80000006u);
    }
    for (int track = 1; track <= 3; ++track) {
      builder.AddTrack(Track().Text(0, "@I@T").End());
      // LastChunkLength changes the chunk added last, so it has to be called before the next track
      // is added.
      if (track == chunk) {
        builder.LastChunkLength(0xFFFFFFF0u);
      }
    }
    const auto read = ReadInfo(builder.Build());
    EXPECT_EQ(read.result.Code(), Outcome::kFailed) << "chunk " << chunk;
    EXPECT_TRUE(read.messages.messages.empty()) << "chunk " << chunk;
  }
}

// Both readers word an overflowing chunk length alike, naming the chunk.
TEST(ReadSongInfo, WordsAChunkLengthOverflowAsTheSongReaderDoes) {
  const char *chunks[] = {"the header", "track 0", "track 1", "track 2"};
  for (int chunk = 0; chunk < 4; ++chunk) {
    MidiBuilder builder;
    if (chunk == 0) {
      builder.HeaderLength(0x80000006u);
    }
    for (int track = 1; track <= 3; ++track) {
      builder.AddTrack(Track().Text(0, "@I@T").End());
      if (track == chunk) {
        // 0x80000000 is the smallest length that does not fit 31 bits.
        builder.LastChunkLength(0x80000000u);
      }
    }
    const Bytes bytes = builder.Build();
    const std::string expected = ChunkLengthOverflow(chunks[chunk]);
    EXPECT_EQ(ReadInfo(bytes).result.Message(), expected);
    SyllableArray syllables;
    std::int16_t division = 0;
    TempoMap tempoMap;
    RecordingMessageBox messages;
    EXPECT_EQ(
        ReadSongData(bytes, kPath, syllables, division, tempoMap, messages)
            .Message(),
        expected);
  }
  // The loop compares both readers with ChunkLengthOverflow itself, so the wording is pinned down
  // once here as a literal.
  EXPECT_EQ(ChunkLengthOverflow("track 1"),
            "The length of the chunk of track 1 does not fit 31 bits");
}

// Texts found inside texts can make many times the file; the collecting
// stops at 64 KiB and says so, so selecting such a file stays quick.
TEST(ReadSongInfo, StopsCollectingAt64KiBAndSaysSo) {
  // Every five bytes a short text opens, holding the tag and the next 24
  // texts: each pair of 127 bytes is taken, about 25 times the data.
  Bytes texts;
  // This makes 1,000,000 bytes. Taken without a limit, some 200,000 texts of 125 characters plus
  // CR LF would come to about 25 MB.
  for (int i = 0; i < 200000; ++i) {
    texts.insert(texts.end(), {0xFF, 0x01, 0x7F, '@', 'T'});
  }
  const Bytes bytes = MidiBuilder()
                          .AddTrack(Track().End())
                          .AddTrack(Track().End())
                          .AddTrack(Track().Raw(texts).End())
                          .Build();
  const InfoRead read = ReadInfo(bytes);
  EXPECT_TRUE(read.result.Ok());
  // Reaching the limit is not an error. The notice comes on top of the limit, so the size lies
  // between the limit alone and the limit plus the notice.
  EXPECT_LE(read.songInfo.size(), kMaxInfoTextBytes + kInfoCutNotice.size());
  EXPECT_GE(read.songInfo.size(), kMaxInfoTextBytes);
  EXPECT_TRUE(read.songInfo.ends_with(kInfoCutNotice));
  EXPECT_EQ(read.fileInfo, "");
}

TEST(ReadSongInfo, KeepsInformationUpTo64KiBWhole) {
  // 500 texts of 125 characters and CR LF: 63,500 bytes, under the cap.
  Track track;
  for (int i = 0; i < 500; ++i) {
    // With its tag the text is 127 bytes, the longest that one length byte can describe.
    track.Text(0, "@I" + std::string(125, static_cast<char>('a' + i % 26)));
  }
  const Bytes bytes = MidiBuilder()
                          .AddTrack(Track().End())
                          .AddTrack(track.End())
                          .AddTrack(Track().End())
                          .Build();
  const InfoRead read = ReadInfo(bytes);
  EXPECT_EQ(read.fileInfo.size(), 500u * 127u);
  EXPECT_EQ(read.fileInfo.find("cut here"), std::string::npos);
}

TEST(ReadSongInfo, GivesAMessageOrTheTextsForAFileCutAtAnyOffset) {
  KaraokeSong song;
  song.infoTexts = {"@IInfo"};
  song.titleTexts = {"@TTitle"};
  song.lyrics = {{0, "\\la"}, {10, "la"}};
  const Bytes whole = KaraokeFile(song);
  // The lengths in this file are all in range, so a cut can make a chunk go missing but cannot
  // cause a failure. Both other outcomes are allowed, and the number of messages has to match the
  // one given.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const auto read = ReadInfo(Bytes(
        whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    ASSERT_NE(read.result.Code(), Outcome::kFailed) << "size " << size;
    EXPECT_EQ(read.messages.messages.size(),
              read.result.Code() == Outcome::kRefused ? 1u : 0u)
        << "size " << size;
  }
}

TEST(UpperCasePath, UpperCasesAsciiAndLatinOneLettersAndKeepsOtherBytes) {
  struct Case {
    const char *path;
    const char *upper;
  };
  // Paths are handled as UTF-8. An accented Latin-1 letter such as C3 A9 becomes C3 89, while C3
  // BF has its capital outside Latin-1, at C5 B8. The division sign stays although it lies among
  // the letters, and the sharp s stays too. A C3 with no byte after it is kept as it is.
  const Case cases[] = {
      {"/home/ann/song.kar", "/HOME/ANN/SONG.KAR"},
      {"Caf\xC3\xA9 \xC3\xB1o\xC3\xB1o.kar",
       "CAF\xC3\x89 \xC3\x91O\xC3\x91O.KAR"},
      {"\xC3\xBF", "\xC5\xB8"},
      {"\xC3\xB7 \xC3\x9F", "\xC3\xB7 \xC3\x9F"}, // division sign, sharp s
      {"\xE4\xB8\xAD.kar", "\xE4\xB8\xAD.KAR"},
      {"\xFF\xC3", "\xFF\xC3"},
      {"", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(UpperCasePath(c.path), c.upper) << c.path;
  }
}

TEST(ReadSongInfoFromAFile, ReadsTheFileAtThePath) {
  TempDir dir;
  KaraokeSong song;
  song.infoTexts = {"@Iinfo"};
  song.titleTexts = {"@Ttitle"};
  const auto path = dir.Write("song.kar", KaraokeFile(song));
  std::string fileInfo;
  std::string songInfo;
  RecordingMessageBox messages;
  EXPECT_TRUE(ReadSongInfo(path, fileInfo, songInfo, messages).Ok());
  EXPECT_EQ(fileInfo, "info\r\n");
  EXPECT_EQ(songInfo, "title\r\n");
}

// The path in the message is compared with the one passed in, so it must not be upper-cased or
// shortened on the way.
TEST(ReadSongInfoFromAFile, ShowsTheFullPathAsTheUserGaveIt) {
  TempDir dir;
  const auto path = dir.Write("bad.kar", testing::ToBytes("RIFF...."));
  std::string fileInfo;
  std::string songInfo;
  RecordingMessageBox messages;
  EXPECT_EQ(ReadSongInfo(path, fileInfo, songInfo, messages).Code(),
            Outcome::kRefused);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            "Missing MIDI Header Track in " + path + kSuffix);
}

TEST(ReadSongInfoFromAFile, FailsWithoutAMessageWhenTheFileCannotBeRead) {
  TempDir dir;
  const auto big = dir.Path() / "big.kar";
  { std::ofstream(big, std::ios::binary) << "MThd"; }
  // The stream above is closed by the end of its block before the size is set. The file ends up
  // one byte over the limit, the smallest size that must fail.
  std::filesystem::resize_file(big, kMaxSongFileBytes + 1);
  std::vector<std::string> paths = {(dir.Path() / "missing.kar").string(),
                                    dir.Path().string(), big.string()};
  // Root can read a file without any permission bits, so this case would not fail under root and
  // is left out.
  if (geteuid() != 0) {
    const auto locked = dir.Write("locked.kar", testing::ToBytes("MThd"));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    paths.push_back(locked);
  }
  for (const auto &path : paths) {
    // A failure has to leave the outputs alone, unlike a refusal, which may come after track 1 was
    // stored.
    std::string fileInfo = "kept";
    std::string songInfo = "kept";
    RecordingMessageBox messages;
    const auto result = ReadSongInfo(path, fileInfo, songInfo, messages);
    EXPECT_EQ(result.Code(), Outcome::kFailed) << path;
    EXPECT_FALSE(result.Message().empty()) << path;
    EXPECT_TRUE(messages.messages.empty()) << path;
    EXPECT_EQ(fileInfo, "kept") << path;
    EXPECT_EQ(songInfo, "kept") << path;
  }
}

TEST(ReadSongInfoOnTheCorpus, GivesTheTextsOrAMessageForEveryFile) {
  CANTALO_REQUIRE_CORPUS();
  const auto files = testing::CorpusFiles();
  ASSERT_FALSE(files.empty());
  // Counts the files that gave a title, so that a reader finding nothing at all cannot pass on
  // empty strings.
  int withTitles = 0;
  for (const auto &file : files) {
    std::string fileInfo;
    std::string songInfo;
    RecordingMessageBox messages;
    const auto result =
        ReadSongInfo(file.string(), fileInfo, songInfo, messages);
    const auto name = file.filename().string();
    ASSERT_NE(result.Code(), Outcome::kFailed)
        << name << ": " << result.Message();
    if (result.Code() == Outcome::kRefused) {
      ASSERT_EQ(messages.messages.size(), 1u) << name;
      EXPECT_TRUE(messages.messages[0].text.ends_with(kSuffix)) << name;
    } else {
      EXPECT_TRUE(messages.messages.empty()) << name;
      for (const auto *info : {&fileInfo, &songInfo}) {
        // Each collected text is closed with CR LF, so information that is not empty has to end
        // with it.
        EXPECT_TRUE(info->empty() || info->ends_with("\r\n")) << name;
      }
      withTitles += songInfo.empty() ? 0 : 1;
    }
  }
  // Most files of the corpus carry title texts in track 2.
  EXPECT_GE(withTitles, 5);
}

} // namespace
} // namespace cantalo
