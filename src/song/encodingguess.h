#pragma once

#include "platform/textencoding.h"
#include "song/song.h"

#include <span>
#include <string>
#include <string_view>

namespace cantalo {

// Whether `text` is well-formed UTF-8: no stray continuation byte, no cut
// or overlong sequence, no surrogate, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// The encoding Automatic stands for, from a song's texts:
// 1. no byte of 128 or more: Windows-1252;
// 2. every text well-formed UTF-8: UTF-8;
// 3. bytes of 128 or more at least as many as the ASCII letters (a script
//    other than Latin): Windows-874 when a fifth of them or more lie in
//    0xA1..0xBF (Thai consonants, signs or rare letters in the others); else
//    Windows-1253 when 0xE1 (Greek alpha) is more frequent than 0xE0
//    (Cyrillic a); else Windows-1251;
// 4. otherwise (Latin with accents): Windows-1250 when a byte is one of
//    0x8D 0x8F 0x9D 0x9F 0xA3 0xA5 0xB3 0xB9 (letters in 1250, unused or
//    rare signs in 1252); else Windows-1252.
// Double-byte sets and the other code pages are never guessed. The program's
// Automatic (encoding/textdetection.h) asks uchardet first and takes this
// rule where it has no answer.
TextEncoding GuessTextEncoding(std::span<const std::string_view> texts);

} // namespace cantalo
