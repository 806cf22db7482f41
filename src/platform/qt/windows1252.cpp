/*
 * Copies the UTF-16 text built by DecodeWindows1252Text into a QString unchanged.
 */
#include "platform/qt/windows1252.h"

#include "files/windows1252.h"

namespace cantalo {

QString DecodeWindows1252(std::string_view bytes) {
  return QString::fromStdU16String(DecodeWindows1252Text(bytes));
}

} // namespace cantalo
