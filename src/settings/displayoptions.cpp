/*
 * Turns floating-point sizes into exact ten-thousandths, and a song font into the surface's form.
 */
#include "settings/displayoptions.h"

#include <cmath>
#include <limits>

namespace cantalo {

Decimal4 Decimal4::FromDouble(double value) {
  // nearbyint rounds halves to even in the default rounding mode.
  const double scaled = std::nearbyint(value * static_cast<double>(kScale));
  constexpr double kLimit = 9.2e18;
  // NaN fails both comparisons below and would come out as the maximum, so it becomes zero first.
  if (std::isnan(scaled)) {
    return Decimal4{};
  }
  // Converting a double beyond int64 is undefined; infinities saturate here too.
  if (!(scaled > -kLimit && scaled < kLimit)) {
    return Decimal4{scaled < 0 ? std::numeric_limits<std::int64_t>::min()
                               : std::numeric_limits<std::int64_t>::max()};
  }
  return Decimal4{static_cast<std::int64_t>(scaled)};
}

SurfaceFont ToSurfaceFont(const SongFont &font) {
  return SurfaceFont{font.name, font.size.ToDouble(), font.bold, font.italic};
}

} // namespace cantalo
