#pragma once

#include <QString>

#include <string>

namespace cantalo {

// A message of the plain code in the desktop's language: a whole text
// marked for translation becomes its translation; a text filled from one of
// the message templates (base/messagetext.h) becomes the template's
// translation filled with the same parts, each part translated in turn (a
// reason can be a message of its own). Any other text, and every text
// without a translation installed, shows as it is.
QString TranslatedMessage(const std::string &text);

} // namespace cantalo
