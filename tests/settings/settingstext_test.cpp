/*
 * Checks the conversions between stored texts and typed values in both directions. The parsing
 * tests feed tables of texts to CheckCases, where an empty optional stands for a refused text; the
 * formatting tests compare exact strings. Some tests then parse what was formatted, because a
 * saved value has to be readable on the next load.
 */
#include "settings/settingstext.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace cantalo::settings {
namespace {

// One text and the value it must give, for whichever type the parser under test returns.
template <typename T> struct Case {
  std::string text;
  std::optional<T> expected; // nothing: the conversion fails
};

// The parser is passed in as a callable, so one loop serves all the types. Comparing optionals
// checks success and value together.
template <typename T, typename Parse>
void CheckCases(const std::vector<Case<T>> &cases, Parse parse) {
  for (const auto &c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(parse(c.text), c.expected);
  }
}

// Fractions round to the nearest whole number and exact halves go to the even one: "254.5" gives
// 254, "255.5" gives 256, "0.5" gives 0. Hex digits are taken as a 32-bit pattern, so "&HFFFFFFFF"
// is -1, while a ninth digit as in "&H100000000" fails. Blanks around the number are allowed,
// blanks inside it are not.
TEST(SettingsText, ReadsColoursAsSigned32BitNumbers) {
  CheckCases<Colour>(
      {
          {"0", 0},
          {"65535", 65535},
          {"&H8000000F", kButtonFace},
          {"-2147483633", kButtonFace},
          {"&h8000000f", kButtonFace},
          {"&HFFFF", 65535},
          {"&H0000FFFF", 65535},
          {"&HFFFFFFFF", -1},
          {"&H7FFFFFFF", 2147483647},
          {"2147483647", 2147483647},
          {"-2147483648", std::numeric_limits<Colour>::min()},
          {"  255  ", 255},
          {"+255", 255},
          {"255.5", 256},
          {"254.5", 254},
          {"-254.5", -254},
          {"254.51", 255},
          {"0.5", 0},
          {"1.5", 2},
          {".5", 0},
          {"7.", 7},
          {"1e3", 1000},
          {"2147483648", std::nullopt},
          {"-2147483649", std::nullopt},
          {"&H100000000", std::nullopt},
          {"", std::nullopt},
          {"   ", std::nullopt},
          {"red", std::nullopt},
          {"12abc", std::nullopt},
          {"1 2", std::nullopt},
          {"&H", std::nullopt},
          {"&HG1", std::nullopt},
          {"-&H1", std::nullopt},
          {"--1", std::nullopt},
          {".", std::nullopt},
          {"1e", std::nullopt},
          {"1e999999999", std::nullopt},
          {"99999999999999999999999", std::nullopt},
      },
      ParseColour);
}

// Rounding comes before the range check: "32767.4" becomes 32767 and fits, "32767.5" becomes 32768
// and fails. Unlike a colour, hex does not wrap to the field's width, so "&HFFFF" is 65535 and out
// of range, not -1.
TEST(SettingsText, ReadsSixteenBitFieldsWithinTheirRange) {
  CheckCases<std::int16_t>(
      {
          {"-1", -1},
          {"4", 4},
          {" 4", 4},
          {"0", 0},
          {"2", 2},
          {"5", 5},
          {"32767", 32767},
          {"-32768", -32768},
          {"32767.4", 32767},
          {"32767.5", std::nullopt},
          {"32768", std::nullopt},
          {"-32769", std::nullopt},
          {"&H7FFF", 32767},
          {"&HFFFF", std::nullopt},
          {"Auto", std::nullopt},
          {"", std::nullopt},
      },
      ParseInt16);
}

// A number is true when it is not zero, and it is not rounded first: "0.4" is true although it
// would round to 0. Words must be complete, so "Tru" fails.
TEST(SettingsText, ReadsBooleansAsWordsInAnyCaseOrAsNumbers) {
  CheckCases<bool>(
      {
          {"True", true},
          {"False", false},
          {"tRuE", true},
          {"FALSE", false},
          {"false", false},
          {"0", false},
          {"-1", true},
          {"1", true},
          {"2", true},
          {"0.0", false},
          {"0.4", true},
          {"&H0", false},
          {" True ", true},
          {"Yes", std::nullopt},
          {"Tru", std::nullopt},
          {"", std::nullopt},
      },
      ParseBoolean);
}

// A Decimal4 counts ten-thousandths, and a tie in the fifth digit goes to the even neighbour:
// 10.12345 lies between 101234 and 101235 and gives 101234, 10.12335 also gives 101234. Any digit
// beyond the tie breaks it, so 10.123251 rounds up to 101233. A decimal comma is refused.
TEST(SettingsText, ReadsFontSizesToFourFractionalDigits) {
  CheckCases<Decimal4>(
      {
          {"8", Decimal4{80000}},
          {"9.75", Decimal4{97500}},
          {"10.12345", Decimal4{101234}},
          {"10.12335", Decimal4{101234}},
          {"10.12325", Decimal4{101232}},
          {"10.123251", Decimal4{101233}},
          {"0.00005", Decimal4{0}},
          {"-1.5", Decimal4{-15000}},
          {" 12 ", Decimal4{120000}},
          {"1e1", Decimal4{100000}},
          {"large", std::nullopt},
          {"", std::nullopt},
          {"9,75", std::nullopt},
      },
      ParseFontSize);
}

// A number too large for the type, such as "1e999", is a failure and does not turn into infinity.
TEST(SettingsText, ReadsWindowCoordinatesAsSingles) {
  CheckCases<float>(
      {
          {"6000", 6000.0f},
          {"8175", 8175.0f},
          {"-120", -120.0f},
          {"1234.5", 1234.5f},
          {"0.1", 0.1f},
          {"1e+07", 1e7f},
          {" 30 ", 30.0f},
          {"0", 0.0f},
          {"1e999", std::nullopt},
          {"wide", std::nullopt},
          {"", std::nullopt},
      },
      ParseSingle);
}

// The button face has its top bit set, so as a signed number it is written negative.
TEST(SettingsText, WritesIntegersAsSignedDecimals) {
  EXPECT_EQ(FormatInteger(0), "0");
  EXPECT_EQ(FormatInteger(65535), "65535");
  EXPECT_EQ(FormatInteger(kButtonFace), "-2147483633");
  EXPECT_EQ(FormatInteger(-1), "-1");
}

TEST(SettingsText, WritesBooleansAsTrueOrFalse) {
  EXPECT_EQ(FormatBoolean(true), "True");
  EXPECT_EQ(FormatBoolean(false), "False");
}

// Each text is also parsed back, which must give the identical size. Decimal4{-5} checks that the
// minus sign survives when the whole part is zero.
TEST(SettingsText, WritesFontSizesWithoutTrailingZeros) {
  const std::vector<std::pair<Decimal4, std::string>> cases = {
      {Decimal4::FromWhole(8), "8"}, {Decimal4{97500}, "9.75"},
      {Decimal4{101234}, "10.1234"}, {Decimal4{100010}, "10.001"},
      {Decimal4{5}, "0.0005"},       {Decimal4{0}, "0"},
      {Decimal4{-15000}, "-1.5"},    {Decimal4{-5}, "-0.0005"},
  };
  for (const auto &[size, text] : cases) {
    EXPECT_EQ(FormatFontSize(size), text);
    EXPECT_EQ(ParseFontSize(text), size);
  }
}

// Up to seven significant digits are expected, so 123456.79f is written as "123456.8". Negative
// zero loses its sign.
TEST(SettingsText, WritesSinglesInShortestForm) {
  const std::vector<std::pair<float, std::string>> cases = {
      {6000.0f, "6000"},
      {8175.0f, "8175"},
      {-120.0f, "-120"},
      {1234.5f, "1234.5"},
      {0.1f, "0.1"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {100000.0f, "100000"},
      {1234567.0f, "1234567"},
      {123456.79f, "123456.8"},
  };
  for (const auto &[value, text] : cases) {
    EXPECT_EQ(FormatSingle(value), text);
  }
}

// The comparison of singles allows a few units in the last place, because seven digits do not
// always restore the exact value: 123456.79f comes back from "123456.8" as the neighbouring float.
// Colours are integers and must match exactly.
TEST(SettingsText, ReadsBackWhatItWrites) {
  for (float value : {6000.0f, 0.1f, 1e7f, 3.4e38f, -1.5e-7f, 123456.79f}) {
    const auto back = ParseSingle(FormatSingle(value));
    ASSERT_TRUE(back.has_value()) << FormatSingle(value);
    EXPECT_FLOAT_EQ(*back, value);
  }
  for (Colour colour : {kButtonFace, kYellow, kBlack, Colour{-1}}) {
    EXPECT_EQ(ParseColour(FormatInteger(colour)), colour);
  }
}

// Rounding goes to the nearest step on both sides of zero: 9.74996 is 97499.6 steps and gives
// 97500, -9.74994 is -97499.4 steps and gives -97499.
TEST(SettingsText, RoundsDoublesToTheNearestTenThousandth) {
  EXPECT_EQ(Decimal4::FromDouble(9.75), Decimal4{97500});
  EXPECT_EQ(Decimal4::FromDouble(8), Decimal4::FromWhole(8));
  EXPECT_EQ(Decimal4::FromDouble(9.74996), Decimal4{97500});
  EXPECT_EQ(Decimal4::FromDouble(-9.74994), Decimal4{-97499});
  EXPECT_DOUBLE_EQ(Decimal4{97500}.ToDouble(), 9.75);
}

} // namespace
} // namespace cantalo::settings
