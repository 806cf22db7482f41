#pragma once

#include "platform/fixedmetrics/fixedmetricssurface.h"
#include "platform/surface.h"

#include <map>
#include <string>
#include <vector>

namespace cantalo::testing {

// A picture of a given size in HIMETRIC, for the recording surface.
class FakePicture final : public SurfacePicture {
public:
  FakePicture(double widthHimetric, double heightHimetric)
      : width_(widthHimetric), height_(heightHimetric) {}
  double Width() const override { return width_; }
  double Height() const override { return height_; }

private:
  double width_;
  double height_;
};

// What the recording surface's LoadPicture gives for a file: its picture,
// or the error number it fails with.
struct StoredPicture {
  PictureHandle picture;
  int error = 0;
};

// A surface with fixed metrics that records what is drawn on it, so tests of
// the logic can check exact boxes, circles and texts. Every byte is
// `charWidth` pixels wide (unless given its own width) and a line is
// `lineHeight` pixels high. 15 twips per pixel, 96 DPI. Measuring and the
// surface's state are the dump tool's FixedMetricsSurface.
class RecordingSurface : public FixedMetricsSurface {
public:
  enum class OpKind { Print, Cls, Line, Circle, PaintPicture };

  // One drawing operation. Print: text at (x1, y1); a clipped print has
  // `clipped` set, its clip from sourceX to x2. Line: box (x1, y1)-(x2, y2)
  // in colour. Circle: centre (x1, y1), radius x2, colour, fill. PaintPicture:
  // destination (x1, y1), size (x2, y2), source (sourceX, sourceY), size
  // (sourceWidth, sourceHeight).
  struct Op {
    OpKind kind;
    std::string text{};
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    Colour colour = 0;
    Colour fill = 0;
    Colour fore = 0;
    bool clipped = false;
  };

  RecordingSurface(double scaleWidth, double scaleHeight, double charWidth = 4,
                   double lineHeight = 13)
      : FixedMetricsSurface(scaleWidth, scaleHeight,
                            FixedMetrics(charWidth, lineHeight)) {}

  // Drawing, recorded in `ops`.
  void Print(std::string_view text) override;
  void PrintClipped(std::string_view text, double clipLeft,
                    double clipRight) override;
  void Cls() override;
  void Line(double x1, double y1, double x2, double y2, Colour colour) override;
  void Circle(double x, double y, double radius, Colour colour) override;
  void PaintPicture(const PictureHandle &picture, double x, double y,
                    double width, double height, double sourceX, double sourceY,
                    double sourceWidth, double sourceHeight) override;

  // Answers from `pictures` by file name; a name not there gives error 53.
  Outcome LoadPicture(const std::string &fileName,
                      PictureHandle &picture) override;

  // Test controls.
  void SetCharWidth(char c, double width) { Metrics().SetCharWidth(c, width); }
  void SetLineHeight(double height) { Metrics().SetLineHeight(height); }

  std::vector<Op> ops;
  std::map<std::string, StoredPicture> pictures;
};

} // namespace cantalo::testing
