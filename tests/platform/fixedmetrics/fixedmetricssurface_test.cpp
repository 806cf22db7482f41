#include "platform/fixedmetrics/fixedmetricssurface.h"

#include <gtest/gtest.h>

#include <string>

namespace cantalo {
namespace {

// Characters 6 pixels wide, "W" 11, lines 17 high: every answer below is
// counted by hand from those numbers.
FixedMetricsSurface SixBySeventeen() {
  FixedMetrics metrics(6, 17);
  metrics.SetCharWidth('W', 11);
  return FixedMetricsSurface(640, 480, metrics);
}

TEST(FixedMetricsSurface, MeasuresEachByteAndEachLine) {
  const FixedMetricsSurface surface = SixBySeventeen();
  struct Case {
    std::string text;
    double width;
    double height;
  };
  const Case cases[] = {
      {"", 0, 17},        // no byte, one line
      {"     ", 30, 17},  // five spaces of 6
      {"Wow ", 29, 17},   // 11 + 6 + 6 + 6
      {"a\rb\r", 24, 51}, // four bytes of 6; two CRs make three lines
      {"\r", 6, 34},      // the CR is a byte of 6 too
      {"WWW", 33, 17},    // three of 11
  };
  for (const Case &c : cases) {
    EXPECT_DOUBLE_EQ(surface.TextWidth(c.text), c.width) << c.text;
    EXPECT_DOUBLE_EQ(surface.TextHeight(c.text), c.height) << c.text;
  }
  EXPECT_DOUBLE_EQ(surface.ScaleWidth(), 640);
  EXPECT_DOUBLE_EQ(surface.ScaleHeight(), 480);
}

TEST(FixedMetricsSurface, PrintMovesThePrintPositionAsARealSurfaceDoes) {
  FixedMetricsSurface surface = SixBySeventeen();
  surface.SetCurrentX(10);
  surface.SetCurrentY(5);
  surface.Print("ab");
  EXPECT_DOUBLE_EQ(surface.CurrentX(), 22); // 10 + 2 * 6
  EXPECT_DOUBLE_EQ(surface.CurrentY(), 5);
  surface.Print("W\rcde");
  EXPECT_DOUBLE_EQ(surface.CurrentX(), 18); // "cde" from the left edge
  EXPECT_DOUBLE_EQ(surface.CurrentY(), 22); // one line of 17 down
  surface.Cls();
  EXPECT_DOUBLE_EQ(surface.CurrentX(), 0);
  EXPECT_DOUBLE_EQ(surface.CurrentY(), 0);
}

TEST(FixedMetricsSurface, ScalesAt96DotsAnInch) {
  const FixedMetricsSurface surface = SixBySeventeen();
  // 1440 twips and 2540 HIMETRIC are an inch, 96 pixels.
  EXPECT_DOUBLE_EQ(surface.ScaleX(1440, ScaleUnit::Twips, ScaleUnit::Pixels),
                   96);
  EXPECT_DOUBLE_EQ(surface.ScaleY(2540, ScaleUnit::Himetric, ScaleUnit::Pixels),
                   96);
  EXPECT_DOUBLE_EQ(surface.ScaleX(96, ScaleUnit::Pixels, ScaleUnit::Twips),
                   1440);
  EXPECT_DOUBLE_EQ(surface.ScaleX(1440, ScaleUnit::Twips, ScaleUnit::Himetric),
                   2540);
}

} // namespace
} // namespace cantalo
