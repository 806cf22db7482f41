/*
 * Checks how the encoding of a song's texts is guessed from their bytes, and how encodings are
 * named in settings. The guess looks at the texts of a song together: plain ASCII gives
 * Windows-1252, texts that are all valid UTF-8 with accents or other scripts give UTF-8, and
 * anything else goes to a single-byte code page. The samples are written as byte escapes, so the
 * encoding of the source does not affect them.
 */
#include "song/encodingguess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cantalo {
namespace {

struct Utf8Case {
  const char *name;
  std::string bytes;
  bool utf8;
};

TEST(IsUtf8, TakesWellFormedSequencesOnly) {
  // The overlong cases spell "/" (2F) in two and three bytes, ED A0 80 would be U+D800, and F4 90
  // 80 80 would be U+110000. "a\x80" and "b" are separate literals because a hex escape swallows
  // every hex digit after it, and b is one.
  const std::vector<Utf8Case> cases = {
      {"empty", "", true},
      {"ascii", "Hello", true},
      {"two bytes", "\xD0\x9F\xD1\x80", true},  // Пр
      {"three bytes", "\xE3\x81\x82", true},    // あ
      {"four bytes", "\xF0\x9F\x8E\xA4", true}, // microphone
      {"stray continuation",
       "a\x80"
       "b",
       false},
      {"cut sequence", "\xE3\x81", false},
      {"overlong", "\xC0\xAF", false},
      {"overlong three", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"Windows-1252 word", "caf\xE9", false},
  };
  for (const Utf8Case &c : cases) {
    EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.name;
  }
}

// `texts` are the pieces of one song, judged together and not one by one.
struct GuessCase {
  const char *name;
  std::vector<std::string> texts;
  TextEncoding expected;
};

TEST(GuessTextEncoding, FollowsItsStatedRule) {
  // Single bytes are ambiguous, so the samples turn on telling ones: E1 is б in Windows-1251, α in
  // Windows-1253 and á in both Windows-1250 and Windows-1252, while 9D is ť in Windows-1250 and
  // unassigned in Windows-1252.
  const std::vector<GuessCase> cases = {
      {"nothing", {}, TextEncoding::Windows1252},
      {"ascii only", {"Hello ", "world"}, TextEncoding::Windows1252},
      {"UTF-8 Cyrillic",
       {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\xB2\xD0\xB5\xD1\x82"},
       TextEncoding::Utf8},
      {"UTF-8 Japanese", {"\xE3\x81\x82\xE3\x81\x84"}, TextEncoding::Utf8},
      // One text that is not UTF-8 makes the song single-byte.
      {"UTF-8 but one text",
       {"\xC3\xA9t\xC3\xA9", "le caf\xE9 noir"},
       TextEncoding::Windows1252},
      {"Western accents",
       {"Je t'aime, ch\xE9rie, ", "\xE0 la folie"},
       TextEncoding::Windows1252},
      // Kocham cię, moja miłość
      {"Polish",
       {"Kocham ci\xEA, moja mi\xB3o\x9C\xE6"},
       TextEncoding::Windows1250},
      {"Czech with t caron",
       {"Zlat\xE1 ", "\x9D"
                     "ava"},
       TextEncoding::Windows1250},
      // Привет, мой друг: а (E0) is frequent, б (E1) not.
      {"Russian",
       {"\xCF\xF0\xE8\xE2\xE5\xF2, ", "\xEC\xEE\xE9 \xE4\xF0\xF3\xE3 ",
        "\xE4\xE0\xE2\xE0\xE9"},
       TextEncoding::Windows1251},
      // Καλημέρα αγάπη: α (E1) is frequent, ΰ (E0) never.
      {"Greek",
       {"\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1 \xE1\xE3\xDC\xF0\xE7"},
       TextEncoding::Windows1253},
      // สวัสดี ครับ
      {"Thai",
       {"\xCA\xC7\xD1\xCA\xB4\xD5 \xA4\xC3\xD1\xBA"},
       TextEncoding::Windows874},
  };
  for (const GuessCase &c : cases) {
    // The views point into the case's own strings, which outlive the call.
    std::vector<std::string_view> views(c.texts.begin(), c.texts.end());
    // Compared by name, so a failure prints the encodings readably.
    EXPECT_EQ(TextEncodingText(GuessTextEncoding(views)),
              TextEncodingText(c.expected))
        << c.name;
  }
}

TEST(GuessTextEncoding, NeverGuessesADoubleByteSet) {
  // こんにちは in Shift-JIS falls to the single-byte rule.
  const std::vector<std::string_view> texts = {
      "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD"};
  const TextEncoding guess = GuessTextEncoding(texts);
  // Leaves open which single-byte encoding is guessed; only the four double-byte ones are ruled
  // out.
  for (TextEncoding doubleByte : {TextEncoding::ShiftJis, TextEncoding::Gbk,
                                  TextEncoding::Big5, TextEncoding::EucKr}) {
    EXPECT_NE(guess, doubleByte);
  }
}

TEST(TextEncodingNames, ParseBackWithoutRegardToCaseAndRefuseOthers) {
  // Going both ways over the whole table also shows that no two entries share a name or an
  // encoding.
  for (const TextEncodingName &entry : kTextEncodingNames) {
    EXPECT_EQ(ParseTextEncoding(entry.name), entry.encoding) << entry.name;
    EXPECT_EQ(TextEncodingText(entry.encoding), entry.name);
  }
  EXPECT_EQ(ParseTextEncoding("windows-1251"), TextEncoding::Windows1251);
  // Underscore and hyphen are both taken, in either case.
  EXPECT_EQ(ParseTextEncoding("SHIFT_JIS"), TextEncoding::ShiftJis);
  EXPECT_EQ(ParseTextEncoding("Shift-JIS"), TextEncoding::ShiftJis);
  EXPECT_EQ(ParseTextEncoding("euc_kr"), TextEncoding::EucKr);
  // A near miss is refused, not matched to the closest name.
  EXPECT_FALSE(ParseTextEncoding("Windows-1249"));
  EXPECT_FALSE(ParseTextEncoding(""));
  EXPECT_FALSE(ParseTextEncoding("UTF8 "));
}

} // namespace
} // namespace cantalo
