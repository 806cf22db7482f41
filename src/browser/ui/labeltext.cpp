#include "browser/ui/labeltext.h"

namespace cantalo {

QString LabelDisplayText(const std::string &bytes, const TextDecoder &decoder) {
  QString text = decoder.Decode(bytes);
  // CR LF, or a lone CR, is one line break.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

} // namespace cantalo
