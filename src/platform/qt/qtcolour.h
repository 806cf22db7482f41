#pragma once

#include "platform/colour.h"
#include "platform/surface.h"

#include <QColor>
#include <QFont>

namespace cantalo {

// A colour as the toolkit draws it: 0x00BBGGRR as RGB, or with the top bit
// set the system colour of the low byte, from the application palette.
// Unknown system colours give the palette's window colour.
QColor ToQColor(Colour colour);

// The toolkit font for a surface font. The name is kept as written; the
// toolkit's font matching picks the face that draws it.
QFont ToQFont(const SurfaceFont &font);

} // namespace cantalo
