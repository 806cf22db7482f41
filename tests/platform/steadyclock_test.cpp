/*
 * Checks that clock readings are 32-bit milliseconds that wrap and are not zero, first on fixed
 * inputs, then on two live readings, then on the fake clock that a test sets by hand.
 */
#include "platform/steadyclock.h"
#include "testkit/fakeclock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace cantalo {
namespace {

TEST(SteadyClock, KeepsTheLow32BitsAndNeverReadsZero) {
  struct Case {
    std::int64_t ms;
    std::int32_t reading;
  };
  // A multiple of 2^32 leaves low bits of 0, which become 1, so 0 ms and 1 ms read alike; 2^31
  // sets just the sign bit, giving the minimum.
  const Case cases[] = {
      {5, 5},
      {0, 1},
      {std::int64_t{1} << 32, 1},
      {(std::int64_t{1} << 32) + 7, 7},
      {std::int64_t{1} << 31, std::numeric_limits<std::int32_t>::min()},
      {(std::int64_t{1} << 32) - 1, -1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(SteadyClock::FromMilliseconds(c.ms), c.reading) << c.ms;
  }
}

TEST(SteadyClock, ReadsForwardAndNotZero) {
  SteadyClock clock;
  const std::int32_t first = clock.timeGetTime();
  const std::int32_t second = clock.timeGetTime();
  EXPECT_NE(first, 0);
  EXPECT_NE(second, 0);
  // Wrapping differences stay small and not negative.
  EXPECT_GE(static_cast<std::int32_t>(static_cast<std::uint32_t>(second) -
                                      static_cast<std::uint32_t>(first)),
            0);
}

TEST(FakeClock, ReadsWhatTheTestSetsAndWraps) {
  testing::FakeClock clock;
  EXPECT_EQ(clock.timeGetTime(), 1);
  clock.Set(1000);
  clock.Advance(25);
  EXPECT_EQ(clock.timeGetTime(), 1025);
  clock.Set(std::numeric_limits<std::int32_t>::max());
  clock.Advance(2);
  // One step past the maximum is the minimum, the second step adds 1.
  EXPECT_EQ(clock.timeGetTime(), std::numeric_limits<std::int32_t>::min() + 1);
}

} // namespace
} // namespace cantalo
