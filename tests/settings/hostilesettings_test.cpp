// Every key of "Options" and "Window" given texts a damaged or hostile
// settings file could hold: the readers report the failure once, give the
// field its default, the dialog still opens, and OK writes valid values.
#include "optionsdialogfixture.h"
#include "settings/windowplacement.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo::testing {
namespace {

struct BadText {
  char id;
  std::string text;
};

// The table of bad texts; each has a letter for the acceptance lists below.
const std::vector<BadText> &BadTexts() {
  static const std::vector<BadText> texts = {
      {'A', "12abc"},                            // letters in a number
      {'B', "abc"},                              // no number at all
      {'C', ""},                                 // an empty value
      {'D', "100000"},                           // out of range for most keys
      {'E', "-32769"},                           // below 16 bits
      {'F', "1e300"},                            // huge
      {'G', "0.0001"},                           // tiny
      {'H', "7"},                                // a placement of 7
      {'I', "0"},                                // a line count of 0
      {'J', "10"},                               // a line count of 10
      {'K', "32767"},                            // the 16-bit maximum
      {'L', std::string(10000, '9')},            // 10,000 characters
      {'M', std::string("a\x01\x1b[2J\x7f", 8)}, // control bytes
      {'N', "&H"},                               // "&H" and nothing
      {'O', "&HZZ"},                             // "&H" junk
      {'P', "&H123456789"},                      // nine hexadecimal digits
  };
  return texts;
}

// Which bad texts each key takes as a valid value (the others are refused):
// the ranges chosen in the settings table.
const std::map<std::string_view, std::string_view> kAccepted = {
    {settings::kFontName, "ABDEFGHIJKNOP"}, // 1-255 plain characters
    {settings::kFontSize, "HJ"},            // 1 to 512 points
    {settings::kFontBold, "DEFGHIJKL"},     // any number is a Boolean
    {settings::kFontItalic, "DEFGHIJKL"},
    {settings::kFontColor, "DGHIJK"}, // RGB or a system colour
    {settings::kBackColor, "DGHIJK"},
    {settings::kHighColor, "DGHIJK"},
    {settings::kBallColor, "DGHIJK"},
    {settings::kBall, "DEFGHIJKL"},
    {settings::kBitmap, "DEFGHIJKL"},
    {settings::kFileName, "ABCDEFGHIJKNOP"}, // at most 4096 plain bytes
    {settings::kPath, "ABDEFGHIJKNOP"},      // the same, not empty
    {settings::kNumLines, "H"},              // -1, 1 to 9
    {settings::kVertJust, "GI"},             // 0 to 2
    {settings::kWindowState, "GI"},          // 0 to 2
    {settings::kTop, "DEGHIJK"},             // within 288,000 twips
    {settings::kLeft, "DEGHIJK"},
    {settings::kHeight, "DHJK"}, // 1 to 288,000 twips
    {settings::kWidth, "DHJK"},
};

bool Accepted(std::string_view key, char id) {
  return kAccepted.at(key).find(id) != std::string_view::npos;
}

std::string Describe(std::string_view key, const BadText &bad) {
  return std::string(key) + " = text " + bad.id;
}

TEST_F(OptionsDialogTest, EveryOptionsKeyWithEveryBadTextOpensAndOkIsValid) {
  const DisplayOptions defaults = DefaultDisplayOptions(CurrentDirectoryText());
  for (std::string_view key : OptionsKeys()) {
    for (const BadText &bad : BadTexts()) {
      SCOPED_TRACE(Describe(key, bad));
      memory.values.clear();
      messages.messages.clear();
      StoreOption(key, bad.text);
      Open().show();
      Activate();
      const bool accepted = Accepted(key, bad.id);
      // A stored Path that is no folder here fails its step even when the
      // text is a valid one.
      const bool reported = !accepted || key == settings::kPath;
      ASSERT_EQ(messages.messages.size(), reported ? 1u : 0u);
      if (reported) {
        EXPECT_EQ(messages.messages[0].text, kErrorInForm2Load);
      }
      if (!accepted) {
        EXPECT_EQ(OptionText(key, Options()), OptionText(key, defaults));
      }
      Click("Command1(1)");
      EXPECT_FALSE(form->isVisible());
      // What OK wrote reads back without a failure.
      DisplayOptions reread;
      EXPECT_FALSE(ReadOptions(memory, OptionsKeys(), reread).Any());
      if (!accepted) {
        EXPECT_EQ(StoredOption(key), OptionText(key, defaults));
      }
    }
  }
}

TEST(HostileSettings, ThePlayersReadsGiveDefaultsForEveryBadText) {
  const DisplayOptions defaults = DefaultDisplayOptions();
  for (std::string_view key : OptionsKeys()) {
    if (key == settings::kPath) {
      continue; // the player does not read it
    }
    for (const BadText &bad : BadTexts()) {
      SCOPED_TRACE(Describe(key, bad));
      MemorySettingsBacking store;
      EXPECT_TRUE(
          store.SetValue(kAppName, settings::kOptions, key, bad.text).Ok());
      // A fresh record, as the player reads into.
      DisplayOptions options;
      const ReadFailures failures = ReadPlayerOptions(store, options);
      if (Accepted(key, bad.id)) {
        EXPECT_FALSE(failures.Any());
      } else {
        EXPECT_EQ(failures.keys, std::vector<std::string_view>{key});
        EXPECT_EQ(OptionText(key, options), OptionText(key, defaults));
      }
    }
  }
}

TEST(HostileSettings, TheWindowKeysGiveDefaultsForEveryBadText) {
  const TwipsSize screen{28800, 16200};
  const WindowPlacement defaults{0, 5100, 10312, 6000, 8175};
  for (const auto &row : WindowSection().rows) {
    for (const BadText &bad : BadTexts()) {
      SCOPED_TRACE(Describe(row.key, bad));
      MemorySettingsBacking store;
      EXPECT_TRUE(
          store.SetValue(kAppName, settings::kWindow, row.key, bad.text).Ok());
      WindowPlacement placement;
      const ReadFailures failures =
          ReadWindowPlacement(store, placement, screen);
      if (Accepted(row.key, bad.id)) {
        EXPECT_FALSE(failures.Any());
        continue;
      }
      EXPECT_EQ(failures.keys, std::vector<std::string_view>{row.key});
      EXPECT_EQ(row.write(placement), row.write(defaults));
      // Written back, the placement reads without a failure.
      MemorySettingsBacking written;
      ASSERT_TRUE(WriteWindowPlacement(written, placement).Ok());
      WindowPlacement reread;
      EXPECT_FALSE(ReadWindowPlacement(written, reread, screen).Any());
      EXPECT_EQ(reread, placement);
    }
  }
}

// The values at the edges of each range are taken; one step past them is
// not.
TEST(HostileSettings, TheRangesEndWhereTheDialogsEnd) {
  struct Case {
    std::string_view key;
    std::string text;
    bool taken;
  };
  const std::vector<Case> cases = {
      {settings::kFontSize, "1", true},
      {settings::kFontSize, "512", true},
      {settings::kFontSize, "0.9999", false},
      {settings::kFontSize, "512.0001", false},
      {settings::kFontSize, "9.75", true},
      {settings::kFontColor, "16777215", true},
      {settings::kFontColor, "16777216", false},
      {settings::kFontColor, "-1", false},
      {settings::kBackColor, "&H80000000", true},
      {settings::kBackColor, "&H80000018", true},
      {settings::kBackColor, "&H80000019", false},
      {settings::kNumLines, "-1", true},
      {settings::kNumLines, "1", true},
      {settings::kNumLines, "9", true},
      {settings::kNumLines, "-2", false},
      {settings::kVertJust, "2", true},
      {settings::kVertJust, "3", false},
      {settings::kVertJust, "-1", false},
      {settings::kFontName, std::string(255, 'x'), true},
      {settings::kFontName, std::string(256, 'x'), false},
      {settings::kFileName, "/" + std::string(4095, 'x'), true},
      {settings::kFileName, "/" + std::string(4096, 'x'), false},
      {settings::kFileName, "/tab\there", false},
      {settings::kPath, "/home/singer/Música", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text.substr(0, 20));
    MemorySettingsBacking store;
    EXPECT_TRUE(
        store.SetValue(kAppName, settings::kOptions, c.key, c.text).Ok());
    DisplayOptions options;
    EXPECT_EQ(ReadOption(store, c.key, options), c.taken);
  }
}

} // namespace
} // namespace cantalo::testing
