/*
 * Checks how display options travel between the texts in a settings store and a DisplayOptions
 * record, in both directions. The read tests fill a store through Store, read it through ReadAll
 * or one of the narrower readers, and mostly compare the whole record, so a field changed by
 * mistake shows up too. The write tests look at the texts the store ends up with and at its log of
 * writes. Each store is local to its test, so nothing carries over from one test to the next.
 */
#include "settings/optionssettings.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "testkit/memorysettingsbacking.h"

#include "nodefaultoptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::MemorySettingsBacking;

// Unlike the dialog fixture's StoreOption, this doesn't clear store.writes afterwards, so a test
// that compares the write log should start from a store not filled through here.
void Store(MemorySettingsBacking &store, std::string_view key,
           std::string_view text) {
  EXPECT_TRUE(
      WriteSetting(store, kAppName, settings::kOptions, key, text).Ok());
}

// Uses the key list that includes the start path, which ReadPlayerOptions leaves out. The record
// is filled in place, and the result tells which keys had a text that could not be used.
ReadFailures ReadAll(const SettingsBacking &store, DisplayOptions &options) {
  return ReadOptions(store, OptionsKeys(), options);
}

TEST(OptionsSettings, FirstRunReadsEveryDefault) {
  MemorySettingsBacking store;
  DisplayOptions options;
  const ReadFailures failures = ReadAll(store, options);
  // A key that isn't stored is no failure; it quietly gives the default.
  EXPECT_FALSE(failures.Any());
  EXPECT_EQ(options, DefaultDisplayOptions(CurrentDirectoryText()));
  // The values are spelled out as well, because the comparison above would still hold if the
  // defaults themselves changed.
  EXPECT_EQ(options.font.name, "System");
  EXPECT_EQ(options.font.size, Decimal4::FromWhole(8));
  EXPECT_FALSE(options.font.bold);
  EXPECT_FALSE(options.font.italic);
  EXPECT_EQ(options.fontColor, kBlack);
  EXPECT_EQ(options.backColor, kButtonFace);
  EXPECT_EQ(options.highlightColor, kYellow);
  EXPECT_EQ(options.ballColor, kBlack);
  EXPECT_TRUE(options.showBall);
  EXPECT_FALSE(options.useBitmap);
  EXPECT_EQ(options.bitmapFile, "");
  EXPECT_EQ(options.numLines, kAutoLines);
  EXPECT_EQ(options.vertJust, 0);
  EXPECT_FALSE(options.startPath.empty());
  // Reading must not store the defaults it hands out.
  EXPECT_TRUE(store.writes.empty());
}

TEST(OptionsSettings, ThePlayerReadsEverythingButThePath) {
  MemorySettingsBacking store;
  // Both keys are stored, but only NumLines may arrive. If the path were read too, startPath would
  // become "/songs" and differ from the expected record, which is built without a path.
  Store(store, settings::kPath, "/songs");
  Store(store, settings::kNumLines, "4");
  DisplayOptions options;
  EXPECT_FALSE(ReadPlayerOptions(store, options).Any());
  DisplayOptions expected = DefaultDisplayOptions();
  expected.numLines = 4;
  EXPECT_EQ(options, expected);
}

TEST(OptionsSettings, ReadsStoredTexts) {
  MemorySettingsBacking store;
  Store(store, settings::kFontName, "DejaVu Sans");
  Store(store, settings::kFontSize, "9.75");
  // Truth values come in several forms: "tRuE" in any case and the number -1 both read as true,
  // and "0" further down reads as false.
  Store(store, settings::kFontBold, "tRuE");
  Store(store, settings::kFontItalic, "-1");
  Store(store, settings::kFontColor, "255");
  // Colours may be signed decimals or hexadecimal after &H. As a signed 32-bit number, -2147483633
  // has the bits 0x8000000F; 16711680 is 255 * 65536, so 0xFF0000.
  Store(store, settings::kBackColor, "-2147483633");
  Store(store, settings::kHighColor, "&HFF00");
  Store(store, settings::kBallColor, "16711680");
  Store(store, settings::kBall, "0");
  Store(store, settings::kBitmap, "True");
  Store(store, settings::kFileName, "/pictures/stage.bmp");
  Store(store, settings::kPath, "/songs");
  Store(store, settings::kNumLines, "4");
  Store(store, settings::kVertJust, "2");
  DisplayOptions options;
  EXPECT_FALSE(ReadAll(store, options).Any());
  // Decimal4 counts ten-thousandths, so "9.75" becomes 97500.
  EXPECT_EQ(options.font,
            (SongFont{"DejaVu Sans", Decimal4{97500}, true, true}));
  EXPECT_EQ(options.fontColor, 255);
  EXPECT_EQ(options.backColor, kButtonFace);
  EXPECT_EQ(options.highlightColor, 0xFF00);
  EXPECT_EQ(options.ballColor, 0xFF0000);
  EXPECT_FALSE(options.showBall);
  EXPECT_TRUE(options.useBitmap);
  EXPECT_EQ(options.bitmapFile, "/pictures/stage.bmp");
  EXPECT_EQ(options.startPath, "/songs");
  EXPECT_EQ(options.numLines, 4);
  EXPECT_EQ(options.vertJust, 2);
}

TEST(OptionsSettings,
     AFailedConversionGivesItsFieldTheDefaultAndReadingGoesOn) {
  struct Case {
    std::string_view key;
    std::string text;
  };
  // Not every text here is malformed: 40000 lines and the colour 4294967295 are proper whole
  // numbers that are refused for their size. The empty text fails as well, so it isn't treated
  // like a key that is absent.
  const std::vector<Case> cases = {
      {settings::kFontSize, "big"},   {settings::kFontBold, "yes"},
      {settings::kFontItalic, ""},    {settings::kFontColor, "black"},
      {settings::kBackColor, "&HZZ"}, {settings::kHighColor, "4294967295"},
      {settings::kBallColor, "1,5"},  {settings::kBall, "on"},
      {settings::kBitmap, "2 3"},     {settings::kNumLines, "40000"},
      {settings::kVertJust, "Top"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
    MemorySettingsBacking store;
    Store(store, c.key, c.text);
    // A stored path keeps the expected record independent of the directory the tests run in.
    Store(store, settings::kPath, "/songs");
    const DisplayOptions before = testing::NoDefaultOptions();
    DisplayOptions options = before;
    const ReadFailures failures = ReadAll(store, options);
    // Exactly one key is reported, so a bad text neither ends the read nor counts against the
    // other keys.
    EXPECT_EQ(failures.keys, std::vector<std::string_view>{c.key});
    // The failed field took its default, as every other one did (none was
    // stored).
    const DisplayOptions expected = DefaultDisplayOptions("/songs");
    EXPECT_EQ(options, expected);
  }
}

TEST(OptionsSettings, ABadFontColorLeavesANewRecordsBlack) {
  MemorySettingsBacking store;
  Store(store, settings::kFontColor, "not a number");
  DisplayOptions options;
  const ReadFailures failures = ReadAll(store, options);
  EXPECT_EQ(failures.keys, std::vector<std::string_view>{settings::kFontColor});
  EXPECT_EQ(options.fontColor, kBlack);
}

TEST(OptionsSettings, AVertJustOutsideItsMeaningFailsAndGivesTop) {
  MemorySettingsBacking store;
  Store(store, settings::kVertJust, "5");
  DisplayOptions options;
  // Starting from 2 shows that the failed read puts the default 0 in place and doesn't just leave
  // the old value. The text "5" is a number, but not a justification the option knows.
  options.vertJust = 2;
  EXPECT_TRUE(
      ReadOptions(store, std::array{settings::kVertJust}, options).Any());
  EXPECT_EQ(options.vertJust, 0);
}

TEST(OptionsSettings, WritesTheFourteenKeysInOrderAndTextForm) {
  MemorySettingsBacking store;
  DisplayOptions options = DefaultDisplayOptions("/songs");
  options.font.size = Decimal4{97500};
  options.font.bold = true;
  options.numLines = 4;
  options.vertJust = 1;
  // The file name is set while useBitmap stays false; the two are written independently, so the
  // name is kept even when no bitmap is shown.
  options.bitmapFile = "/pictures/stage.bmp";
  EXPECT_TRUE(WriteOptions(store, options).Ok());
  const std::vector<std::string> order = {
      "Options/FontName",   "Options/FontSize",  "Options/FontBold",
      "Options/FontItalic", "Options/FontColor", "Options/BackColor",
      "Options/HighColor",  "Options/BallColor", "Options/Ball",
      "Options/Bitmap",     "Options/FileName",  "Options/Path",
      "Options/NumLines",   "Options/VertJust"};
  // Comparing the whole log catches a missing, repeated or extra write as well as a wrong order.
  EXPECT_EQ(store.writes, order);
  const std::vector<std::pair<std::string_view, std::string>> texts = {
      {settings::kFontName, "System"},
      {settings::kFontSize, "9.75"},
      {settings::kFontBold, "True"},
      {settings::kFontItalic, "False"},
      {settings::kFontColor, "0"},
      {settings::kBackColor, "-2147483633"},
      {settings::kHighColor, "65535"},
      {settings::kBallColor, "0"},
      {settings::kBall, "True"},
      {settings::kBitmap, "False"},
      {settings::kFileName, "/pictures/stage.bmp"},
      {settings::kPath, "/songs"},
      {settings::kNumLines, "4"},
      {settings::kVertJust, "1"},
  };
  for (const auto &[key, text] : texts) {
    EXPECT_EQ(store.Value(kAppName, settings::kOptions, key), text) << key;
  }
}

// A whole size is written without decimals, and the automatic line count goes out as a plain
// number, not a word.
TEST(OptionsSettings, WritesEightPointsAsEightAndAutoAsMinusOne) {
  MemorySettingsBacking store;
  EXPECT_TRUE(WriteOptions(store, DefaultDisplayOptions("/songs")).Ok());
  EXPECT_EQ(store.Value(kAppName, settings::kOptions, settings::kFontSize),
            "8");
  EXPECT_EQ(store.Value(kAppName, settings::kOptions, settings::kNumLines),
            "-1");
}

TEST(OptionsSettings, TheWrittenButtonFaceReadsAsTheDefault) {
  MemorySettingsBacking written;
  EXPECT_TRUE(WriteOptions(written, DefaultDisplayOptions("/songs")).Ok());
  DisplayOptions fromDefault;
  DisplayOptions fromWritten;
  // An empty store takes the path through the default, the other one through the written text;
  // both must end at the same colour, negative sign included.
  ReadOption(MemorySettingsBacking{}, settings::kBackColor, fromDefault);
  ReadOption(written, settings::kBackColor, fromWritten);
  EXPECT_EQ(fromDefault.backColor, kButtonFace);
  EXPECT_EQ(fromWritten.backColor, fromDefault.backColor);
}

TEST(OptionsSettings, StartPathDefaultsToTheCurrentDirectory) {
  MemorySettingsBacking store;
  // The same call gives the current directory while no path is stored, and the stored path
  // afterwards.
  EXPECT_EQ(ReadStartPath(store), CurrentDirectoryText());
  Store(store, settings::kPath, "/songs");
  EXPECT_EQ(ReadStartPath(store), "/songs");
}

TEST(OptionsSettings, ToSurfaceFontCopiesAllFourValues) {
  // Bold and italic differ so that swapping them would be noticed. The size turns from
  // ten-thousandths into a double: 97500 / 10000 = 9.75.
  const SurfaceFont font =
      ToSurfaceFont(SongFont{"DejaVu Serif", Decimal4{97500}, true, false});
  EXPECT_EQ(font.name, "DejaVu Serif");
  EXPECT_DOUBLE_EQ(font.size, 9.75);
  EXPECT_TRUE(font.bold);
  EXPECT_FALSE(font.italic);
}

} // namespace
} // namespace cantalo
