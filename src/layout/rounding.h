#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace cantalo {

// Rounds to the nearest integer, halves to the even neighbour (2.5 gives 2,
// 3.5 gives 4), whatever the floating-point rounding mode is.
inline double RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction < 0.5) {
    return below;
  }
  if (fraction > 0.5) {
    return below + 1;
  }
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// RoundHalfEven into a 16-bit integer. A value beyond the 16-bit range is held
// at the nearest bound rather than wrapped.
inline std::int16_t RoundToInt16(double value) {
  constexpr double kLow = std::numeric_limits<std::int16_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int16_t>::max();
  if (std::isnan(value)) {
    return 0;
  }
  const double rounded = RoundHalfEven(value);
  if (rounded < kLow) {
    return std::numeric_limits<std::int16_t>::min();
  }
  if (rounded > kHigh) {
    return std::numeric_limits<std::int16_t>::max();
  }
  return static_cast<std::int16_t>(rounded);
}

// RoundHalfEven into a 32-bit integer, held at the bounds likewise.
inline std::int32_t RoundToInt32(double value) {
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  if (std::isnan(value)) {
    return 0;
  }
  const double rounded = RoundHalfEven(value);
  if (rounded < kLow) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (rounded > kHigh) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(rounded);
}

} // namespace cantalo
