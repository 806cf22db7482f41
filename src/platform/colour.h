#pragma once

#include <cstdint>

namespace cantalo {

// A 32-bit colour: 0x00BBGGRR (red in the low byte), or, with the top bit set,
// a system colour named by its low byte.
using Colour = std::int32_t;

// The system's button-face colour, 0x8000000F.
inline constexpr Colour kButtonFace = static_cast<Colour>(0x8000000Fu);
inline constexpr Colour kYellow = 0x0000FFFF;
inline constexpr Colour kBlack = 0;

} // namespace cantalo
