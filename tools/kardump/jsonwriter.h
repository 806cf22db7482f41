#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo::kardump {

// Writes one JSON value to a stream as it is built. Containers opened as
// Block put each member on a line of its own, indented; Inline containers
// (and everything inside them) stay on one line.
class JsonWriter {
public:
  enum class Style { Block, Inline };

  explicit JsonWriter(std::ostream &out) : out_(out) {}

  void BeginObject(Style style = Style::Block);
  void EndObject();
  void BeginArray(Style style = Style::Block);
  void EndArray();
  // The name of the next member of the current object.
  void Key(std::string_view key);

  // A UTF-8 text; a byte that is not part of valid UTF-8 becomes U+FFFD.
  void String(std::string_view utf8);
  // A text of the song file: each byte is its Windows-1252 character.
  void Cp1252String(std::string_view bytes);
  // A text of the song file as the song texts are written: decoded by the
  // decoder set, else as Cp1252String.
  void SongText(std::string_view bytes);
  // Song texts from now on decoded to UTF-8 by `decode`; empty: byte by byte
  // in Windows-1252.
  void SetSongTextDecoder(std::function<std::string(std::string_view)> decode) {
    decode_ = std::move(decode);
  }
  void Int(std::int64_t value);
  // A number in its shortest form that reads back exactly ("20", "20.5").
  void Number(double value);
  void Bool(bool value);

private:
  struct Level {
    bool inlined;
    bool object;
    bool empty = true;
  };
  void BeforeValue();
  void Open(char bracket, bool object, Style style);
  void Close(char bracket);
  void NewLine();
  void WriteCodePoint(std::uint32_t codePoint);
  void WriteQuoted(std::string_view utf8);

  std::ostream &out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
  std::function<std::string(std::string_view)> decode_;
};

} // namespace cantalo::kardump
