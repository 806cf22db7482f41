#pragma once

#include "platform/fixedmetrics/fixedmetrics.h"
#include "platform/surface.h"

namespace cantalo {

// A surface of a given size that measures with FixedMetrics and draws
// nothing: lays a song out without a display, as the dump tool does. It keeps
// the state a surface keeps (print position, colours, font, picture), so the
// tests' recording surface is this one with a record of the drawing.
class FixedMetricsSurface : public Surface {
public:
  FixedMetricsSurface(double scaleWidth, double scaleHeight,
                      FixedMetrics metrics)
      : scaleWidth_(scaleWidth), scaleHeight_(scaleHeight),
        metrics_(std::move(metrics)) {}

  double TextWidth(std::string_view text) const override {
    return metrics_.TextWidth(text);
  }
  double TextHeight(std::string_view text) const override {
    return metrics_.TextHeight(text);
  }
  double ScaleWidth() const override { return scaleWidth_; }
  double ScaleHeight() const override { return scaleHeight_; }
  // 15 twips and 2540/96 HIMETRIC to the pixel (96 DPI).
  double ScaleX(double value, ScaleUnit from, ScaleUnit to) const override;
  double ScaleY(double value, ScaleUnit from, ScaleUnit to) const override;

  // Drawing shows nothing; the print position moves as on a real surface:
  // after the text, or at the end of its last line after a CR.
  void Print(std::string_view text) override;
  void PrintClipped(std::string_view text, double clipLeft,
                    double clipRight) override;
  double CurrentX() const override { return currentX_; }
  double CurrentY() const override { return currentY_; }
  void SetCurrentX(double x) override { currentX_ = x; }
  void SetCurrentY(double y) override { currentY_ = y; }
  void Cls() override;
  void Line(double x1, double y1, double x2, double y2, Colour colour) override;
  void Circle(double x, double y, double radius, Colour colour) override;
  void PaintPicture(const PictureHandle &, double, double, double, double,
                    double, double, double, double) override {}

  Colour BackColor() const override { return backColor_; }
  // Erases, as Cls does.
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
  // Loads nothing: every file name but "" is a file not found.
  Outcome LoadPicture(const std::string &fileName,
                      PictureHandle &picture) override;

  void Resize(double scaleWidth, double scaleHeight) {
    scaleWidth_ = scaleWidth;
    scaleHeight_ = scaleHeight;
  }
  FixedMetrics &Metrics() { return metrics_; }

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

} // namespace cantalo
