/*
 * Stands in for a drawing surface in tests: a drawing call appends an entry to `ops` instead of
 * painting, stamped with the fill and fore colours in force at that moment. Text is measured by
 * the fixed metrics, so the recorded coordinates are exact. Print, Cls, Line and Circle also move
 * the current position, which the next Print records as its origin, so the order of calls shapes
 * what is recorded. Pictures are answered from a map the test fills beforehand.
 */
#include "fakes/recordingsurface.h"

#include <algorithm>

namespace cantalo::testing {

namespace {

// Units in one pixel at 96 DPI: 1440 twips to the inch give 15, and 2540 HIMETRIC to the inch give
// about 26.46.
constexpr double kTwipsPerPixel = 15;
constexpr double kHimetricPerPixel = 2540.0 / 96.0;

double PerPixel(ScaleUnit unit) {
  switch (unit) {
  case ScaleUnit::Twips:
    return kTwipsPerPixel;
  case ScaleUnit::Himetric:
    return kHimetricPerPixel;
  case ScaleUnit::Pixels:
    break;
  }
  return 1;
}

} // namespace

RecordingSurface::RecordingSurface(double scaleWidth, double scaleHeight,
                                   double charWidth, double lineHeight)
    : scaleWidth_(scaleWidth), scaleHeight_(scaleHeight),
      metrics_(charWidth, lineHeight) {}

// The fixed metrics are shared with the dump tool's layout surface.
double RecordingSurface::TextWidth(std::string_view text) const {
  return metrics_.TextWidth(text);
}

double RecordingSurface::TextHeight(std::string_view text) const {
  return metrics_.TextHeight(text);
}

// Converts by way of pixels: 30 twips / 15 = 2 pixels, which is about 52.9 in HIMETRIC.
double RecordingSurface::ScaleX(double value, ScaleUnit from,
                                ScaleUnit to) const {
  return value / PerPixel(from) * PerPixel(to);
}

double RecordingSurface::ScaleY(double value, ScaleUnit from,
                                ScaleUnit to) const {
  return ScaleX(value, from, to);
}

// Records the origin before moving it. Only '\r' counts as a line break. With the default metrics,
// "ab\rcd" printed at (20, 0) leaves the position at (8, 13): after a break x restarts from 0, not
// from where the text began.
void RecordingSurface::Print(std::string_view text) {
  ops.push_back({.kind = OpKind::Print,
                 .text = std::string(text),
                 .x1 = currentX_,
                 .y1 = currentY_,
                 .fill = fillColor_,
                 .fore = foreColor_});
  // Leaves the position after the last line printed, as the real one does.
  const auto lastCr = text.rfind('\r');
  const auto lines = std::count(text.begin(), text.end(), '\r');
  currentY_ += metrics_.LineHeight() * static_cast<double>(lines);
  currentX_ = lastCr == std::string_view::npos
                  ? currentX_ + TextWidth(text)
                  : TextWidth(text.substr(lastCr + 1));
}

void RecordingSurface::Cls() {
  ops.push_back({.kind = OpKind::Cls,
                 .colour = backColor_,
                 .fill = fillColor_,
                 .fore = foreColor_});
  currentX_ = 0;
  currentY_ = 0;
}

void RecordingSurface::SetBackColor(Colour colour) {
  // Stored before Cls, so that the recorded clearing carries the new colour. An unchanged colour
  // records a Cls too.
  backColor_ = colour;
  Cls();
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2,
                            Colour colour) {
  // The line's colour stays behind as the fill colour, so a Circle drawn next is recorded with it
  // unless SetFillColor comes between.
  fillColor_ = colour;
  ops.push_back({.kind = OpKind::Line,
                 .x1 = x1,
                 .y1 = y1,
                 .x2 = x2,
                 .y2 = y2,
                 .colour = colour,
                 .fill = fillColor_,
                 .fore = foreColor_});
  currentX_ = x2;
  currentY_ = y2;
}

void RecordingSurface::Circle(double x, double y, double radius,
                              Colour colour) {
  ops.push_back({.kind = OpKind::Circle,
                 .x1 = x,
                 .y1 = y,
                 .x2 = radius,
                 .colour = colour,
                 .fill = fillColor_,
                 .fore = foreColor_});
  currentX_ = x;
  currentY_ = y;
}

void RecordingSurface::PaintPicture(const PictureHandle &, double x, double y,
                                    double width, double height, double sourceX,
                                    double sourceY, double sourceWidth,
                                    double sourceHeight) {
  // The picture itself is not recorded, only where it goes and which part is taken; the current
  // position stays where it was.
  ops.push_back({.kind = OpKind::PaintPicture,
                 .x1 = x,
                 .y1 = y,
                 .x2 = width,
                 .y2 = height,
                 .sourceX = sourceX,
                 .sourceY = sourceY,
                 .sourceWidth = sourceWidth,
                 .sourceHeight = sourceHeight,
                 .fill = fillColor_,
                 .fore = foreColor_});
}

LoadPictureResult RecordingSurface::LoadPicture(const std::string &fileName) {
  // An empty name never reaches the map and gives the default result, not the file-not-found
  // error.
  if (fileName.empty()) {
    return {};
  }
  auto found = pictures.find(fileName);
  if (found == pictures.end()) {
    return {nullptr, kErrFileNotFound};
  }
  return found->second;
}

} // namespace cantalo::testing
