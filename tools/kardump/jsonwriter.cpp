/*
 * Writes JSON text straight to the stream as the calls come in, holding only a stack of open
 * containers and a flag for a key that waits for its value. Each key, value and opening bracket
 * goes through BeforeValue first, which puts the comma and line break its place calls for. Text is
 * turned into code points, then escaped and encoded again by WriteCodePoint, so UTF-8 and
 * Windows-1252 input share one output path. The caller pairs each begin with its end and, inside
 * an object, calls Key before each value.
 */
#include "jsonwriter.h"

#include "files/windows1252.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace cantalo::kardump {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `text[i]`, moving `i` past it; an invalid
// byte gives U+FFFD and moves one byte on.
std::uint32_t DecodeUtf8(std::string_view text, std::size_t &i) {
  const auto lead = static_cast<std::uint8_t>(text[i]);
  ++i;
  if (lead < 0x80) {
    return lead;
  }
  int more = 0;
  std::uint32_t codePoint = 0;
  // The smallest code point a sequence of this length may carry. It turns away overlong forms: E0
  // 80 80 would decode to 0, which is below 0x800.
  std::uint32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, codePoint = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, codePoint = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, codePoint = lead & 0x07u, least = 0x10000;
  } else {
    return kReplacement;
  }
  // The lead byte is already passed, so a sequence cut off by the end of the text gives U+FFFD for
  // the lead and one more for each continuation byte left.
  if (i + static_cast<std::size_t>(more) > text.size()) {
    return kReplacement;
  }
  for (int k = 0; k < more; ++k) {
    const auto next =
        static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) {
      return kReplacement;
    }
    codePoint = codePoint << 6 | (next & 0x3Fu);
  }
  if (codePoint < least || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return kReplacement;
  }
  // The continuation bytes are passed only once the whole sequence has proved valid. After a
  // failure the next call starts right behind the lead, so E2 41 gives U+FFFD and then "A", not
  // one character that swallows the "A".
  i += static_cast<std::size_t>(more);
  return codePoint;
}

} // namespace

void JsonWriter::NewLine() {
  out_ << '\n';
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    out_ << "  ";
  }
}

void JsonWriter::BeforeValue() {
  // Key has already written the comma and line break for this member, so its value follows on the
  // same line.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) {
    return;
  }
  Level &level = levels_.back();
  if (!level.empty) {
    out_ << (level.inlined ? ", " : ",");
  }
  level.empty = false;
  if (!level.inlined) {
    NewLine();
  }
}

void JsonWriter::Open(char bracket, bool object, Style style) {
  BeforeValue();
  // Inline passes down to what is opened inside, even when Block is asked for. BeforeValue has to
  // run before the push, since the comma belongs to the container around this one.
  const bool inlined =
      style == Style::Inline || (!levels_.empty() && levels_.back().inlined);
  out_ << bracket;
  levels_.push_back({inlined, object});
}

void JsonWriter::Close(char bracket) {
  const Level level = levels_.back();
  levels_.pop_back();
  // The level is popped first, so the closing bracket is indented to the depth of its parent. An
  // empty container stays closed up, as "[]".
  if (!level.inlined && !level.empty) {
    NewLine();
  }
  out_ << bracket;
  if (levels_.empty()) {
    out_ << '\n';
  }
}

void JsonWriter::BeginObject(Style style) { Open('{', true, style); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray(Style style) { Open('[', false, style); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  WriteQuoted(key);
  out_ << ": ";
  afterKey_ = true;
}

void JsonWriter::WriteCodePoint(std::uint32_t codePoint) {
  switch (codePoint) {
  case '"':
    out_ << "\\\"";
    return;
  case '\\':
    out_ << "\\\\";
    return;
  case '\r':
    out_ << "\\r";
    return;
  case '\n':
    out_ << "\\n";
    return;
  case '\t':
    out_ << "\\t";
    return;
  default:
    break;
  }
  if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04X", codePoint);
    out_ << escape;
  } else if (codePoint < 0x80) {
    out_ << static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out_ << static_cast<char>(0xC0 | (codePoint >> 6))
         << static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out_ << static_cast<char>(0xE0 | (codePoint >> 12))
         << static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F))
         << static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out_ << static_cast<char>(0xF0 | (codePoint >> 18))
         << static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F))
         << static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F))
         << static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

void JsonWriter::WriteQuoted(std::string_view utf8) {
  out_ << '"';
  // DecodeUtf8 moves i on by at least one byte, so the loop ends on invalid text too.
  for (std::size_t i = 0; i < utf8.size();) {
    WriteCodePoint(DecodeUtf8(utf8, i));
  }
  out_ << '"';
}

void JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  WriteQuoted(utf8);
}

void JsonWriter::Cp1252String(std::string_view bytes) {
  BeforeValue();
  out_ << '"';
  for (const char byte : bytes) {
    WriteCodePoint(Windows1252Character(static_cast<std::uint8_t>(byte)));
  }
  out_ << '"';
}

void JsonWriter::SongText(std::string_view bytes) {
  if (decode_) {
    String(decode_(bytes));
  } else {
    Cp1252String(bytes);
  }
}

void JsonWriter::Int(std::int64_t value) {
  BeforeValue();
  out_ << value;
}

void JsonWriter::Number(double value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    out_ << "null"; // JSON has no infinities
    return;
  }
  // Below 2 to the 53rd a whole double converts to a 64-bit integer without loss; larger ones go
  // to to_chars.
  if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0) {
    out_ << static_cast<std::int64_t>(value); // whole: no exponent, no "-0"
    return;
  }
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.write(buffer, result.ptr - buffer);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ << (value ? "true" : "false");
}

} // namespace cantalo::kardump
