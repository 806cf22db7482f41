/*
 * Checks how the main window's state, size and position are read from section "Window", defaulted
 * and written back. Size has to be read before position, because a top or left that is not stored
 * is centred from the height and width. ReadWindowPlacement does it all in one call;
 * ReadWindowSize and ReadWindowPosition split it, so that a caller can pass the size the window
 * really took. Lengths are in twips, and the settings are kept in memory.
 */
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "settings/windowplacement.h"
#include "testkit/loggingsettingsbacking.h"
#include "testkit/memorysettingsbacking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::MemorySettingsBacking;
using ReadLog = testing::LoggingSettingsBacking;

// A 1920 x 1080 pixel screen at 15 twips per pixel.
constexpr TwipsSize kScreen{28800, 16200};

// Takes text rather than numbers, so that a test can also store something unreadable such as
// "tall".
void Store(MemorySettingsBacking &store, std::string_view key,
           std::string_view text) {
  EXPECT_TRUE(WriteSetting(store, kAppName, settings::kWindow, key, text).Ok());
}

TEST(WindowPlacement, FirstRunGivesANormalWindowCentredOnTheScreen) {
  MemorySettingsBacking store;
  WindowPlacement placement;
  // A setting that is not stored gives its default without counting as a failed read.
  EXPECT_FALSE(ReadWindowPlacement(store, placement, kScreen).Any());
  EXPECT_EQ(placement.windowState, 0);
  EXPECT_EQ(placement.height, 6000.0f);
  EXPECT_EQ(placement.width, 8175.0f);
  EXPECT_EQ(placement.top, 5100.0f);   // (16200 - 6000) / 2
  EXPECT_EQ(placement.left, 10312.0f); // (28800 - 8175) / 2, toward zero
}

TEST(WindowPlacement, ReadsInOrderStateHeightWidthTopLeft) {
  MemorySettingsBacking store;
  // Passes the reads on to the store and notes their keys in order.
  ReadLog log(store);
  WindowPlacement placement;
  ReadWindowPlacement(log, placement, kScreen);
  EXPECT_EQ(log.readKeys, (std::vector<std::string>{"WindowState", "Height",
                                                    "Width", "Top", "Left"}));
}

TEST(WindowPlacement, CentresOnTheRestoredSizeGiven) {
  MemorySettingsBacking store;
  Store(store, settings::kHeight, "9000");
  WindowPlacement placement;
  ReadWindowSize(store, placement);
  EXPECT_EQ(placement.height, 9000.0f);
  // The window came out 7000 twips high and 8000 wide, not as stored.
  ReadWindowPosition(store, placement, kScreen, TwipsSize{8000, 7000});
  // From the size passed in: (16200 - 7000) / 2 = 4600 and (28800 - 8000) / 2 = 10400. The stored
  // height of 9000 would have given 3600.
  EXPECT_EQ(placement.top, 4600.0f);
  EXPECT_EQ(placement.left, 10400.0f);
}

TEST(WindowPlacement, CentringRoundsHalvesToEvenThenHalvesTowardZero) {
  struct Case {
    double screen, window;
    std::int64_t expected;
  };
  // The difference is rounded first, then halved. 100.5 rounds to the even 100 and gives 50; 101.5
  // rounds to 102 and gives 51; 103 halves to 51.5, cut to 51. Below zero, -7 gives -3, and -7.5
  // rounds to -8 and gives -4.
  for (const Case &c : std::vector<Case>{{100.5, 0, 50},
                                         {101.5, 0, 51},
                                         {103, 0, 51},
                                         {1000, 1007, -3},
                                         {1000, 1007.5, -4},
                                         {16200, 6000, 5100}}) {
    EXPECT_EQ(CentredPosition(c.screen, c.window), c.expected)
        << c.screen << " - " << c.window;
  }
}

TEST(WindowPlacement, ReadsStoredTexts) {
  MemorySettingsBacking store;
  Store(store, settings::kWindowState, "2");
  Store(store, settings::kTop, "120");
  Store(store, settings::kLeft, "-45.5");
  Store(store, settings::kHeight, "7000");
  Store(store, settings::kWidth, "9000.25");
  WindowPlacement placement;
  EXPECT_FALSE(ReadWindowPlacement(store, placement, kScreen).Any());
  EXPECT_EQ(placement, (WindowPlacement{2, 120.0f, -45.5f, 7000.0f, 9000.25f}));
}

TEST(WindowPlacement, AFailedReadGivesTheDefaultAndIsReported) {
  MemorySettingsBacking store;
  Store(store, settings::kWindowState, "maximised");
  Store(store, settings::kHeight, "tall");
  // Starts from values that are not the defaults, so a field left alone by the reader would show.
  WindowPlacement placement{1, 1, 2, 3000, 4000};
  const ReadFailures failures = ReadWindowPlacement(store, placement, kScreen);
  // Only the stored but unreadable texts are reported, in reading order; the absent width, top and
  // left are not.
  EXPECT_EQ(failures.keys,
            (std::vector<std::string_view>{"WindowState", "Height"}));
  EXPECT_EQ(placement.windowState, 0);
  EXPECT_EQ(placement.height, 6000.0f);
  EXPECT_EQ(placement.width, 8175.0f);
  EXPECT_EQ(placement.top, 5100.0f); // centred on the default 6000
}

TEST(WindowPlacement, WritesStateTopLeftHeightWidthInShortestForm) {
  MemorySettingsBacking store;
  EXPECT_TRUE(WriteWindowPlacement(
                  store, WindowPlacement{0, 5100, 10312.5f, 6000, 8175})
                  .Ok());
  // Position is written before size, the reverse of the reading order.
  EXPECT_EQ(store.writes, (std::vector<std::string>{
                              "Window/WindowState", "Window/Top", "Window/Left",
                              "Window/Height", "Window/Width"}));
  const std::vector<std::pair<std::string_view, std::string>> texts = {
      {settings::kWindowState, "0"},
      {settings::kTop, "5100"},
      {settings::kLeft, "10312.5"},
      {settings::kHeight, "6000"},
      {settings::kWidth, "8175"}};
  for (const auto &[key, text] : texts) {
    EXPECT_EQ(store.Value(kAppName, settings::kWindow, key), text) << key;
  }
}

} // namespace
} // namespace cantalo
