#pragma once

#include "platform/surface.h"

#include <QImage>

#include <string>

// The pictures the lyric surface shows behind the lyrics.
namespace cantalo {

// A picture loaded from a file, kept as an image. Sizes in HIMETRIC at the
// logical DPI of the surface that loaded it; an image made for a high-DPI
// screen carries its device-pixel ratio, and its size is its size in logical
// pixels.
class QtPicture final : public SurfacePicture {
public:
  QtPicture(QImage image, double dpiX, double dpiY);
  double Width() const override;
  double Height() const override;
  const QImage &Image() const { return image_; }

private:
  QImage image_;
  double dpiX_;
  double dpiY_;
};

// Reads the picture in the file `fileName` into `picture`, for a surface of
// `dpiX` by `dpiY` logical dots per inch; or says why there is none: the
// file or its folder is not there, or it is not a regular file holding a
// picture. An empty name gives neither a picture nor an error.
Outcome ReadPictureFile(const std::string &fileName, double dpiX, double dpiY,
                        PictureHandle &picture);

} // namespace cantalo
