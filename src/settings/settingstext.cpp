/*
 * Converts stored setting texts to typed values and back without going through floating point
 * until a single is needed. ScanNumber turns a text into sign, digits and a power of ten;
 * ToScaledInteger then rounds that exactly and checks the range, while ParseSingle rebuilds a
 * plain text from it for the library. Every parser reports failure as an empty optional, and the
 * formatters produce texts that the matching parsers accept for finite values. Nothing here keeps
 * state between calls.
 */
#include "settings/settingstext.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace cantalo::settings {

namespace {

// An exact number as read: `negative`, the significant digits without
// leading zeros (empty for zero), and value = digits x 10^exponent.
struct Number {
  // Also set for "-0", so zero is recognised by the empty digits, not by the sign.
  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;
};

// Exponents beyond this are saturated; any value there is out of every range.
constexpr std::int64_t kExponentLimit = 1000000;

// Line breaks do not count as blanks, so a text ending in one fails to convert as a number.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Both ScanHex and ScanNumber pass their digits through here. Later code relies on it: the digit
// count then gives the size of the number, and an all-zero text becomes empty.
std::string StripLeadingZeros(std::string digits) {
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    return {};
  }
  return digits.substr(first);
}

// "&H" and 1 or more hexadecimal digits whose value fits 32 bits; the bits
// are taken as a signed 32-bit number.
std::optional<Number> ScanHex(std::string_view hex) {
  if (hex.empty()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : hex) {
    const int digit = HexDigitValue(c);
    if (digit < 0) {
      return std::nullopt;
    }
    // The check after each digit keeps the value within 32 bits, so the next multiplication cannot
    // overflow 64. The limit is on the value, not the length: leading zeros are free.
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > 0xFFFFFFFFu) {
      return std::nullopt;
    }
  }
  // Only bit 31 makes the result negative: "&HFFFFFFFF" gives -1, but "&HFFFF" gives 65535, which
  // ParseInt16 then rejects.
  const auto pattern =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  Number number;
  number.negative = pattern < 0;
  // Widened before negating, because the magnitude of the lowest 32-bit value does not fit 32
  // signed bits.
  const std::int64_t magnitude =
      pattern < 0 ? -static_cast<std::int64_t>(pattern) : pattern;
  number.digits = StripLeadingZeros(std::to_string(magnitude));
  return number;
}

// Blanks, an optional sign, digits with an optional point, an optional
// exponent, blanks; or "&H" hexadecimal.
std::optional<Number> ScanNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (text.size() >= 2 && text[0] == '&' &&
      (text[1] == 'H' || text[1] == 'h')) {
    return ScanHex(text.substr(2));
  }
  Number number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number.negative = text[i] == '-';
    ++i;
  }
  // Digits on both sides of the point are gathered into one string, and the point's place is kept
  // only as a count. "9.75" becomes "975" with two fraction digits, hence exponent -2.
  std::string digits;
  std::int64_t fractionDigits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    digits += text[i++];
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      digits += text[i++];
      ++fractionDigits;
    }
  }
  // Either side of the point may be missing, as in "5." or ".5", but a lone sign or point is no
  // number.
  if (digits.empty()) {
    return std::nullopt;
  }
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    if (i >= text.size() || !IsDigit(text[i])) {
      return std::nullopt;
    }
    while (i < text.size() && IsDigit(text[i])) {
      // Capping at each step keeps a very long exponent from overflowing, while its remaining
      // digits are still consumed.
      exponent = std::min(exponent * 10 + (text[i++] - '0'), kExponentLimit);
    }
    if (negativeExponent) {
      exponent = -exponent;
    }
  }
  // Anything left over, such as a unit or a second point, rejects the whole text instead of
  // reading its start.
  if (i != text.size()) {
    return std::nullopt;
  }
  number.digits = StripLeadingZeros(std::move(digits));
  number.exponent = exponent - fractionDigits;
  return number;
}

// The number times 10^fractionDigits, rounded to an integer (halves to
// even), when it lies within [min, max].
std::optional<std::int64_t> ToScaledInteger(const Number &number,
                                            std::int64_t fractionDigits,
                                            std::int64_t min,
                                            std::int64_t max) {
  constexpr std::size_t kMaxDigits = 19; // every 19-digit number fits 64 bits
  std::uint64_t magnitude = 0;
  const std::string &digits = number.digits;
  // The power of ten still to apply to the digits. With four fraction digits wanted, "9.75" has
  // shift 2 and becomes 97500; a negative shift means digits must be dropped and rounded.
  const std::int64_t shift = number.exponent + fractionDigits;
  if (!digits.empty()) {
    if (shift >= 0) {
      // Without leading zeros, more than 19 digits means at least 10^19, beyond any signed 64-bit
      // result. Checking first also bounds the loop of multiplications below.
      if (static_cast<std::int64_t>(digits.size()) + shift >
          static_cast<std::int64_t>(kMaxDigits)) {
        return std::nullopt;
      }
      for (char c : digits) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
      }
      for (std::int64_t k = 0; k < shift; ++k) {
        magnitude *= 10;
      }
    } else {
      const auto dropped = static_cast<std::uint64_t>(-shift);
      // Dropping more digits than there are leaves less than a tenth: zero.
      if (dropped <= digits.size()) {
        const std::size_t kept = digits.size() - dropped;
        if (kept > kMaxDigits) {
          return std::nullopt;
        }
        for (std::size_t k = 0; k < kept; ++k) {
          magnitude =
              magnitude * 10 + static_cast<std::uint64_t>(digits[k] - '0');
        }
        // Within range because at least one digit is dropped here. When all are dropped, kept is 0
        // and this is the leading digit, so "0.51" can still round to 1.
        const char first = digits[kept];
        const bool restNonZero =
            digits.find_first_not_of('0', kept + 1) != std::string::npos;
        // An exact half goes up only from an odd number: "2.5" gives 2 and "3.5" gives 4, while
        // "2.51" gives 3 because a nonzero digit follows the 5.
        if (first > '5' ||
            (first == '5' && (restNonZero || magnitude % 2 == 1))) {
          ++magnitude;
        }
      }
    }
  }
  // Negative values reach one further than positive ones. That lowest magnitude does not fit a
  // positive 64-bit integer, so it is mapped directly instead of being negated.
  constexpr auto kMinMagnitude =
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
  std::int64_t value = 0;
  if (number.negative) {
    if (magnitude > kMinMagnitude) {
      return std::nullopt;
    }
    value = magnitude == kMinMagnitude
                ? std::numeric_limits<std::int64_t>::min()
                : -static_cast<std::int64_t>(magnitude);
  } else {
    if (magnitude >
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    value = static_cast<std::int64_t>(magnitude);
  }
  // The range is tested after rounding, so a text slightly above max is accepted if it rounds down
  // to it.
  if (value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

// Texts of different length are unequal, so a mere prefix of "True" does not match. The casts
// matter because tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  return std::equal(text.begin(), text.end(), word.begin(), word.end(),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

} // namespace

std::optional<std::int64_t> ParseInteger(std::string_view text,
                                         std::int64_t min, std::int64_t max) {
  const auto number = ScanNumber(text);
  if (!number) {
    return std::nullopt;
  }
  return ToScaledInteger(*number, 0, min, max);
}

std::optional<Colour> ParseColour(std::string_view text) {
  // The limits are those of the signed type, so a colour with the top bit set must be written as a
  // negative decimal or in hexadecimal; "4294967295" is rejected where "&HFFFFFFFF" is read.
  const auto value = ParseInteger(text, std::numeric_limits<Colour>::min(),
                                  std::numeric_limits<Colour>::max());
  if (!value) {
    return std::nullopt;
  }
  return static_cast<Colour>(*value);
}

std::optional<std::int16_t> ParseInt16(std::string_view text) {
  const auto value =
      ParseInteger(text, std::numeric_limits<std::int16_t>::min(),
                   std::numeric_limits<std::int16_t>::max());
  if (!value) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(*value);
}

std::optional<bool> ParseBoolean(std::string_view text) {
  const std::string_view word = TrimBlanks(text);
  if (EqualsIgnoringCase(word, "True")) {
    return true;
  }
  if (EqualsIgnoringCase(word, "False")) {
    return false;
  }
  const auto number = ScanNumber(word);
  if (!number) {
    return std::nullopt;
  }
  // Tested on the scanned digits without rounding, so "0.001" is true while "0.0" and "&H0" are
  // false.
  return !number->digits.empty();
}

std::optional<Decimal4> ParseFontSize(std::string_view text) {
  const auto number = ScanNumber(text);
  if (!number) {
    return std::nullopt;
  }
  // The full 64-bit range is allowed, so zero and negative sizes pass; narrowing to usable sizes
  // is left to the caller.
  const auto scaled =
      ToScaledInteger(*number, 4, std::numeric_limits<std::int64_t>::min(),
                      std::numeric_limits<std::int64_t>::max());
  if (!scaled) {
    return std::nullopt;
  }
  return Decimal4{*scaled};
}

std::optional<float> ParseSingle(std::string_view text) {
  const auto number = ScanNumber(text);
  if (!number) {
    return std::nullopt;
  }
  // With no digits the rebuilt text below would start at the exponent and fail to parse. This path
  // also turns "-0" into plain zero.
  if (number->digits.empty()) {
    return 0.0f;
  }
  // Far below the smallest single: zero, as the nearest value.
  if (number->exponent + static_cast<std::int64_t>(number->digits.size()) <
      -60) {
    return number->negative ? -0.0f : 0.0f;
  }
  // Rebuilding the text lets from_chars handle forms it does not take itself, such as a leading
  // plus or "&H": "+1.50" becomes "150e-2".
  const std::string canonical = (number->negative ? "-" : "") + number->digits +
                                "e" + std::to_string(number->exponent);
  float value = 0;
  const auto [end, error] = std::from_chars(
      canonical.data(), canonical.data() + canonical.size(), value);
  // A value too large for a single, such as "1e39", comes back as an error and is rejected.
  if (error != std::errc() || end != canonical.data() + canonical.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string FormatInteger(std::int64_t value) { return std::to_string(value); }

std::string FormatBoolean(bool value) { return value ? "True" : "False"; }

std::string FormatFontSize(Decimal4 size) {
  const bool negative = size.tenThousandths < 0;
  // Negating as unsigned gives the right magnitude even for the lowest 64-bit value, where signed
  // negation would overflow.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(size.tenThousandths)
               : static_cast<std::uint64_t>(size.tenThousandths);
  const auto scale = static_cast<std::uint64_t>(Decimal4::kScale);
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / scale);
  std::uint64_t fraction = magnitude % scale;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    // Zeros lost by to_string are put back before trailing ones are cut: a fraction of 500 becomes
    // "0500", then "05". The width of 4 must agree with kScale.
    digits.insert(0, 4 - digits.size(), '0');
    digits.erase(digits.find_last_not_of('0') + 1);
    text += '.';
    text += digits;
  }
  return text;
}

std::string FormatSingle(float value) {
  // Negative zero compares equal too, so it is written without a sign.
  if (value == 0) {
    return "0";
  }
  // Seven significant digits with trailing zeros dropped is also the
  // shortest text that reads back as the same single whenever one of at most
  // seven digits exists.
  char buffer[32];
  // Large values come out with an exponent, as 10000000 does in "1e+07", which ScanNumber reads
  // back.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::general, 7);
  if (error != std::errc()) {
    return "0";
  }
  return std::string(buffer, end);
}

} // namespace cantalo::settings
