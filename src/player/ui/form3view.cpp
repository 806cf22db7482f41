// The player window as its controller sees it: its placement in twips, the
// screens, the caption, and the places of the lyric surface, the position
// bar, the logo and the transport.
#include "player/ui/form3.h"

#include "platform/qt/mmcontrol.h"
#include "platform/qt/qtlabel.h"
#include "platform/qt/qtpositionbar.h"
#include "platform/qt/qtsurface.h"
#include "platform/rounding.h"
#include "player/ui/form3places.h"
#include "player/ui/pitchlinewidget.h"
#include "ui/formlayout.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

namespace cantalo {

namespace {

// Qt's largest widget size.
constexpr int kLargestSize = 16777215;

} // namespace

// While the window is hidden its frame isn't known, so the geometry stored here is the outer
// rectangle wanted later. Each placement setter calls this after its change, so the last one
// leaves the complete rectangle; once the window is visible the stored value is no longer
// overwritten.
void Form3::RememberOuter() {
  if (!isVisible()) {
    outer_ = frameGeometry();
  }
}

// Takes effect once. If 800 by 600 was stored and the frame adds 8 and 30 pixels, the shown window
// measures 808 by 630 outside; the inner size becomes 792 by 570, which brings the outside back to
// 800 by 600.
void Form3::KeepOuterPlacement() {
  // In these states the geometry is not the normal placement, so the stored rectangle waits for a
  // later call.
  if (!outer_ || !isVisible() ||
      (windowState() &
       (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    return;
  }
  const QRect frame = frameGeometry();
  const int frameWidth = frame.width() - width();
  const int frameHeight = frame.height() - height();
  if (frameWidth <= 0 && frameHeight <= 0) {
    return; // no frame yet, or none at all
  }
  const QRect wanted = *outer_;
  // Cleared before the resize and move, so a call made while they take effect finds nothing left
  // to do.
  outer_.reset();
  if (frame != wanted) {
    resize(std::max(1, wanted.width() - frameWidth),
           std::max(1, wanted.height() - frameHeight));
    move(wanted.topLeft());
  }
}

// Works upwards from the bottom edge. At 15 twips per pixel the bar is 25 pixels and the band 72,
// so in a window 600 high they start at 575 and 503.
void Form3::PlaceStatusBar() {
  const int barHeight = Pixels(kStatusBarHeight);
  StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);
  if (pitchLine_ != nullptr) {
    const int bandHeight = Pixels(kPitchLineHeight);
    pitchLine_->setGeometry(0, height() - barHeight - bandHeight, width(),
                            bandHeight);
  }
}

// A twip is 1/1440 inch, so 96 dots per inch gives 15 twips per pixel.
double Form3::TwipsPerPixel() const { return 1440.0 / LogicalDpi(this); }

int Form3::Pixels(double twips) const {
  return RoundToInt32(twips / TwipsPerPixel());
}

// Full screen and a maximise still pending both count as maximised, so the controller reads back
// the state it asked for before it is applied.
std::int16_t Form3::WindowState() const {
  if (maximisePending_ || isMaximized() || isFullScreen()) {
    return kWindowMaximised;
  }
  return isMinimized() ? kWindowMinimised : kWindowNormal;
}

void Form3::SetWindowState(std::int16_t state) {
  if (state == kWindowMaximised && !loaded_) {
    maximisePending_ = true;
    return;
  }
  // A later request replaces a maximise that was still waiting.
  maximisePending_ = false;
  switch (state) {
  case kWindowMinimised:
    setWindowState(Qt::WindowMinimized);
    break;
  case kWindowMaximised:
    setWindowState(Qt::WindowMaximized);
    break;
  default:
    setWindowState(Qt::WindowNoState);
    break;
  }
}

void Form3::SetFullScreen(bool on) {
  // The other states stay as they were (a maximised window goes back to
  // maximised); the toolkit keeps the normal placement meanwhile.
  Qt::WindowStates states = windowState();
  states.setFlag(Qt::WindowFullScreen, on);
  setWindowState(states);
}

double Form3::Top() const { return frameGeometry().y() * TwipsPerPixel(); }

double Form3::Left() const { return frameGeometry().x() * TwipsPerPixel(); }

double Form3::Width() const {
  return frameGeometry().width() * TwipsPerPixel();
}

double Form3::Height() const {
  return frameGeometry().height() * TwipsPerPixel();
}

void Form3::SetTop(double twips) {
  // Qt's move places the frame's corner, so the other coordinate comes from the frame too.
  // Negative values stay allowed, since a screen can lie above or left of the primary one.
  move(frameGeometry().x(),
       std::clamp(Pixels(twips), -kLargestSize, kLargestSize));
  RememberOuter();
}

void Form3::SetLeft(double twips) {
  move(std::clamp(Pixels(twips), -kLargestSize, kLargestSize),
       frameGeometry().y());
  RememberOuter();
}

void Form3::SetWidth(double twips) {
  // Comes before the measurements, because raising the minimum size can itself enlarge the window.
  KeepUsableSize();
  // The outer width less the frame, as far as the frame is known.
  const int frame = frameGeometry().width() - width();
  const int inner = std::clamp(Pixels(twips) - frame, 1, kLargestSize);
  resize(inner, height());
  RememberOuter();
}

void Form3::SetHeight(double twips) {
  KeepUsableSize();
  const int frame = frameGeometry().height() - height();
  const int inner = std::clamp(Pixels(twips) - frame, 1, kLargestSize);
  resize(width(), inner);
  RememberOuter();
}

TwipsSize Form3::ScreenSize() const {
  const QScreen *where = screen();
  if (where == nullptr) {
    where = QGuiApplication::primaryScreen();
  }
  if (where == nullptr) {
    return {};
  }
  const double tpp = TwipsPerPixel();
  return {where->geometry().width() * tpp, where->geometry().height() * tpp};
}

// Every screen is scaled by this window's own factor, so the rectangles compare directly with Top
// and Left.
std::vector<TwipsRectangle> Form3::Screens() const {
  std::vector<TwipsRectangle> screens;
  const double tpp = TwipsPerPixel();
  for (const QScreen *each : QGuiApplication::screens()) {
    const QRect place = each->geometry();
    screens.push_back(TwipsRectangle{place.x() * tpp, place.y() * tpp,
                                     place.width() * tpp,
                                     place.height() * tpp});
  }
  return screens;
}

void Form3::SetCaption(const std::string &bytes, CaptionText kind) {
  // Song text uses the decoder held at this moment, so the encoding has to be set first; a title
  // already shown is not decoded again. Other captions are file name bytes in the system's
  // encoding.
  setWindowTitle(kind == CaptionText::Song
                     ? decoder_.Decode(bytes)
                     : QFile::decodeName(QByteArray::fromStdString(bytes)));
}

void Form3::SetTextEncoding(TextEncoding encoding) {
  decoder_ = TextDecoder(encoding);
  Picture1->SetTextDecoder(decoder_);
  Label1->SetTextDecoder(decoder_);
}

// In pixels, unlike the window's placement. Each part is rounded by itself, as in PlaceStatusBar,
// so the heights agree: 144 + 25 = 169 at 15 twips per pixel, or 241 with the band.
double Form3::SurfaceReserve() const {
  return Pixels(kPicture1Top) + Pixels(kStatusBarHeight) +
         (pitchLine_ != nullptr ? Pixels(kPitchLineHeight) : 0);
}

void Form3::SetPicture1Size(double width, double height) {
  Picture1->resize(RoundToInt32(width), RoundToInt32(height));
}

double Form3::VScroll1Width() const { return VScroll1->width(); }

// The controller's positions for the inner controls are pixels already, so they are only rounded;
// the vertical place stays.
void Form3::SetVScroll1Left(double left) {
  VScroll1->move(RoundToInt32(left), VScroll1->y());
}

void Form3::SetVScroll1Height(double height) {
  VScroll1->resize(VScroll1->width(), RoundToInt32(height));
}

double Form3::Image1Width() const { return Image1->width(); }

void Form3::SetImage1Left(double left) {
  Image1->move(RoundToInt32(left), Image1->y());
}

double Form3::MMControl1Width() const { return MMControl1->width(); }

void Form3::SetMMControl1Left(double left) {
  MMControl1->move(RoundToInt32(left), MMControl1->y());
}

} // namespace cantalo
