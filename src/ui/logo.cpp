#include "ui/logo.h"

#include <QtGlobal>

// The resources live in this static library; registering them here makes
// the linker keep them.
static void RegisterCantaloResources() { Q_INIT_RESOURCE(cantalo); }

namespace cantalo {

QPixmap LogoPicture() {
  static const bool registered = (RegisterCantaloResources(), true);
  (void)registered;
  return QPixmap(QStringLiteral(":/cantalo/logo.bmp"));
}

} // namespace cantalo
