#pragma once

#include <QPixmap>

namespace cantalo {

// The program's logo, a 225 x 85 picture shipped as a resource; the splash
// shows it as its background and the windows at their top as Image1.
QPixmap LogoPicture();

} // namespace cantalo
