/*
 * Picks a text encoding for a song by counting byte values over its texts. GuessTextEncoding adds
 * all texts into one histogram but runs IsUtf8 on each text by itself, so a character cut between
 * two texts rules UTF-8 out. Its tests run in a fixed order and the first that holds decides.
 */
#include "song/encodingguess.h"

#include <array>
#include <cstdint>

namespace cantalo {

bool IsUtf8(std::string_view text) {
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t value = 0;
    std::uint32_t least = 0;
    // C0 and C1 could only begin overlong forms of ASCII, and F5 upwards would pass U+10FFFF, so
    // they fall through to the refusal.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1Fu;
      least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0Fu;
      least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07u;
      least = 0x10000;
    } else {
      return false;
    }
    // Checked before the loop reads ahead; i is below size, so the subtraction cannot wrap.
    if (size - i < length) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      value = value << 6 | (next & 0x3Fu);
    }
    if (value < least || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

TextEncoding GuessTextEncoding(std::span<const std::string_view> texts) {
  constexpr std::array<std::uint8_t, 8> kCentralEuropean = {
      0x8D, 0x8F, 0x9D, 0x9F, 0xA3, 0xA5, 0xB3, 0xB9};
  std::array<std::size_t, 256> counts{};
  std::size_t asciiLetters = 0;
  bool utf8 = true;
  for (std::string_view text : texts) {
    for (const char c : text) {
      const auto byte = static_cast<std::uint8_t>(c);
      ++counts[byte];
      if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
        ++asciiLetters;
      }
    }
    if (utf8 && !IsUtf8(text)) {
      utf8 = false;
    }
  }
  std::size_t high = 0;
  std::size_t thai = 0;
  for (std::size_t byte = 0x80; byte < 256; ++byte) {
    high += counts[byte];
    if (byte >= 0xA1 && byte <= 0xBF) {
      thai += counts[byte];
    }
  }
  // Must precede the UTF-8 test, which plain ASCII also passes.
  if (high == 0) {
    return TextEncoding::Windows1252;
  }
  if (utf8) {
    return TextEncoding::Utf8;
  }
  if (high >= asciiLetters) {
    if (5 * thai >= high) {
      return TextEncoding::Windows874;
    }
    // A tie, even at zero, gives Windows-1251.
    return counts[0xE1] > counts[0xE0] ? TextEncoding::Windows1253
                                       : TextEncoding::Windows1251;
  }
  for (const std::uint8_t byte : kCentralEuropean) {
    if (counts[byte] != 0) {
      return TextEncoding::Windows1250;
    }
  }
  return TextEncoding::Windows1252;
}

} // namespace cantalo
