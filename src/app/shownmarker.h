#pragma once

#include <QWidget>

namespace cantalo {

// In the start-up benchmark's build (CANTALO_SHOWN_MARKER defined), prints
// "shown" on standard output when `window` is first painted, so that the
// benchmark can time launch to first show; otherwise does nothing.
void MarkFirstPaint(QWidget &window);

} // namespace cantalo
