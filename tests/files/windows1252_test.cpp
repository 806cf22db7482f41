/*
 * Checks that decoding gives one UTF-16 unit for one byte, first for single bytes and then for
 * whole texts in order.
 */
#include "files/windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace cantalo {
namespace {

TEST(Windows1252, DecodesEveryByteToOneCharacter) {
  struct Case {
    char byte;
    char16_t character;
  };
  const Case cases[] = {{'A', u'A'},         {'\x80', u'\u20AC'},
                        {'\x93', u'\u201C'}, {'\x94', u'\u201D'},
                        {'\x81', u'\u0081'}, {'\xA0', u'\u00A0'},
                        {'\xE9', u'\u00E9'}, {'\xFF', u'\u00FF'},
                        {'\x9F', u'\u0178'}, {'\r', u'\r'}};
  for (const auto &c : cases) {
    const std::u16string text = DecodeWindows1252Text(std::string(1, c.byte));
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0], c.character)
        << static_cast<int>(static_cast<unsigned char>(c.byte));
  }
}

TEST(Windows1252, KeepsEveryByteOfATextInOrder) {
  // The literal is split because a hex escape takes in all hex digits after it, so \x93 would
  // swallow the letters of caf.
  EXPECT_EQ(DecodeWindows1252Text("\x93"
                                  "caf\xE9"
                                  "\x94"),
            u"\u201Ccaf\u00E9\u201D");
  // The length 3 keeps the zero byte; without it the text would end after a.
  EXPECT_EQ(DecodeWindows1252Text(std::string("a\0b", 3)),
            std::u16string(u"a\0b", 3));
  EXPECT_EQ(DecodeWindows1252Text(""), u"");
}

} // namespace
} // namespace cantalo
