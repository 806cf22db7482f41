#include "platform/fluidsynth/tempotimeline.h"

#include <gtest/gtest.h>

namespace cantalo {
namespace {

TEST(TempoTimeline, TurnsTicksIntoTimeAndBackThroughEachChange) {
  // Division 100: 5 ms a tick at the default tempo, 2 ms from tick 200, and
  // of two changes at tick 300 the last (10 ms a tick) holds.
  const TempoTimeline timeline(
      {{200, 200000}, {300, 400000}, {300, 1000000}}, 100);
  struct Case {
    double tick;
    double ms;
  };
  const Case cases[] = {{0, 0},      {100, 500},  {200, 1000}, {250, 1100},
                        {300, 1200}, {310, 1300}, {400, 2200}};
  for (const Case &c : cases) {
    EXPECT_DOUBLE_EQ(timeline.MsAt(c.tick), c.ms) << c.tick;
    EXPECT_DOUBLE_EQ(timeline.TickAt(c.ms), c.tick) << c.ms;
  }
  EXPECT_DOUBLE_EQ(timeline.MsAt(-10), 0);
  EXPECT_DOUBLE_EQ(timeline.TickAt(-10), 0);
  EXPECT_DOUBLE_EQ(TempoTimeline().TickAt(100), 0);
}

} // namespace
} // namespace cantalo
