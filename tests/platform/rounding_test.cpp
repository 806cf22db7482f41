/*
 * Checks rounding of halves to the even neighbour, and conversion to 16 and 32 bits that stops at
 * the type's bounds.
 */
#include "platform/rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace cantalo {
namespace {

TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
  // 2.5 goes down to 2 and 3.5 up to 4.
  const std::pair<double, double> cases[] = {
      {2.5, 2}, {3.5, 4}, {0.5, 0},   {-0.5, 0},  {-2.5, -2}, {-3.5, -4},
      {2.4, 2}, {2.6, 3}, {-2.6, -3}, {-2.4, -2}, {7, 7},     {163.75, 164}};
  for (const auto &[value, rounded] : cases) {
    EXPECT_DOUBLE_EQ(RoundHalfEven(value), rounded) << value;
  }
}

TEST(RoundToInt, HoldsValuesAtTheBoundsOfTheType) {
  // Rounding comes before the bound: 32767.5 rounds to 32768, which is then held at 32767.
  EXPECT_EQ(RoundToInt16(32766.5), 32766);
  EXPECT_EQ(RoundToInt16(32767.5), 32767);
  EXPECT_EQ(RoundToInt16(1e9), 32767);
  EXPECT_EQ(RoundToInt16(-1e9), -32768);
  EXPECT_EQ(RoundToInt16(std::numeric_limits<double>::infinity()), 32767);
  EXPECT_EQ(RoundToInt16(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(RoundToInt32(-2.5), -2);
  EXPECT_EQ(RoundToInt32(1e12), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(RoundToInt32(-1e12), std::numeric_limits<std::int32_t>::min());
}

} // namespace
} // namespace cantalo
