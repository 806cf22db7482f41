#pragma once

#include "base/outcome.h"
#include "platform/colour.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace cantalo {

// Units of ScaleX / ScaleY, numbered as the system numbers them.
enum class ScaleUnit { Twips = 1, Pixels = 3, Himetric = 8 };

// The font a surface measures and prints in. Size in points.
struct SurfaceFont {
  std::string name = "System";
  double size = 8;
  bool bold = false;
  bool italic = false;
};

// A loaded picture. Sizes are HIMETRIC (0.01 mm).
class SurfacePicture {
public:
  virtual ~SurfacePicture() = default;
  virtual double Width() const = 0;
  virtual double Height() const = 0;
};

// Null is the empty picture.
using PictureHandle = std::shared_ptr<const SurfacePicture>;

// How LoadPicture fails: its outcome's code is the system's error number.
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrPathNotFound = 76;
inline constexpr int kErrInvalidPicture = 481;

// What measures text: a surface, or a measurer of its own that another
// thread may use.
class TextMeasurer {
public:
  virtual ~TextMeasurer() = default;

  // Width in pixels of a text without CR, trailing spaces included.
  virtual double TextWidth(std::string_view text) const = 0;
  // The width of one character alone, to estimate longer texts by: a text's
  // TextWidth may differ a little from its characters' sum (kerning,
  // shaping), so only TextWidth decides.
  virtual double CharWidth(char c) const {
    return TextWidth(std::string_view(&c, 1));
  }
};

// A drawing surface measured in pixels from its top-left corner, with solid
// fill. Text arrives as song bytes, shown in the surface's encoding
// (Windows-1252, one character per byte, unless set otherwise). CR (13)
// separates lines; a text is measured and printed whole, never cut inside
// a character.
class Surface : public TextMeasurer {
public:
  // Runs `work` on up to `threads` threads at once (the caller's may be one),
  // each call with a measurer of its own that gives exactly this surface's
  // TextWidth and CharWidth, and returns once every call has. `work` must
  // not throw. While it runs the surface is neither changed nor measured;
  // what the measurers measured is kept by the surface afterwards. False,
  // with nothing run, when the surface measures on the caller's thread only
  // (the default).
  virtual bool MeasureOnThreads(
      unsigned /*threads*/,
      const std::function<void(const TextMeasurer &)> & /*work*/) const {
    return false;
  }

  // The line height times one more than the number of CR in `text`.
  virtual double TextHeight(std::string_view text) const = 0;

  // Glyphs only, in ForeColor, at CurrentX/CurrentY; each CR starts a new line
  // at x = 0, one line height lower.
  virtual void Print(std::string_view text) = 0;
  // Print, drawing only what lies between x = `clipLeft` and `clipRight`
  // (pixels): a text that fills from the left a slice at a time. The print
  // position moves as Print moves it.
  virtual void PrintClipped(std::string_view text, double clipLeft,
                            double clipRight) = 0;

  virtual double CurrentX() const = 0;
  virtual double CurrentY() const = 0;
  virtual void SetCurrentX(double x) = 0;
  virtual void SetCurrentY(double y) = 0;

  // Erases all drawing: BackColor and the picture show again.
  virtual void Cls() = 0;
  // A solid box in `colour` covering both corners; FillColor is set to `colour`
  // first. Leaves CurrentX/CurrentY at the second corner.
  virtual void Line(double x1, double y1, double x2, double y2,
                    Colour colour) = 0;
  // A disc filled with FillColor and outlined in `colour`, within the square of
  // side 2r + 1 around the centre. Leaves CurrentX/CurrentY at the centre.
  virtual void Circle(double x, double y, double radius, Colour colour) = 0;
  // Copies the source rectangle of `picture` unscaled (SRCCOPY); callers pass
  // the same rectangle twice.
  virtual void PaintPicture(const PictureHandle &picture, double x, double y,
                            double width, double height, double sourceX,
                            double sourceY, double sourceWidth,
                            double sourceHeight) = 0;

  // Inner size in pixels, current after a resize.
  virtual double ScaleWidth() const = 0;
  virtual double ScaleHeight() const = 0;
  virtual double ScaleX(double value, ScaleUnit from, ScaleUnit to) const = 0;
  virtual double ScaleY(double value, ScaleUnit from, ScaleUnit to) const = 0;

  virtual Colour BackColor() const = 0;
  // Setting the background colour erases all drawing, as Cls does.
  virtual void SetBackColor(Colour colour) = 0;
  virtual Colour ForeColor() const = 0;
  virtual void SetForeColor(Colour colour) = 0;
  virtual Colour FillColor() const = 0;
  virtual void SetFillColor(Colour colour) = 0;

  virtual SurfaceFont Font() const = 0;
  virtual void SetFont(const SurfaceFont &font) = 0;

  // Drawn at (0, 0) in its own size, under all drawing.
  virtual PictureHandle Picture() const = 0;
  virtual void SetPicture(PictureHandle picture) = 0;

  // Loads the picture in `fileName` into `picture`; an empty `fileName`
  // gives the empty picture. A failure leaves `picture` empty, and its code
  // is kErrFileNotFound, kErrPathNotFound or kErrInvalidPicture.
  virtual Outcome LoadPicture(const std::string &fileName,
                              PictureHandle &picture) = 0;
};

} // namespace cantalo
