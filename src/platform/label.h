#pragma once

#include "platform/colour.h"
#include "platform/surface.h"

#include <string>
#include <string_view>

namespace cantalo {

// A transparent text label over a drawing surface. Its caption is song bytes
// (Windows-1252 unless the label is set to another encoding); each CR starts a
// new line and a line wider than the label is wrapped at spaces. Placement and
// size are pixels in the surface.
class Label {
public:
  virtual ~Label() = default;

  virtual std::string Caption() const = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  virtual Colour ForeColor() const = 0;
  virtual void SetForeColor(Colour colour) = 0;
  virtual SurfaceFont Font() const = 0;
  virtual void SetFont(const SurfaceFont &font) = 0;

  virtual double Left() const = 0;
  virtual double Top() const = 0;
  virtual double Width() const = 0;
  virtual double Height() const = 0;
  virtual void SetLeft(double left) = 0;
  virtual void SetTop(double top) = 0;
  virtual void SetWidth(double width) = 0;
  virtual void SetHeight(double height) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;

  // Repaints the label on the screen at once.
  virtual void Refresh() = 0;
};

} // namespace cantalo
