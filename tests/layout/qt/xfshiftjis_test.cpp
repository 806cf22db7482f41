// An XF song's Shift_JIS lyrics, title and artist, read by the readers and
// decoded by the decoder the surface and labels use.
#include "platform/qt/textdecoder.h"
#include "song/songinforeader.h"
#include "song/songreader.h"

#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

namespace cantalo {
namespace {

// Both readers get these same options, so the lyrics and the title are read under one encoding.
constexpr SongReadOptions kShiftJis{.otherFormats = true,
                                    .textEncoding = TextEncoding::ShiftJis};

TEST(XFKaraoke, ShiftJisLyricsTitleAndArtistShowAsJapanese) {
  const testing::Bytes file = testing::XfKaraokeFile();
  const TextDecoder decoder(TextEncoding::ShiftJis);
  SyllableArray syllables;
  std::int16_t division = 0;
  TempoMap tempoMap;
  testing::RecordingMessageBox messages;
  ASSERT_TRUE(ReadSongData(file, "/songs/xf.mid", syllables, division, tempoMap,
                           messages, kShiftJis)
                  .Ok());
  QString lyrics;
  // The loop leaves out the sentinels at index 0 and Upper(). Each syllable is decoded alone and
  // the decoder carries nothing over, so the reader must not split a two-byte character between
  // syllables.
  for (int i = 1; i < syllables.Upper(); ++i) {
    lyrics += decoder.Decode(syllables[i].text);
  }
  EXPECT_EQ(lyrics, QString::fromUtf8("カラオ ケ／abcd"));
  std::string fileInfo;
  std::string songInfo;
  ASSERT_TRUE(ReadSongInfoData(file, "/songs/xf.mid", fileInfo, songInfo,
                               messages, kShiftJis)
                  .Ok());
  // The reader returns the title and the artist as bytes in the song's encoding, each ended by a
  // carriage return and line feed.
  EXPECT_EQ(decoder.Decode(songInfo), QString::fromUtf8("歌\r\n太郎\r\n"));
}

} // namespace
} // namespace cantalo
