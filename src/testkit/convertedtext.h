#pragma once

// Text written in another character set, for the test songs and the demo
// songs built in scripts other than Latin.
#include <iconv.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace cantalo::testing {

// `utf8` in the set `iconvName` (the C library converter's name for it,
// "WINDOWS-1251", "SHIFT_JIS"); throws when a character has no place there.
inline std::string ConvertText(std::string_view utf8, const char *iconvName) {
  iconv_t converter = iconv_open(iconvName, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("no converter from UTF-8 to ") +
                             iconvName);
  }
  std::string in(utf8);
  // No set takes more than four bytes for a character of one to four.
  std::string out(in.size() * 4 + 4, '\0');
  char *from = in.data();
  std::size_t fromLeft = in.size();
  char *to = out.data();
  std::size_t toLeft = out.size();
  const std::size_t done = iconv(converter, &from, &fromLeft, &to, &toLeft);
  iconv_close(converter);
  if (done == static_cast<std::size_t>(-1) || fromLeft != 0) {
    throw std::runtime_error("not convertible to " + std::string(iconvName) +
                             ": " + in);
  }
  out.resize(out.size() - toLeft);
  return out;
}

} // namespace cantalo::testing
