#pragma once

#include <QString>

#include <string_view>

namespace cantalo {

// Song bytes as display characters, read as Windows-1252 (see
// files/windows1252.h).
QString DecodeWindows1252(std::string_view bytes);

} // namespace cantalo
