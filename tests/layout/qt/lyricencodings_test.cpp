// Songs in other code pages, built here, read, shown on the real surface and
// label in their encoding, and wrapped without cutting a character.
#include "encoding/textdetection.h"
#include "layout/wraplines.h"
#include "platform/qt/qtlabel.h"
#include "platform/qt/qtsurface.h"
#include "platform/qt/textdecoder.h"
#include "song/songreader.h"

#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::MidiBuilder;
using testing::Track;

// One lyric line of words, each word a syllable followed by a space.
struct EncodedSong {
  const char *name;
  TextEncoding encoding;
  std::vector<std::string> words; // in the song's encoding
  std::vector<QString> shown;     // the same words as characters
};

// Cyrillic has one byte per character and Japanese two, so the pair covers both ways a byte offset
// can relate to a character. Each entry keeps `words` and `shown` the same length, because the
// tests index both with one counter.
std::vector<EncodedSong> Songs() {
  return {
      // Калинка, калинка моя
      {"Cyrillic (Windows-1251)",
       TextEncoding::Windows1251,
       {"\xCA\xE0\xEB\xE8\xED\xEA\xE0,", "\xEA\xE0\xEB\xE8\xED\xEA\xE0",
        "\xEC\xEE\xFF"},
       {QString::fromUtf8("Калинка,"), QString::fromUtf8("калинка"),
        QString::fromUtf8("моя")}},
      // さくら さくら やよいの そらは
      {"Japanese (Shift-JIS)",
       TextEncoding::ShiftJis,
       {"\x82\xB3\x82\xAD\x82\xE7", "\x82\xB3\x82\xAD\x82\xE7",
        "\x82\xE2\x82\xE6\x82\xA2\x82\xCC", "\x82\xBB\x82\xE7\x82\xCD"},
       {QString::fromUtf8("さくら"), QString::fromUtf8("さくら"),
        QString::fromUtf8("やよいの"), QString::fromUtf8("そらは")}},
  };
}

// The song as a karaoke file: the words as syllables of one line, twice.
SyllableArray ReadBuiltSong(const EncodedSong &song) {
  // One track collects both verses, so the lyrics run on as a single stream of text events.
  Track lyrics;
  for (int verse = 0; verse < 2; ++verse) {
    for (std::size_t i = 0; i < song.words.size(); ++i) {
      // The slash goes on the first word of each verse and starts a new line there, which is why
      // two verses later give two source lines.
      const std::string marker = i == 0 ? "/" : "";
      lyrics.Text(120, marker + song.words[i] + " ");
    }
  }
  const auto bytes = MidiBuilder()
                         .AddTrack(Track().Tempo(0, 500000).End())
                         .AddTrack(Track().Text(0, "@IBuilt").End())
                         .AddTrack(lyrics.End())
                         .Build();
  SyllableArray syllables;
  std::int16_t division = 0;
  TempoMap tempoMap;
  testing::RecordingMessageBox messages;
  const Outcome result = ReadSongData(bytes, "/songs/built.kar", syllables,
                                      division, tempoMap, messages);
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value. After a failed read the callers still run, and their own ASSERT on the syllable or
  // line count stops them.
  EXPECT_TRUE(result.Ok()) << result.Message();
  return syllables;
}

QString WordsWithSpaces(const std::vector<QString> &words) {
  QString text;
  for (const QString &word : words) {
    text += word + u' ';
  }
  return text;
}

TEST(LyricEncodings, ShowEachSyllableDecodedOnTheSurface) {
  for (const EncodedSong &song : Songs()) {
    const SyllableArray syllables = ReadBuiltSong(song);
    // Index 0 and index Upper() hold sentinels and the words lie between. Three Cyrillic words
    // sung twice fill 1 to 6, so Upper() is 7; four Japanese words give 9.
    ASSERT_EQ(syllables.Upper(), 2 * static_cast<int>(song.words.size()) + 1);
    QtSurface surface;
    surface.resize(400, 200);
    surface.SetFont({"DejaVu Sans", 14, false, false});
    surface.SetTextDecoder(TextDecoder(song.encoding));
    ASSERT_EQ(surface.Decoder().Encoding(), song.encoding) << song.name;
    // The metrics are made for the surface's own image, so they use its resolution. Metrics for
    // another device could differ and break the exact comparison of widths.
    const QFontMetricsF metrics(surface.DrawingFont(), &surface.Image());
    for (std::size_t i = 0; i < song.words.size(); ++i) {
      // The +1 steps over the opening sentinel. The loop covers the first verse; the second
      // repeats the same bytes.
      const std::string &text = syllables[static_cast<int>(i) + 1].text;
      const QString expected = song.shown[i] + u' ';
      EXPECT_EQ(surface.Decoder().Decode(text), expected) << song.name;
      EXPECT_DOUBLE_EQ(surface.TextWidth(text),
                       metrics.horizontalAdvance(expected))
          << song.name;
    }
    // Printing advances by the decoded width.
    surface.Print(syllables[1].text);
    // Nothing was printed on this surface before, so the position must equal the width of the
    // first word with its space.
    EXPECT_DOUBLE_EQ(surface.CurrentX(),
                     metrics.horizontalAdvance(song.shown[0] + u' '));
    // The default decoder shows the same bytes as Windows-1252, as before.
    QtSurface plain;
    // Guards the checks above: if the default decoder gave the same text, they would pass without
    // the song's encoding being used.
    EXPECT_NE(plain.Decoder().Decode(syllables[1].text), song.shown[0] + u' ');
  }
}

TEST(LyricEncodings, ShowTheInterimLabelDecoded) {
  for (const EncodedSong &song : Songs()) {
    QtLabel label;
    label.resize(2000, 100);
    label.SetTextDecoder(TextDecoder(song.encoding));
    // The carriage return separates the caption's two lines. The words are joined as raw bytes and
    // without trailing spaces, so each shown line must equal its word exactly.
    label.SetCaption(song.words[0] + "\r" + song.words[1]);
    EXPECT_EQ(label.ShownLines(), (QStringList{song.shown[0], song.shown[1]}))
        << song.name;
  }
}

TEST(LyricEncodings, WrapAtSpacesWithoutCuttingACharacter) {
  for (const EncodedSong &song : Songs()) {
    SyllableArray syllables = ReadBuiltSong(song);
    LyricLineArray sourceLines;
    BuildSourceLines(syllables, sourceLines);
    // One source line for each verse, which is the count the wrapped result is measured against
    // below.
    ASSERT_EQ(sourceLines.Count(), 2) << song.name;
    QtSurface surface;
    surface.SetFont({"DejaVu Sans", 14, false, false});
    surface.SetTextDecoder(TextDecoder(song.encoding));
    // Room for about two words besides the two indents.
    const double indent = IndentWidth(surface);
    surface.resize(
        static_cast<int>(2 * indent + 2.2 * surface.TextWidth(song.words[2])),
        200);
    LyricLineArray displayLines;
    std::int16_t lineIndex = 0;
    WrapLines(surface, syllables, sourceLines, displayLines, lineIndex, 1);
    // With two display lines or fewer nothing was split, and the checks that follow would prove
    // nothing about cutting.
    EXPECT_GT(displayLines.Count(), 2) << song.name << ": nothing wrapped";
    QString shown;
    for (const LyricLine &line : displayLines) {
      const QString decoded = surface.Decoder().Decode(line.text);
      // A break between the bytes of \x82\xB3 would leave \x82 alone at the end of a line, a lead
      // byte with nothing to lead. The comparison of the whole text below also catches bytes that
      // still decode, but to other characters.
      EXPECT_FALSE(decoded.contains(QChar::ReplacementCharacter))
          << song.name << ": a line cut inside a character";
      // Trimming drops the indent and any space left at the break, then one space is put back so
      // that words from neighbouring lines don't run together.
      shown += decoded.trimmed() + u' ';
    }
    EXPECT_EQ(shown.simplified(),
              (WordsWithSpaces(song.shown) + WordsWithSpaces(song.shown))
                  .simplified())
        << song.name;
  }
}

// TextDecoder by itself turns Automatic into Windows-1252, so SongTextEncoding has to settle the
// encoding from the syllables first. Here the text is three two-byte UTF-8 characters and a space,
// between the two sentinels.
TEST(LyricEncodings, AutomaticShowsAUtf8SongAsUtf8) {
  SyllableArray syllables;
  syllables.Append(Syllable{std::string(kSentinelText), Joined, 0});
  syllables.Append({"\xD0\x9F\xD1\x80\xD0\xB8 ", ParagraphStart, 0}); // При
  syllables.Append(Syllable{std::string(kSentinelText), Joined, 480});
  const TextDecoder decoder(
      SongTextEncoding(TextEncoding::Automatic, syllables));
  EXPECT_EQ(decoder.Decode(syllables[1].text), QString::fromUtf8("При "));
}

TEST(TextDecoder, ReadsAutomaticAndTheDefaultAsWindows1252) {
  EXPECT_EQ(TextDecoder().Encoding(), TextEncoding::Windows1252);
  EXPECT_EQ(TextDecoder(TextEncoding::Automatic).Encoding(),
            TextEncoding::Windows1252);
  // \x80 is the byte that tells the code pages apart: it is the euro sign in Windows-1252 but a
  // control character in Latin-1, while \xE9 is the same letter in both.
  EXPECT_EQ(TextDecoder().Decode("caf\xE9 \x80"), QString::fromUtf8("café €"));
}

TEST(TextDecoder, HasAConverterForEveryEncodingOnThisSystem) {
  for (const TextEncodingName &entry : kTextEncodingNames) {
    if (entry.encoding == TextEncoding::Automatic) {
      // Automatic is a request, not a code page: its decoder reports Windows-1252, so the
      // comparison below would fail for it.
      continue;
    }
    EXPECT_EQ(TextDecoder(entry.encoding).Encoding(), entry.encoding)
        << entry.name;
  }
}

TEST(TextDecoder, DecodesEachPieceOnItsOwn) {
  // A text cut inside a UTF-8 character does not carry over to the next.
  const TextDecoder decoder(TextEncoding::Utf8);
  // \xD0 opens a two-byte character that never comes, so it decodes to U+FFFD, written here as its
  // UTF-8 bytes EF BF BD. Had the decoder kept the byte, the next call would not give a plain "b".
  EXPECT_EQ(decoder.Decode("a\xD0"), QString::fromUtf8("a\xEF\xBF\xBD"));
  EXPECT_EQ(decoder.Decode("b"), QStringLiteral("b"));
  const TextDecoder sjis(TextEncoding::ShiftJis);
  EXPECT_EQ(sjis.Decode("\x82\xA0"), QString::fromUtf8("あ"));
  EXPECT_EQ(sjis.Decode("\x82\xA0"), QString::fromUtf8("あ"));
}

} // namespace
} // namespace cantalo
