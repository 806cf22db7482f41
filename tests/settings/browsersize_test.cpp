/*
 * Checks how the browser's size is read from and written to a settings store held in memory. Each
 * test has its own store, fills it with raw texts through Store or with a record through
 * WriteBrowserSize, and then compares the resulting size, the list of failed keys or the recorded
 * writes.
 */
#include "settings/browsersize.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "testkit/memorysettingsbacking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Section "Browser": the song browser's size as the user left it.
namespace cantalo {
namespace {

void Store(testing::MemorySettingsBacking &store, std::string_view key,
           std::string_view text) {
  EXPECT_TRUE(store.SetValue(kAppName, settings::kBrowser, key, text).Ok());
}

TEST(BrowserSize, IsOneSectionOfTwoRowsWhoseDefaultsAreTheDesignSize) {
  EXPECT_EQ(BrowserSection().name, "Browser");
  ASSERT_EQ(BrowserSection().rows.size(), 2u);
  EXPECT_EQ(BrowserSection().rows[0].key, "Width");
  EXPECT_EQ(BrowserSection().rows[1].key, "Height");
  testing::MemorySettingsBacking store;
  // The size starts away from the defaults, so the comparisons below show that reading an empty
  // store replaces both fields.
  BrowserSize size{1, 2};
  EXPECT_FALSE(ReadBrowserSize(store, size).Any());
  EXPECT_EQ(size, (BrowserSize{8055, 5535}));
  EXPECT_EQ(size, BrowserSize{});
}

TEST(BrowserSize, ReadsTheStoredSizeAndKeepsAFieldWhoseTextIsNoNumber) {
  struct Case {
    const char *width, *height;
    BrowserSize read;
    std::vector<std::string_view> failed;
  };
  // A bad text costs only its own field: with "wide" and "7500" the width is 8055, the height
  // still becomes 7500, and only "Width" is listed.
  const Case cases[] = {
      {"12000", "7500", {12000, 7500}, {}},
      {"wide", "7500", {8055, 7500}, {"Width"}},
      {"12000", "", {12000, 5535}, {"Height"}},
  };
  for (const Case &c : cases) {
    testing::MemorySettingsBacking store;
    Store(store, settings::kBrowserWidth, c.width);
    Store(store, settings::kBrowserHeight, c.height);
    BrowserSize size;
    const ReadFailures failures = ReadBrowserSize(store, size);
    EXPECT_EQ(size, c.read) << c.width << " " << c.height;
    EXPECT_EQ(failures.keys, c.failed) << c.width << " " << c.height;
  }
}

TEST(BrowserSize, WritesWidthThenHeightToItsOwnSection) {
  testing::MemorySettingsBacking store;
  ASSERT_TRUE(WriteBrowserSize(store, BrowserSize{12000, 7500}).Ok());
  EXPECT_EQ(store.writes,
            (std::vector<std::string>{"Browser/Width", "Browser/Height"}));
  EXPECT_EQ(store.Value(kAppName, "Browser", "Width"), "12000");
  EXPECT_EQ(store.Value(kAppName, "Browser", "Height"), "7500");
  // The same key name in another section must stay unset.
  EXPECT_EQ(store.Value(kAppName, "Options", "Width"), std::nullopt);
}

} // namespace
} // namespace cantalo
