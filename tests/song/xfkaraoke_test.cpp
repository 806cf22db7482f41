// XF karaoke songs: lyrics from the "XFKM" chunk with XF's marks, the title
// and artist of the "XFIH" chunk, the melody that the Guide Track names.
#include "song/xfkaraoke.h"

#include "song/melodychannel.h"
#include "song/songchannels.h"
#include "song/songinforeader.h"
#include "song/songreader.h"

#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <vector>

namespace cantalo {
namespace {

using testing::Bytes;
using testing::RecordingMessageBox;
using testing::XfKaraokeFile;

// The songs are built in memory and handed over as bytes; this path just goes along as an
// argument.
constexpr const char *kPath = "/songs/xf.mid";
// otherFormats has to be on for an XF song to be read at all. The encoding decides which bytes
// count as marks, so it changes the expected text and not just its display.
constexpr SongReadOptions kXfInShiftJis{.otherFormats = true,
                                        .textEncoding = TextEncoding::ShiftJis};

// One syllable as the reader should deliver it. The text is compared byte for byte in the song's
// own encoding, and the tick is counted from the start of the song.
struct Expected {
  std::string text;
  std::int16_t kind;
  std::int32_t tick;
};

// Reads the song and compares its syllables one by one. A failed ASSERT leaves this helper but not
// the calling test, so the tests make this call their last step.
void ExpectLyrics(const Bytes &file, SongReadOptions options,
                  const std::vector<Expected> &want) {
  SyllableArray syllables;
  std::int16_t division = 0;
  TempoMap tempoMap;
  RecordingMessageBox messages;
  const Outcome result = ReadSongData(file, kPath, syllables, division,
                                      tempoMap, messages, options);
  ASSERT_TRUE(result.Ok()) << result.Message();
  // A successful read must also be a silent one.
  EXPECT_TRUE(messages.messages.empty());
  // The array has an entry before and one after the sung syllables. Seven expected syllables give
  // an Upper() of 8, and the loop compares 1 to 7. Stopping here on a mismatch keeps the loop from
  // indexing past the end.
  ASSERT_EQ(syllables.Upper(), static_cast<int>(want.size()) + 1);
  for (std::size_t i = 0; i < want.size(); ++i) {
    const Syllable &got = syllables[static_cast<int>(i) + 1];
    // The number shown on failure is the index in the array, one higher than the position in the
    // expected list.
    EXPECT_EQ(got.text, want[i].text) << "syllable " << i + 1;
    EXPECT_EQ(got.kind, want[i].kind) << "syllable " << i + 1;
    EXPECT_EQ(got.tick, want[i].tick) << "syllable " << i + 1;
  }
}

TEST(XFKaraoke, ReadsTheLyricsOfTheKaraokeMessagesWithTheirMarks) {
  // The track's own Lyric event gives way to the karaoke messages; a
  // Shift_JIS character whose second byte is "^" stays whole.
  ExpectLyrics(XfKaraokeFile(), kXfInShiftJis,
               {{"\x83\x4A", ParagraphStart, 0},
                {"\x83\x89", Joined, 48},
                {"\x83\x49 ", Joined, 96},
                {"\x83\x50", Joined, 144},
                {"\x81\x5E", LineStart, 192},
                {"ab", Joined, 240},
                {"cd", LineStart, 240}});
}

TEST(XFKaraoke, MarksInsideADoubleByteCharacterCountOnlyInTheirOwnSet) {
  // Read as Windows-1252, the second byte of the Shift_JIS "／" is a mark.
  ExpectLyrics(XfKaraokeFile(), {.otherFormats = true},
               {{"\x83\x4A", ParagraphStart, 0},
                {"\x83\x89", Joined, 48},
                {"\x83\x49 ", Joined, 96},
                {"\x83\x50", Joined, 144},
                {"\x81 ", LineStart, 192},
                {"ab", Joined, 240},
                {"cd", LineStart, 240}});
}

// The times given to Lyric are steps from the previous event, so 0, 10 and 10 become ticks 0, 10
// and 20. The "<" disappears from "one" and makes the next syllable a ParagraphStart, "^" becomes
// a space, and "/" makes "four" a LineStart.
TEST(XFKaraoke, ANewPageMarkAfterTextStartsAParagraphThere) {
  const Bytes file = testing::MidiBuilder()
                         .Format(0)
                         .AddTrack(testing::Track().End())
                         .AddChunk("XFKM", testing::Track()
                                               .Lyric(0, "one<")
                                               .Lyric(10, "two^three")
                                               .Lyric(10, "/four")
                                               .End()
                                               .Data())
                         .Build();
  ExpectLyrics(file, {.otherFormats = true},
               {{"one", ParagraphStart, 0},
                {"two three", ParagraphStart, 10},
                {"four", LineStart, 20}});
}

TEST(XFKaraoke, IsRefusedAsBeforeWithoutOtherFormats) {
  SyllableArray syllables;
  std::int16_t division = 0;
  TempoMap tempoMap;
  RecordingMessageBox messages;
  // Without the options argument the defaults apply, and they refuse the same song that the first
  // test reads.
  EXPECT_EQ(ReadSongData(XfKaraokeFile(), kPath, syllables, division, tempoMap,
                         messages)
                .Code(),
            Outcome::kRefused);
}

TEST(XFKaraoke, GivesTheSongTitleAndArtistAsTheSongInformation) {
  std::string fileInfo;
  std::string songInfo;
  RecordingMessageBox messages;
  ASSERT_TRUE(ReadSongInfoData(XfKaraokeFile(), kPath, fileInfo, songInfo,
                               messages, kXfInShiftJis)
                  .Ok());
  EXPECT_TRUE(messages.messages.empty());
  // The title first (the player's caption), then the artist.
  EXPECT_EQ(songInfo, "\x89\xCC\r\n\x91\xBE\x98\x59\r\n");
  // No encoding is passed here, yet the same bytes come back: title and artist stay in the song's
  // encoding.
  const XfSong xf = ReadXfSong(XfKaraokeFile());
  EXPECT_TRUE(xf.isXf);
  EXPECT_EQ(xf.title, "\x89\xCC");
  EXPECT_EQ(xf.artist, "\x91\xBE\x98\x59");
}

// The performer is the eleventh field between colons, counting "XFhd" as the first.
TEST(XFKaraoke, TakesTheTrackNameAndTheHeaderPerformerWithoutALanguageText) {
  const Bytes file =
      testing::MidiBuilder()
          .Format(0)
          .AddTrack(testing::Track().TrackName(0, "Song Name").End())
          .AddChunk("XFIH",
                    testing::Track()
                        .Text(0, "XFhd:1999:US:Pops:4/4:Piano:Male:A:B:C:"
                                 "The Band:D:E")
                        .End()
                        .Data())
          .Build();
  const XfSong xf = ReadXfSong(file);
  EXPECT_EQ(xf.title, "Song Name");
  EXPECT_EQ(xf.artist, "The Band");
  EXPECT_EQ(XfSongInfo(xf), "Song Name\r\nThe Band\r\n");
  // A track name alone does not make a song XF.
  EXPECT_FALSE(
      ReadXfSong(testing::MidiBuilder()
                     .AddTrack(testing::Track().TrackName(0, "x").End())
                     .Build())
          .isXf);
}

TEST(XFKaraoke, TheGuideTrackNamesTheMelodyChannel) {
  const SongChannels channels = ReadSongChannels(XfKaraokeFile());
  // Stops the test before an empty optional is dereferenced below.
  ASSERT_TRUE(channels.guideChannel.has_value());
  EXPECT_EQ(*channels.guideChannel, 2);
  // Channel 1 would match the syllables as well; the guide decides.
  SyllableArray syllables;
  // Sentinels frame the single syllable, which therefore sits at index 1. It starts at 48 and the
  // closing sentinel stands at 528, 480 ticks later.
  syllables.Append({kSentinelText, Joined, 0});
  syllables.Append({"a", ParagraphStart, 48});
  syllables.Append({kSentinelText, Joined, 528});
  EXPECT_EQ(FindMelodyChannel(channels, syllables, 480), 2);
  // A guide that names a silent channel is passed over.
  SongChannels silent = channels;
  // Nothing but the guide differs from the call above, so the change from 2 to 0 is due to it
  // alone.
  silent.guideChannel = 7;
  EXPECT_EQ(FindMelodyChannel(silent, syllables, 480), 0);
}

} // namespace
} // namespace cantalo
