#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cantalo {

// Song bytes as characters: one character per byte, read as Windows-1252.
// The five bytes that set leaves undefined map to the control characters of
// the same number, so no byte is lost.
char16_t Windows1252Character(std::uint8_t byte);

// Every byte of `bytes` as its Windows-1252 character, in UTF-16.
std::u16string DecodeWindows1252Text(std::string_view bytes);

} // namespace cantalo
