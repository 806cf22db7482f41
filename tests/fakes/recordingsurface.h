#pragma once

#include "layout/fixedmetrics.h"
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

// A surface with fixed metrics that records what is drawn on it, so tests of
// the logic can check exact boxes, circles and texts. Every byte is
// `charWidth` pixels wide (unless given its own width) and a line is
// `lineHeight` pixels high. 15 twips per pixel, 96 DPI.
class RecordingSurface final : public Surface {
public:
  enum class OpKind { Print, Cls, Line, Circle, PaintPicture };

  // One drawing operation. Print: text at (x1, y1). Line: box (x1, y1)-(x2, y2)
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
  };

  RecordingSurface(double scaleWidth, double scaleHeight, double charWidth = 4,
                   double lineHeight = 13);

  // Measuring.
  double TextWidth(std::string_view text) const override;
  double TextHeight(std::string_view text) const override;
  double ScaleWidth() const override { return scaleWidth_; }
  double ScaleHeight() const override { return scaleHeight_; }
  double ScaleX(double value, ScaleUnit from, ScaleUnit to) const override;
  double ScaleY(double value, ScaleUnit from, ScaleUnit to) const override;

  // Drawing, recorded in `ops`.
  void Print(std::string_view text) override;
  void Cls() override;
  void Line(double x1, double y1, double x2, double y2, Colour colour) override;
  void Circle(double x, double y, double radius, Colour colour) override;
  void PaintPicture(const PictureHandle &picture, double x, double y,
                    double width, double height, double sourceX, double sourceY,
                    double sourceWidth, double sourceHeight) override;

  double CurrentX() const override { return currentX_; }
  double CurrentY() const override { return currentY_; }
  void SetCurrentX(double x) override { currentX_ = x; }
  void SetCurrentY(double y) override { currentY_ = y; }

  Colour BackColor() const override { return backColor_; }
  void SetBackColor(Colour colour) override;
  Colour ForeColor() const override { return foreColor_; }
  void SetForeColor(Colour colour) override { foreColor_ = colour; }
  Colour FillColor() const override { return fillColor_; }
  void SetFillColor(Colour colour) override { fillColor_ = colour; }

  SurfaceFont Font() const override { return font_; }
  void SetFont(const SurfaceFont &font) override { font_ = font; }

  PictureHandle Picture() const override { return picture_; }
  void SetPicture(PictureHandle picture) override {
    picture_ = std::move(picture);
  }
  // Answers from `pictures` by file name; a name not there gives error 53.
  LoadPictureResult LoadPicture(const std::string &fileName) override;

  // Test controls.
  void Resize(double scaleWidth, double scaleHeight) {
    scaleWidth_ = scaleWidth;
    scaleHeight_ = scaleHeight;
  }
  void SetCharWidth(char c, double width) { metrics_.SetCharWidth(c, width); }
  void SetLineHeight(double height) { metrics_.SetLineHeight(height); }

  std::vector<Op> ops;
  std::map<std::string, LoadPictureResult> pictures;

private:
  double scaleWidth_;
  double scaleHeight_;
  FixedMetrics metrics_;
  double currentX_ = 0;
  double currentY_ = 0;
  Colour backColor_ = kButtonFace;
  Colour foreColor_ = kBlack;
  Colour fillColor_ = kBlack;
  SurfaceFont font_;
  PictureHandle picture_;
};

} // namespace cantalo::testing
