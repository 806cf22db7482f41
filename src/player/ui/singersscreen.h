#pragma once

#include "platform/qt/qtsurface.h"
#include "platform/surface.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QScreen;

namespace cantalo {

class PitchLineWidget;
class SingingScore;

// The singers' screen: a window of its own, full screen on the screen
// chosen, that shows the lyric surface and nothing else, for the singers
// while the player window stays the operator's.
class SingersScreen final : public QWidget {
  Q_OBJECT

public:
  explicit SingersScreen(QWidget *parent = nullptr);

  QtSurface &Surface() { return *surface_; }
  // Full screen on `screen`. Where a window cannot place itself (Wayland)
  // the screen is asked for through the window's handle, and the full
  // screen request goes to that output.
  void ShowOn(QScreen *screen);
  // Run when the window took its new size: the picture is fitted and the
  // page drawn again.
  void SetResized(std::function<void()> resized) {
    resized_ = std::move(resized);
  }

  // A line over the foot of the screen, such as the song to come and its
  // singer while the queue's next song waits to start; empty: none.
  void SetNote(const QString &note);

  // Escape on the singers' screen: run when it closes itself.
  void SetClosed(std::function<void()> closed) { closed_ = std::move(closed); }

  // The pitch line's band across the foot of the screen, drawn from `score`
  // in the lyric colours (`back`, `text`, `high`); the lyric surface above
  // it is that much shorter. Null: no band (none exists then).
  void ShowPitchLine(const SingingScore *score, QColor back = {},
                     QColor text = {}, QColor high = {});
  PitchLineWidget *PitchLine() const { return pitchLine_; }
  // The band painted with the next frame the window system draws, while the
  // screen is shown; nothing otherwise.
  void UpdatePitchLine();

  // The line's or the song's score, as the player's status bar shows it, in
  // the screen's top right corner; empty: none.
  void SetScore(const QString &score);

protected:
  void resizeEvent(QResizeEvent *event) override;
  // Keys pressed on the singers' screen are the player's (Space, F11),
  // but Escape, which closes the singers' screen.
  void keyPressEvent(QKeyEvent *event) override;

private:
  // The surface, the band under it, and the note and the score over the
  // surface, for the screen's size.
  void Place();

  QtSurface *surface_ = nullptr;
  PitchLineWidget *pitchLine_ = nullptr;
  QLabel *note_ = nullptr;
  QLabel *score_ = nullptr;
  std::function<void()> resized_;
  std::function<void()> closed_;
};

// What the player core draws on: the player's lyric surface, and the
// singers' screen as well while it is open. Measuring and the print
// position are the player's surface's; every drawing is made on both, on
// the singers' screen with the player's surface centred on it, and its
// background picture scaled to cover the screen with its aspect kept. One
// core drives both, so they show the same pages, highlight and ball.
class SingersTee final : public Surface {
public:
  explicit SingersTee(QtSurface &player) : player_(player) {}

  // The singers' screen to draw on as well (null: none). Its font and
  // colours become the player's; its background picture the player's,
  // scaled to cover it.
  void Attach(QtSurface *singers);
  QtSurface *Singers() const { return singers_; }
  // The singers' screen drawn afresh: its background, then `page` printed
  // at `top` (the page the player shows, without its highlight).
  void Redraw(const std::string &page, double top);
  // The player's surface's place on the singers' screen, pixels.
  int OffsetX() const;
  int OffsetY() const;

  double TextWidth(std::string_view text) const override {
    return player_.TextWidth(text);
  }
  double CharWidth(char c) const override { return player_.CharWidth(c); }
  bool MeasureOnThreads(
      unsigned threads,
      const std::function<void(const TextMeasurer &)> &work) const override {
    return player_.MeasureOnThreads(threads, work);
  }
  double TextHeight(std::string_view text) const override {
    return player_.TextHeight(text);
  }
  void Print(std::string_view text) override;
  void PrintClipped(std::string_view text, double clipLeft,
                    double clipRight) override;
  double CurrentX() const override { return player_.CurrentX(); }
  double CurrentY() const override { return player_.CurrentY(); }
  void SetCurrentX(double x) override { player_.SetCurrentX(x); }
  void SetCurrentY(double y) override { player_.SetCurrentY(y); }
  void Cls() override;
  void Line(double x1, double y1, double x2, double y2, Colour colour) override;
  void Circle(double x, double y, double radius, Colour colour) override;
  void PaintPicture(const PictureHandle &picture, double x, double y,
                    double width, double height, double sourceX, double sourceY,
                    double sourceWidth, double sourceHeight) override;
  double ScaleWidth() const override { return player_.ScaleWidth(); }
  double ScaleHeight() const override { return player_.ScaleHeight(); }
  double ScaleX(double value, ScaleUnit from, ScaleUnit to) const override {
    return player_.ScaleX(value, from, to);
  }
  double ScaleY(double value, ScaleUnit from, ScaleUnit to) const override {
    return player_.ScaleY(value, from, to);
  }
  Colour BackColor() const override { return player_.BackColor(); }
  void SetBackColor(Colour colour) override;
  Colour ForeColor() const override { return player_.ForeColor(); }
  void SetForeColor(Colour colour) override;
  Colour FillColor() const override { return player_.FillColor(); }
  void SetFillColor(Colour colour) override;
  SurfaceFont Font() const override { return player_.Font(); }
  void SetFont(const SurfaceFont &font) override;
  PictureHandle Picture() const override { return player_.Picture(); }
  void SetPicture(PictureHandle picture) override;
  Outcome LoadPicture(const std::string &fileName,
                      PictureHandle &picture) override {
    return player_.LoadPicture(fileName, picture);
  }

private:
  // Prints on the singers' screen what was printed on the player's surface
  // at (x, y): each line after a CR starts at the offset, not at 0.
  void MirrorPrint(std::string_view text, double x, double y,
                   const std::pair<double, double> *clip);
  // The player's picture scaled to cover the singers' screen, centred.
  void FitPicture();
  // The singers' picture put back over a rectangle of the singers' screen.
  void PatchSingers(double x, double y, double width, double height);

  QtSurface &player_;
  QtSurface *singers_ = nullptr;
  PictureHandle singersPicture_;
};

} // namespace cantalo
