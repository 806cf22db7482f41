#pragma once

#include "platform/colour.h"
#include "platform/surface.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace cantalo {

// A colour as the toolkit draws it: 0x00BBGGRR as RGB, or with the top bit
// set the system colour of the low byte, from the application palette (from
// the toolkit's light standard palette when the application's is dark, so
// that the default lyric colours stay readable). Unknown system colours
// give the palette's window colour.
QColor ToQColor(Colour colour);

// Whether a palette is a dark one: its window colour is dark.
bool IsDarkPalette(const QPalette &palette);

// The dark palette the program takes with Fusion when "Appearance"/
// "Palette" is "Dark": light text on dark greys, every role set.
QPalette DarkPalette();

// The toolkit font for a surface font. The name is kept as written; the
// toolkit's font matching picks the face that draws it.
QFont ToQFont(const SurfaceFont &font);

} // namespace cantalo
