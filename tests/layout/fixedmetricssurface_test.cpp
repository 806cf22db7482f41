/*
 * Holds the fixed-metrics surface to the same text widths and heights as the fake recording
 * surface when both get the same metrics.
 */
#include "layout/fixedmetricssurface.h"

#include "platform/fake/recordingsurface.h"

#include <gtest/gtest.h>

namespace cantalo {
namespace {

TEST(FixedMetricsSurface, MeasuresAsTheRecordingSurfaceDoes) {
  FixedMetrics metrics(6, 17);
  metrics.SetCharWidth('W', 11);
  const FixedMetricsSurface surface(640, 480, metrics);
  testing::RecordingSurface recording(640, 480, 6, 17);
  recording.SetCharWidth('W', 11);
  for (const char *text : {"", "     ", "Wow ", "a\rb\r", "\r"}) {
    EXPECT_DOUBLE_EQ(surface.TextWidth(text), recording.TextWidth(text))
        << text;
    EXPECT_DOUBLE_EQ(surface.TextHeight(text), recording.TextHeight(text))
        << text;
  }
  // W is 11 and the other three characters 6 each, so 29; the CR at the end opens a third line, so
  // 3 times 17.
  EXPECT_DOUBLE_EQ(surface.TextWidth("Wow "), 29);
  EXPECT_DOUBLE_EQ(surface.TextHeight("a\rb\r"), 51);
  EXPECT_DOUBLE_EQ(surface.ScaleWidth(), 640);
  EXPECT_DOUBLE_EQ(surface.ScaleHeight(), 480);
}

} // namespace
} // namespace cantalo
