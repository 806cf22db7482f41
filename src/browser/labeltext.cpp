#include "browser/labeltext.h"

#include "platform/qt/windows1252.h"

namespace cantalo {

QString LabelDisplayText(const std::string &bytes) {
  QString text = DecodeWindows1252(bytes);
  // CR LF, or a lone CR, is one line break.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

} // namespace cantalo
