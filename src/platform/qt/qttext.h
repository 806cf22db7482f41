#pragma once

#include <QString>

#include <string_view>

namespace cantalo {

// UTF-8 text of the plain code as a Qt string; the one conversion the Qt
// side uses for texts (paths go by PathText).
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace cantalo
