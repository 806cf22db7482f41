#pragma once

#include "platform/qt/textdecoder.h"

#include <QString>

#include <string>

namespace cantalo {

// The display text of an information text: song-file bytes decoded by
// `decoder` (Windows-1252 unless given), each CR LF (or lone CR) a line
// break.
QString LabelDisplayText(const std::string &bytes,
                         const TextDecoder &decoder = {});

} // namespace cantalo
