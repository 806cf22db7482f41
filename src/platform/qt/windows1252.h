#pragma once

#include <QString>

#include <string_view>

namespace cantalo {

// Song bytes as display characters: one character per byte, read as
// Windows-1252. The five bytes that set leaves undefined map to the control
// characters of the same number, so no byte is lost.
QString DecodeWindows1252(std::string_view bytes);

} // namespace cantalo
