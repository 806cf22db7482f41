// The program's logo, read once and shared by the windows.
#include "ui/logo.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace cantalo {
namespace {

TEST(Logo, IsThePictureTheToolkitsBitmapReaderReads) {
  const QPixmap logo = LogoPicture();
  ASSERT_EQ(logo.size(), QSize(225, 85));
  QImageReader reader(QStringLiteral(":/cantalo/logo.bmp"), "bmp");
  const QImage expected = reader.read();
  ASSERT_FALSE(expected.isNull()) << reader.errorString().toStdString();
  // Both sides are converted first because QImage equality also depends on the pixel format, which
  // may differ between pixmap and reader.
  EXPECT_EQ(logo.toImage().convertToFormat(QImage::Format_RGB32),
            expected.convertToFormat(QImage::Format_RGB32));
}

TEST(Logo, EveryWindowGetsTheSamePicture) {
  // Equal keys mean shared pixel data; decoding the bitmap again would give a new key.
  EXPECT_EQ(LogoPicture().cacheKey(), LogoPicture().cacheKey());
}

} // namespace
} // namespace cantalo
