#pragma once

#include "platform/colour.h"
#include "settings/displayoptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The text forms of stored settings: how a stored text becomes a field's
// value, and how a value is written. A conversion that fails gives nothing;
// the caller leaves its field unchanged and remembers the failure.
namespace cantalo::settings {

// A number: decimal text with surrounding blanks, a sign, a fractional part
// and an exponent, or "&H" and up to eight hexadecimal digits giving the
// 32-bit pattern ("&H8000000F" is -2147483633). Fractions are rounded to the
// nearest integer, halves to even. Outside [min, max], or not a number:
// nothing.
std::optional<std::int64_t> ParseInteger(std::string_view text,
                                         std::int64_t min, std::int64_t max);

// A 32-bit colour, signed.
std::optional<Colour> ParseColour(std::string_view text);
// A signed 16-bit value (numLines, vertJust, WindowState).
std::optional<std::int16_t> ParseInt16(std::string_view text);
// "True" or "False" in any letter case, or a number: zero is false, any
// other number true.
std::optional<bool> ParseBoolean(std::string_view text);
// A decimal number of points kept to four fractional digits (halves to even).
std::optional<Decimal4> ParseFontSize(std::string_view text);
// A single-precision number (window coordinates in twips).
std::optional<float> ParseSingle(std::string_view text);

// Signed decimal, a minus sign for negative values, no leading zeros or
// blanks.
std::string FormatInteger(std::int64_t value);
// "True" or "False".
std::string FormatBoolean(bool value);
// Decimal with at most four fractional digits and no trailing zeros: "8",
// "9.75".
std::string FormatFontSize(Decimal4 size);
// The shortest decimal text of the single-precision value, at most seven
// significant digits, no trailing zeros: "6000", "0.1".
std::string FormatSingle(float value);

} // namespace cantalo::settings
