/*
 * Holds the tables of the options and window sections to their key counts, their default texts and
 * the records those texts convert into. The tests walk the rows themselves, so a new row is
 * covered by the conversion check at once but needs its section's count raised.
 */
#include "settings/optionssettings.h"
#include "settings/settingskeys.h"
#include "settings/windowplacement.h"
#include "testkit/memorysettingsbacking.h"

#include "nodefaultoptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace cantalo {
namespace {

template <typename Record>
void ExpectUniqueKeys(const settings::SettingsSection<Record> &section) {
  std::set<std::string_view> keys;
  for (const auto &row : section.rows) {
    // insert reports false in second when the key is already in the set; EXPECT goes on, so one
    // run names each duplicate.
    EXPECT_TRUE(keys.insert(row.key).second) << section.name << "/" << row.key;
  }
}

TEST(SettingsTable, EachSectionHasEachKeyOnce) {
  EXPECT_EQ(OptionsSection().name, "Options");
  EXPECT_EQ(OptionsSection().rows.size(), 14u);
  ExpectUniqueKeys(OptionsSection());
  EXPECT_EQ(WindowSection().name, "Window");
  EXPECT_EQ(WindowSection().rows.size(), 5u);
  ExpectUniqueKeys(WindowSection());
}

TEST(SettingsTable, EveryOptionsDefaultConverts) {
  for (const auto &row : OptionsSection().rows) {
    DisplayOptions options;
    EXPECT_TRUE(row.read(settings::DefaultTextOf(row), options)) << row.key;
  }
}

TEST(SettingsTable, ResetSetsEveryFieldButTheStartupDirectory) {
  // Reset leaves the startup directory alone, so the /songs expected below has to come from this
  // starting record.
  DisplayOptions options = testing::NoDefaultOptions();
  ResetOptions(options);
  EXPECT_EQ(options, DefaultDisplayOptions("/songs"));
}

TEST(SettingsTable, AKeyOutsideTheSectionIsNotReadAndLeavesTheRecord) {
  EXPECT_EQ(OptionsSection().Find("NoSuchKey"), nullptr);
  testing::MemorySettingsBacking store;
  DisplayOptions options;
  EXPECT_FALSE(ReadOption(store, "NoSuchKey", options));
  EXPECT_EQ(options, DisplayOptions{});
  EXPECT_EQ(OptionText("NoSuchKey", options), "");
  EXPECT_EQ(DefaultText("NoSuchKey"), "");
}

TEST(SettingsTable, TheDefaultTextsAreThoseOfAFirstRun) {
  // The texts are owned strings because the path's default is the current directory, worked out
  // when the test runs.
  const std::pair<std::string_view, std::string> cases[] = {
      {settings::kFontName, "System"},
      {settings::kFontSize, "8"},
      {settings::kFontBold, "False"},
      {settings::kBackColor, "&H8000000F"},
      {settings::kHighColor, "65535"},
      {settings::kBall, "True"},
      {settings::kFileName, ""},
      {settings::kPath, CurrentDirectoryText()},
      {settings::kNumLines, "-1"},
      {settings::kVertJust, "0"},
  };
  for (const auto &[key, text] : cases) {
    EXPECT_EQ(DefaultText(key), text) << key;
  }
}

} // namespace
} // namespace cantalo
