#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace cantalo {

// The character sets a song's texts can be shown in. Windows1252 is the
// default; Automatic is resolved per song (song/encodingguess.h) into one
// of the others before anything is decoded.
enum class TextEncoding {
  Windows1252,
  Windows1250,
  Windows1251,
  Windows1253,
  Windows1254,
  Windows1255,
  Windows1256,
  Windows1257,
  Windows1258,
  Windows874,
  ShiftJis,
  Gbk,
  Big5,
  EucKr,
  Utf8,
  Automatic,
};

// Each encoding with the name it is stored and converted by.
struct TextEncodingName {
  TextEncoding encoding;
  std::string_view name;
};

inline constexpr std::array<TextEncodingName, 16> kTextEncodingNames = {{
    {TextEncoding::Windows1252, "Windows-1252"},
    {TextEncoding::Windows1250, "Windows-1250"},
    {TextEncoding::Windows1251, "Windows-1251"},
    {TextEncoding::Windows1253, "Windows-1253"},
    {TextEncoding::Windows1254, "Windows-1254"},
    {TextEncoding::Windows1255, "Windows-1255"},
    {TextEncoding::Windows1256, "Windows-1256"},
    {TextEncoding::Windows1257, "Windows-1257"},
    {TextEncoding::Windows1258, "Windows-1258"},
    {TextEncoding::Windows874, "Windows-874"},
    {TextEncoding::ShiftJis, "Shift_JIS"},
    {TextEncoding::Gbk, "GBK"},
    {TextEncoding::Big5, "Big5"},
    {TextEncoding::EucKr, "EUC-KR"},
    {TextEncoding::Utf8, "UTF-8"},
    {TextEncoding::Automatic, "Automatic"},
}};

inline std::string_view TextEncodingText(TextEncoding encoding) {
  for (const TextEncodingName &entry : kTextEncodingNames) {
    if (entry.encoding == encoding) {
      return entry.name;
    }
  }
  return kTextEncodingNames.front().name;
}

// Whether `encoding` has characters of two bytes whose second byte may be
// an ASCII byte.
inline bool IsDoubleByteSet(TextEncoding encoding) {
  return encoding == TextEncoding::ShiftJis || encoding == TextEncoding::Gbk ||
         encoding == TextEncoding::Big5 || encoding == TextEncoding::EucKr;
}

// Whether `byte` opens a two-byte character in `encoding`: the double-byte
// sets, whose second bytes may be ASCII ("\" or "@" among them). Every
// other encoding keeps ASCII bytes for ASCII characters.
inline bool IsDoubleByteLead(TextEncoding encoding, unsigned char byte) {
  switch (encoding) {
  case TextEncoding::ShiftJis:
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  case TextEncoding::Gbk:
  case TextEncoding::Big5:
    return byte >= 0x81 && byte <= 0xFE;
  case TextEncoding::EucKr:
    return byte >= 0xA1 && byte <= 0xFE;
  default:
    return false;
  }
}

// The encoding a name stands for, letters compared without regard to case
// and "-" taken for "_"; none for a name not in the list.
inline std::optional<TextEncoding> ParseTextEncoding(std::string_view text) {
  // Letters in any case; "-" and "_" alike ("Shift-JIS", "UTF_8").
  auto lower = [](char c) {
    if (c == '_') {
      return '-';
    }
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (const TextEncodingName &entry : kTextEncodingNames) {
    if (entry.name.size() == text.size() &&
        std::equal(text.begin(), text.end(), entry.name.begin(),
                   [&](char a, char b) { return lower(a) == lower(b); })) {
      return entry.encoding;
    }
  }
  return std::nullopt;
}

} // namespace cantalo
