/*
 * Turns song bytes into Qt strings by one of two paths fixed at construction: a Qt converter if
 * one was set up, else the Windows-1252 table.
 */
#include "platform/qt/textdecoder.h"

#include "platform/qt/windows1252.h"

#include "files/windows1252.h"

#include <QStringDecoder>

#include <string>

namespace cantalo {

TextDecoder::TextDecoder(TextEncoding encoding) {
  if (encoding == TextEncoding::Windows1252 ||
      encoding == TextEncoding::Automatic) {
    return;
  }
  const std::string name(TextEncodingText(encoding));
  auto decoder = std::make_shared<QStringDecoder>(
      name.c_str(), QStringConverter::Flag::Stateless);
  // Checked before either member is set, so an unknown name leaves Encoding() at Windows-1252,
  // matching what Decode then does.
  if (!decoder->isValid()) {
    return;
  }
  encoding_ = encoding;
  decoder_ = std::move(decoder);
}

QString TextDecoder::Decode(std::string_view bytes) const {
  if (!decoder_) {
    return DecodeWindows1252(bytes);
  }
  decoder_->resetState();
  return decoder_->decode(
      QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void TextDecoder::DecodeInto(std::string_view bytes, QString &text) const {
  if (decoder_) {
    text = Decode(bytes);
    return;
  }
  // One character per byte.
  text.resize(static_cast<qsizetype>(bytes.size()));
  // Non-const data() detaches a shared string, so these writes reach no other copy.
  QChar *out = text.data();
  for (const char c : bytes) {
    *out++ = QChar(Windows1252Character(static_cast<std::uint8_t>(c)));
  }
}

} // namespace cantalo
