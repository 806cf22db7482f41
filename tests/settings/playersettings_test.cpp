/*
 * Checks the player's section of the settings: its table of keys and default texts, reading each
 * value from its text, and writing the section out and back. Expected results are whole
 * PlayerSettings records, so a key that changes a neighbouring field fails the test too.
 */
#include "settings/playersettings.h"

#include "settings/settingskeys.h"
#include "testkit/memorysettingsbacking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::MemorySettingsBacking;

TEST(PlayerSettings, AreASectionWhoseDefaultsAreTheProgramAsBefore) {
  EXPECT_EQ(PlayerSection().name, "Player");
  const std::vector<std::pair<std::string_view, std::string_view>> rows = {
      {"KeepPlaying", "False"},
      {"SingersScreen", ""},
      {"CountIn", "Auto"},
      {"HighlightStyle", "Box"},
      {"PitchLine", "False"}};
  // This has to stop the test on a mismatch, since the loop below indexes both lists by the same i
  // and would run past the shorter one.
  ASSERT_EQ(PlayerSection().rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(PlayerSection().rows[i].key, rows[i].first);
    EXPECT_EQ(PlayerSection().rows[i].defaultText, rows[i].second);
  }
  MemorySettingsBacking store;
  // Every field starts away from its default, so equality with a new record afterwards proves that
  // the read replaced all of them.
  PlayerSettings player{true, "HDMI-1", CountInChoice::On, HighlightStyle::Wipe,
                        true};
  EXPECT_FALSE(ReadPlayerSettings(store, player).Any());
  EXPECT_EQ(player, PlayerSettings{});
  EXPECT_TRUE(store.writes.empty());
  // The count-in runs by default only with the singers' screen.
  EXPECT_FALSE(CountInRuns(player, false));
  EXPECT_TRUE(CountInRuns(player, true));
}

TEST(PlayerSettings, ReadEachValueAndKeepTheDefaultOfABadOne) {
  struct Case {
    const char *key;
    const char *text;
    bool ok;
    PlayerSettings expected;
  };
  // Builds an expected record from the defaults plus one change, so a row names just the field its
  // text should affect.
  const auto with = [](auto change) {
    PlayerSettings player;
    change(player);
    return player;
  };
  // CountIn takes True and False besides its default Auto, and case doesn't matter, as "false" and
  // "wipe" show. A screen name with a control character is refused. The \x01 escape ends there
  // only because the next letter, n, is not a hexadecimal digit.
  const Case cases[] = {
      {"KeepPlaying", "True", true,
       with([](PlayerSettings &p) { p.keepPlaying = true; })},
      {"KeepPlaying", "often", false, PlayerSettings{}},
      {"SingersScreen", "HDMI-1", true,
       with([](PlayerSettings &p) { p.singersScreen = "HDMI-1"; })},
      {"SingersScreen", "bad\x01name", false, PlayerSettings{}},
      {"CountIn", "True", true,
       with([](PlayerSettings &p) { p.countIn = CountInChoice::On; })},
      {"CountIn", "false", true,
       with([](PlayerSettings &p) { p.countIn = CountInChoice::Off; })},
      {"CountIn", "sometimes", false, PlayerSettings{}},
      {"HighlightStyle", "Sung", true, with([](PlayerSettings &p) {
         p.highlightStyle = HighlightStyle::Sung;
       })},
      {"HighlightStyle", "wipe", true, with([](PlayerSettings &p) {
         p.highlightStyle = HighlightStyle::Wipe;
       })},
      {"HighlightStyle", "Glow", false, PlayerSettings{}},
      {"PitchLine", "True", true,
       with([](PlayerSettings &p) { p.pitchLine = true; })},
      {"PitchLine", "shown", false, PlayerSettings{}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.text);
    MemorySettingsBacking store;
    // The raw text goes straight into the store, as WritePlayerSettings takes a record and
    // couldn't be given the bad texts.
    EXPECT_TRUE(
        store.SetValue(kAppName, settings::kPlayer, c.key, c.text).Ok());
    PlayerSettings player;
    const ReadFailures failures = ReadPlayerSettings(store, player);
    EXPECT_EQ(failures.Any(), !c.ok);
    EXPECT_EQ(player, c.expected);
  }
}

TEST(PlayerSettings, WriteEveryKeyAndReadThemBack) {
  MemorySettingsBacking store;
  // No field has its default value, so a key left out in either direction would come back as the
  // default and break the final comparison.
  const PlayerSettings player{true, "DP-2", CountInChoice::Off,
                              HighlightStyle::Sung, true};
  EXPECT_TRUE(WritePlayerSettings(store, player).Ok());
  EXPECT_EQ(store.writes,
            (std::vector<std::string>{
                "Player/KeepPlaying", "Player/SingersScreen", "Player/CountIn",
                "Player/HighlightStyle", "Player/PitchLine"}));
  PlayerSettings back;
  EXPECT_FALSE(ReadPlayerSettings(store, back).Any());
  EXPECT_EQ(back, player);
}

} // namespace
} // namespace cantalo
