#include "ui/logo.h"

#include <QImageReader>
#include <QPixmapCache>
#include <QtGlobal>

// The resources live in this static library; registering them here makes
// the linker keep them.
static void RegisterCantaloResources() { Q_INIT_RESOURCE(cantalo); }

namespace cantalo {

QPixmap LogoPicture() {
  static const bool registered = (RegisterCantaloResources(), true);
  (void)registered;
  // Decoded once; every window's Image1 and the splash share the picture.
  const QString key = QStringLiteral("cantalo/logo");
  QPixmap logo;
  if (QPixmapCache::find(key, &logo)) {
    return logo;
  }
  // The logo is a plain bitmap, so the reader is told so: left to find the
  // format itself, it would first load every image-format plugin to ask it.
  QImageReader reader(QStringLiteral(":/cantalo/logo.bmp"), "bmp");
  reader.setAutoDetectImageFormat(false);
  logo = QPixmap::fromImage(reader.read());
  QPixmapCache::insert(key, logo);
  return logo;
}

} // namespace cantalo
