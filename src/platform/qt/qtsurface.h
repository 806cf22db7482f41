#pragma once

#include "platform/qt/qtpicture.h"
#include "platform/qt/textdecoder.h"
#include "platform/qt/textwidthcache.h"
#include "platform/surface.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cantalo {

class MeasuringThreads;
class ThreadMeasurer;

// The lyric surface: a widget that draws into an off-screen image its own size,
// so drawing persists between paint events, and paints that image. The screen
// is repainted at most once per display frame however often it is drawn on.
// On a high-DPI screen the image has the screen's device pixels (its size
// times the device-pixel ratio), so text, boxes, the ball and the picture are
// drawn at the screen's own resolution, while every measure and position stays
// in logical pixels.
class QtSurface final : public QWidget, public Surface {
  Q_OBJECT

public:
  explicit QtSurface(QWidget *parent = nullptr);
  ~QtSurface() override;

  double TextWidth(std::string_view text) const override;
  double CharWidth(char c) const override;
  // On the caller's thread and threads of the surface's own, started when
  // first needed and kept until the surface goes, each measuring in a font
  // made on it.
  bool MeasureOnThreads(
      unsigned threads,
      const std::function<void(const TextMeasurer &)> &work) const override;
  double TextHeight(std::string_view text) const override;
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
  void PaintPicture(const PictureHandle &picture, double x, double y,
                    double width, double height, double sourceX, double sourceY,
                    double sourceWidth, double sourceHeight) override;

  double ScaleWidth() const override { return width(); }
  double ScaleHeight() const override { return height(); }
  double ScaleX(double value, ScaleUnit from, ScaleUnit to) const override;
  double ScaleY(double value, ScaleUnit from, ScaleUnit to) const override;

  Colour BackColor() const override { return backColor_; }
  void SetBackColor(Colour colour) override;
  Colour ForeColor() const override { return foreColor_; }
  void SetForeColor(Colour colour) override { foreColor_ = colour; }
  Colour FillColor() const override { return fillColor_; }
  void SetFillColor(Colour colour) override { fillColor_ = colour; }

  SurfaceFont Font() const override { return font_; }
  void SetFont(const SurfaceFont &font) override;

  PictureHandle Picture() const override { return picture_; }
  void SetPicture(PictureHandle picture) override;
  Outcome LoadPicture(const std::string &fileName,
                      PictureHandle &picture) override;

  // The off-screen image: what the surface shows, in device pixels (its
  // device-pixel ratio is the screen's).
  const QImage &Image() const {
    Fit();
    DrawHeldCircle();
    return image_;
  }
  // How the song's bytes are shown, measured and printed: Windows-1252
  // unless set.
  // The widths kept so far were measured in the old decoder's characters.
  void SetTextDecoder(TextDecoder decoder) {
    decoder_ = std::move(decoder);
    ForgetWidths();
  }
  const TextDecoder &Decoder() const { return decoder_; }

  // The toolkit font that measures and prints.
  const QFont &DrawingFont() const { return qfont_; }

  // One display frame, the shortest time between two repaints, in ms.
  static constexpr int kFrameMilliseconds = 16;

  // In how many ms the screen is repainted for the drawing so far; -1 when
  // no repaint is waiting.
  int PendingRepaintDelay() const;
  // The drawing so far painted on the screen now, not at the next frame (a
  // syllable lit at its time); nothing when nothing changed.
  void ShowNow();
  // ShowNow on every surface of the windows shown (the player's, the
  // singers' screen), without looking through the windows' children.
  static void ShowAllNow();
  // The millisecond clock the repaints are paced by (a steady one unless a
  // test sets its own).
  void SetRepaintClock(std::function<qint64()> nowMs) {
    nowMs_ = std::move(nowMs);
  }

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  // Makes the image the widget's size again, keeping the drawing where it
  // was (a hidden widget is resized without resize events).
  void Fit() const;
  void PaintBackground(QImage &image) const;
  // New metrics for the current font and image; what was measured with the
  // old ones is forgotten.
  void ResetMetrics() const;
  void Changed();
  // Asks the toolkit to paint what changed since the last repaint: at once
  // (`now`), or with its next paint.
  void Repaint(bool now);
  // Draws the circle held back, if any, into the image.
  void DrawHeldCircle() const;
  // Before a drawing other than a circle: the held circle is drawn first.
  // `area` is what it draws on.
  void BeforeDrawing(QRect area);
  double PixelsPer(ScaleUnit unit, double dpi) const;
  // A logical coordinate in device pixels, to the nearest (halves up): boxes,
  // picture patches and the ball all meet on the same whole device pixels.
  int Device(double logical) const;
  // The device pixels of the logical pixels `area` covers.
  QRect DeviceRect(QRect area) const;
  // A box of device pixels filled with `colour`.
  void FillDevice(QRect device, Colour colour) const;
  // `picture` as the background shows it: over the back colour, at the
  // image's resolution. Kept for the last picture and ratio asked for.
  const QImage *DevicePicture(const PictureHandle &picture) const;
  // Print, clipped to a slice across when one is given.
  void PrintLines(std::string_view text,
                  std::optional<std::pair<double, double>> clip);

  // A circle in whole pixels and its colours; the fill colour counts only for
  // a radius above 0. Two circles of the same place and radius cover the same
  // pixels, so a second one replaces the first, and drawing one again over
  // itself changes nothing.
  struct CircleDrawing {
    int cx = 0;
    int cy = 0;
    int r = 0;
    Colour pen = 0;
    Colour fill = 0;
    bool SamePixels(const CircleDrawing &other) const {
      return cx == other.cx && cy == other.cy && r == other.r;
    }
    bool operator==(const CircleDrawing &) const = default;
  };
  // The ball is erased and drawn again at every tick, mostly where it was:
  // the last circle is held back until something else is drawn or the image
  // is shown, so that an erase and a redraw in the same place cost nothing.
  mutable std::optional<CircleDrawing> heldCircle_;
  // The last drawing of the picture with the held circle, when it was a
  // circle.
  mutable std::optional<CircleDrawing> lastCircle_;
  // The last drawing in the image itself, when it was a circle.
  mutable std::optional<CircleDrawing> drawnCircle_;
  // What of the image changed since the last repaint was asked for; empty
  // when nothing did.
  mutable QRect changedArea_;

  mutable QImage image_;
  // The image's device pixels per logical pixel.
  mutable double dpr_ = 1;
  mutable PictureHandle devicePictureFor_;
  mutable double devicePictureRatio_ = 0;
  mutable Colour devicePictureBack_ = 0;
  mutable QImage devicePicture_;
  QFont qfont_;
  mutable QFontMetricsF metrics_;
  // Widths measured in the current metrics: the layout measures the same
  // words and heads again on every wrap and page.
  mutable TextWidthCache widths_;
  void ForgetWidths() const;
  // Single characters' widths, measured once.
  mutable KnownCharWidths chars_;
  // The reused room of a decoded text.
  mutable QString decoded_;
  mutable std::unique_ptr<MeasuringThreads> measuringThreads_;
  // The measurer of the surface's own thread, which measures too.
  mutable std::unique_ptr<ThreadMeasurer> ownMeasurer_;
  // Keeps what `measurer` measured in its last run.
  void KeepMeasured(ThreadMeasurer &measurer) const;
  SurfaceFont font_;
  TextDecoder decoder_;
  PictureHandle picture_;
  double currentX_ = 0;
  double currentY_ = 0;
  Colour backColor_ = kButtonFace;
  Colour foreColor_ = kBlack;
  Colour fillColor_ = kBlack;
  QTimer repaintTimer_;
  QElapsedTimer steady_;
  std::function<qint64()> nowMs_;
  // When the last repaint was asked for; none yet.
  std::optional<qint64> lastUpdateMs_;
};

} // namespace cantalo
