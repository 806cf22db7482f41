#include "ui/logo.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmapCache>
#include <QtGlobal>

#include <cstring>

// The resources live in this static library; registering them here makes
// the linker keep them.
static void RegisterCantaloResources() { Q_INIT_RESOURCE(cantalo); }

namespace cantalo {

namespace {

constexpr auto kLogoPath = ":/cantalo/logo.bmp";

// The picture of an uncompressed 24-bit Windows bitmap, as the logo is
// drawn (resources/draw-logo); a null image for any other file. Read here
// because the toolkit's reader first asks its image-format plugins, which
// start-up loads on another thread at this very time (startupreads.h).
QImage ReadPlainBitmap(const QByteArray &data) {
  constexpr qsizetype kHeaderBytes = 54;
  if (data.size() < kHeaderBytes || !data.startsWith("BM")) {
    return {};
  }
  const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
  auto u16 = [bytes](qsizetype at) {
    return static_cast<quint32>(bytes[at] | bytes[at + 1] << 8);
  };
  auto u32 = [&u16](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
  const quint32 offset = u32(10);
  const quint32 width = u32(18);
  const quint32 height = u32(22); // positive: the bottom row comes first
  if (u32(14) < 40 || u16(26) != 1 || u16(28) != 24 || u32(30) != 0 ||
      width == 0 || height == 0 || width > 4096 || height > 4096) {
    return {};
  }
  const qsizetype stride = (static_cast<qsizetype>(width) * 3 + 3) / 4 * 4;
  if (offset < kHeaderBytes ||
      data.size() < static_cast<qsizetype>(offset) +
                        stride * static_cast<qsizetype>(height)) {
    return {};
  }
  // Rows of blue, green and red bytes, each padded to four bytes.
  QImage image(static_cast<int>(width), static_cast<int>(height),
               QImage::Format_BGR888);
  for (quint32 row = 0; row < height; ++row) {
    std::memcpy(image.scanLine(static_cast<int>(height - 1 - row)),
                bytes + offset + stride * static_cast<qsizetype>(row),
                static_cast<std::size_t>(width) * 3);
  }
  return image;
}

QImage ReadLogo() {
  QFile file(QString::fromLatin1(kLogoPath));
  if (file.open(QIODevice::ReadOnly)) {
    if (QImage image = ReadPlainBitmap(file.readAll()); !image.isNull()) {
      return image;
    }
  }
  // Any other kind of bitmap: the toolkit's reader, told the format.
  QImageReader reader(QString::fromLatin1(kLogoPath), "bmp");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

} // namespace

QPixmap LogoPicture() {
  static const bool registered = (RegisterCantaloResources(), true);
  (void)registered;
  // Decoded once; every window's Image1 and the splash share the picture.
  const QString key = QStringLiteral("cantalo/logo");
  QPixmap logo;
  if (QPixmapCache::find(key, &logo)) {
    return logo;
  }
  logo = QPixmap::fromImage(ReadLogo());
  QPixmapCache::insert(key, logo);
  return logo;
}

} // namespace cantalo
