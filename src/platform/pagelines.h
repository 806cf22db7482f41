#pragma once

#include <cstdint>

// The page settings a stored option and the page layout share: how many
// lines a page holds (`numLines`) and where a custom-sized page stands
// (`vertJust`). Constants only, so the settings include them without
// linking the layout.
namespace cantalo {

// `numLines` for Auto: as many lines as the surface's height allows.
inline constexpr std::int16_t kAutoLines = -1;
inline constexpr std::int16_t kMaxPageLines = 9;

// `vertJust`: where a custom-sized page stands.
inline constexpr std::int16_t kJustTop = 0;
inline constexpr std::int16_t kJustCenter = 1;
inline constexpr std::int16_t kJustBottom = 2;

} // namespace cantalo
