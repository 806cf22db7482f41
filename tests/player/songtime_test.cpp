#include "player/songtime.h"

#include <gtest/gtest.h>

#include <vector>

namespace cantalo {
namespace {

// Division 100; 500,000 us a quarter until tick 200, then 250,000 us from
// tick 200 on (an entry at tick 0 sets the first tempo).
TempoMap TwoTempos() {
  TempoMap map;
  map.Append({500000, 0});
  map.Append({250000, 200});
  return map;
}

TEST(SongTime, FollowsTheTempoChangesBothWays) {
  struct Case {
    std::int64_t tick;
    std::int64_t microseconds;
  };
  const TempoMap map = TwoTempos();
  for (const Case c : std::vector<Case>{{0, 0},
                                        {100, 500000},
                                        {200, 1000000},
                                        {300, 1250000},
                                        {1000, 3000000}}) {
    EXPECT_EQ(MicrosecondsAtTick(map, 100, c.tick), c.microseconds) << c.tick;
    EXPECT_EQ(TickAtMicroseconds(map, 100, c.microseconds), c.tick)
        << c.microseconds;
  }
  // Between ticks, rounded down; before the start, the start.
  EXPECT_EQ(TickAtMicroseconds(map, 100, 1260000), 304);
  EXPECT_EQ(TickAtMicroseconds(map, 100, -5), 0);
  EXPECT_EQ(MicrosecondsAtTick(map, 100, -5), 0);
}

TEST(SongTime, ASongWithoutTempoChangesGoesAt120Beats) {
  const TempoMap none;
  EXPECT_EQ(MicrosecondsAtTick(none, 96, 96), 500000);
  EXPECT_EQ(TickAtMicroseconds(none, 96, 1000000), 192);
}

} // namespace
} // namespace cantalo
