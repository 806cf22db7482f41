#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace cantalo {

// The system's rounding of measures to integers: to the nearest, halves to
// the even neighbour (2.5 gives 2, 3.5 gives 4), whatever the floating-point
// rounding mode is.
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

// RoundHalfEven into the integer type `Int`. A value beyond its range is held
// at the nearest bound rather than wrapped; NaN gives 0.
template <typename Int> Int RoundToInt(double value) {
  constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double kHigh = static_cast<double>(std::numeric_limits<Int>::max());
  if (std::isnan(value)) {
    return 0;
  }
  const double rounded = RoundHalfEven(value);
  if (rounded < kLow) {
    return std::numeric_limits<Int>::min();
  }
  if (rounded > kHigh) {
    return std::numeric_limits<Int>::max();
  }
  return static_cast<Int>(rounded);
}

inline std::int16_t RoundToInt16(double value) {
  return RoundToInt<std::int16_t>(value);
}

inline std::int32_t RoundToInt32(double value) {
  return RoundToInt<std::int32_t>(value);
}

} // namespace cantalo
