#pragma once

#include <QString>

#include <string>

namespace cantalo {

// The display text of an information text: song-file bytes decoded as
// Windows-1252, each CR LF (or lone CR) a line break.
QString LabelDisplayText(const std::string &bytes);

} // namespace cantalo
