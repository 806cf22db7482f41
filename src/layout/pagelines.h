#pragma once

#include <cstdint>

namespace cantalo {

// `numLines` for Auto: as many lines as the surface's height allows. Shared by
// the page layout and the display options that carry it.
inline constexpr std::int16_t kAutoLines = -1;
inline constexpr std::int16_t kMaxPageLines = 9;

// `vertJust`: where a custom-sized page stands.
inline constexpr std::int16_t kJustTop = 0;
inline constexpr std::int16_t kJustCenter = 1;
inline constexpr std::int16_t kJustBottom = 2;

} // namespace cantalo
