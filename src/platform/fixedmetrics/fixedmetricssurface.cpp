/*
 * Converts units and tracks the print position for a surface that draws nothing, so that layouts
 * can be worked out without a display. Text widths and line heights come from metrics_. Print,
 * Line, Circle and Cls all move the same currentX_ and currentY_, so the order of calls decides
 * where the next text begins.
 */
#include "platform/fixedmetrics/fixedmetricssurface.h"

#include <algorithm>

namespace cantalo {

namespace {

double PerPixel(ScaleUnit unit) {
  switch (unit) {
  case ScaleUnit::Twips:
    return 15;
  case ScaleUnit::Himetric:
    return 2540.0 / 96.0;
  case ScaleUnit::Pixels:
    break;
  }
  return 1;
}

} // namespace

double FixedMetricsSurface::ScaleX(double value, ScaleUnit from,
                                   ScaleUnit to) const {
  // Goes through pixels: 30 twips / 15 is 2 pixels, and 2 * 2540 / 96 is about 52.9 HIMETRIC.
  return value / PerPixel(from) * PerPixel(to);
}

double FixedMetricsSurface::ScaleY(double value, ScaleUnit from,
                                   ScaleUnit to) const {
  return ScaleX(value, from, to);
}

void FixedMetricsSurface::Print(std::string_view text) {
  // With the default metrics, "ab\rcde" printed at (10, 0) has one CR: Y becomes 13 and X 12, the
  // width of "cde" alone.
  const auto lastCr = text.rfind('\r');
  const auto lines = std::count(text.begin(), text.end(), '\r');
  currentY_ += metrics_.LineHeight() * static_cast<double>(lines);
  currentX_ = lastCr == std::string_view::npos
                  ? currentX_ + TextWidth(text)
                  : TextWidth(text.substr(lastCr + 1));
}

void FixedMetricsSurface::PrintClipped(std::string_view text,
                                       double /*clipLeft*/,
                                       double /*clipRight*/) {
  Print(text);
}

void FixedMetricsSurface::Cls() {
  currentX_ = 0;
  currentY_ = 0;
}

void FixedMetricsSurface::SetBackColor(Colour colour) {
  backColor_ = colour;
  Cls();
}

void FixedMetricsSurface::Line(double, double, double x2, double y2,
                               Colour colour) {
  fillColor_ = colour;
  currentX_ = x2;
  currentY_ = y2;
}

void FixedMetricsSurface::Circle(double x, double y, double, Colour) {
  currentX_ = x;
  currentY_ = y;
}

Outcome FixedMetricsSurface::LoadPicture(const std::string &fileName,
                                         PictureHandle &picture) {
  // Cleared first, so a failed load leaves no earlier picture in the caller's handle.
  picture = nullptr;
  if (fileName.empty()) {
    return {};
  }
  return {kErrFileNotFound, "File not found"};
}

} // namespace cantalo
