/*
 * Checks that a missing key gives the caller's default, with the number -1 coming back as text,
 * and that a written text then wins over that default.
 */
#include "settings/settingsstore.h"
#include "testkit/memorysettingsbacking.h"

#include <gtest/gtest.h>

namespace cantalo {
namespace {

TEST(SettingsStore, ReadsTheDefaultUntilTheKeyIsWritten) {
  testing::MemorySettingsBacking store;
  EXPECT_EQ(ReadSetting(store, kAppName, "Options", "FontName", "System"),
            "System");
  EXPECT_EQ(ReadSetting(store, kAppName, "Options", "NumLines", -1), "-1");
  EXPECT_TRUE(
      WriteSetting(store, kAppName, "Options", "FontName", "Arial").Ok());
  EXPECT_EQ(ReadSetting(store, kAppName, "Options", "FontName", "System"),
            "Arial");
}

} // namespace
} // namespace cantalo
