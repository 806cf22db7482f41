#pragma once

#include "platform/textencoding.h"

#include <QString>

#include <memory>
#include <string_view>

class QStringDecoder;

namespace cantalo {

// Song bytes as display characters in one encoding: Windows-1252 by the
// project's own table (the default), every other one by the toolkit's
// converters. Each call decodes its bytes on their own, so a piece of a text
// never depends on the piece before. Automatic, which a caller resolves per
// song first, and a converter the system lacks read as Windows-1252.
class TextDecoder {
public:
  TextDecoder() = default;
  explicit TextDecoder(TextEncoding encoding);

  // The encoding the texts are read in.
  TextEncoding Encoding() const { return encoding_; }

  QString Decode(std::string_view bytes) const;
  // The same into `text`, reusing its room.
  void DecodeInto(std::string_view bytes, QString &text) const;

private:
  TextEncoding encoding_ = TextEncoding::Windows1252;
  // Null for Windows-1252. Shared by copies: a decoder keeps no state
  // between calls.
  std::shared_ptr<QStringDecoder> decoder_;
};

} // namespace cantalo
