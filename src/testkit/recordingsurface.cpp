/*
 * Turns each drawing call into one entry of `ops`, in call order, together with the fill and fore
 * colours in force. Except for pictures, the call is also handed to FixedMetricsSurface, which
 * holds the surface's state. Pictures are loaded from the `pictures` map, not from disk.
 */
#include "testkit/recordingsurface.h"

namespace cantalo::testing {

void RecordingSurface::Print(std::string_view text) {
  // Recorded before the base class prints, so x1 and y1 hold where the text starts, whatever
  // printing does to the current position. The designated initialisers must follow the order of
  // Op's fields.
  ops.push_back({.kind = OpKind::Print,
                 .text = std::string(text),
                 .x1 = CurrentX(),
                 .y1 = CurrentY(),
                 .fill = FillColor(),
                 .fore = ForeColor()});
  FixedMetricsSurface::Print(text);
}

void RecordingSurface::PrintClipped(std::string_view text, double clipLeft,
                                    double clipRight) {
  ops.push_back({.kind = OpKind::Print,
                 .text = std::string(text),
                 .x1 = CurrentX(),
                 .y1 = CurrentY(),
                 .x2 = clipRight,
                 .sourceX = clipLeft,
                 .fill = FillColor(),
                 .fore = ForeColor(),
                 .clipped = true});
  // The clip is only recorded: the base class gets the full text, just as for an unclipped print.
  FixedMetricsSurface::Print(text);
}

void RecordingSurface::Cls() {
  ops.push_back({.kind = OpKind::Cls,
                 .colour = BackColor(),
                 .fill = FillColor(),
                 .fore = ForeColor()});
  FixedMetricsSurface::Cls();
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2,
                            Colour colour) {
  // Unlike the other operations, this one draws first, so the colours recorded are those after the
  // base call.
  FixedMetricsSurface::Line(x1, y1, x2, y2, colour);
  ops.push_back({.kind = OpKind::Line,
                 .x1 = x1,
                 .y1 = y1,
                 .x2 = x2,
                 .y2 = y2,
                 .colour = colour,
                 .fill = FillColor(),
                 .fore = ForeColor()});
}

void RecordingSurface::Circle(double x, double y, double radius,
                              Colour colour) {
  ops.push_back({.kind = OpKind::Circle,
                 .x1 = x,
                 .y1 = y,
                 .x2 = radius,
                 .colour = colour,
                 .fill = FillColor(),
                 .fore = ForeColor()});
  FixedMetricsSurface::Circle(x, y, radius, colour);
}

void RecordingSurface::PaintPicture(const PictureHandle &, double x, double y,
                                    double width, double height, double sourceX,
                                    double sourceY, double sourceWidth,
                                    double sourceHeight) {
  // The picture handle is not kept, so a test can check only where and from which part it was
  // painted.
  ops.push_back({.kind = OpKind::PaintPicture,
                 .x1 = x,
                 .y1 = y,
                 .x2 = width,
                 .y2 = height,
                 .sourceX = sourceX,
                 .sourceY = sourceY,
                 .sourceWidth = sourceWidth,
                 .sourceHeight = sourceHeight,
                 .fill = FillColor(),
                 .fore = ForeColor()});
}

Outcome RecordingSurface::LoadPicture(const std::string &fileName,
                                      PictureHandle &picture) {
  // Cleared first, so every failure below leaves the caller with a null picture instead of an
  // earlier one.
  picture = nullptr;
  // An empty name succeeds with no picture and is never looked up in the map.
  if (fileName.empty()) {
    return {};
  }
  auto found = pictures.find(fileName);
  if (found == pictures.end()) {
    return {kErrFileNotFound, "File not found"};
  }
  // A non-zero error wins over a stored picture: an entry with error 7 returns 7 with an empty
  // message, and the picture stays null.
  if (found->second.error != 0) {
    return {found->second.error, {}};
  }
  picture = found->second.picture;
  return {};
}

} // namespace cantalo::testing
