#include "player/ui/qtpacertimers.h"

#include "platform/qt/qtsurface.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace cantalo {

namespace {

// A frame of the primary screen in whole milliseconds; 60 Hz when the
// screen does not say.
int FrameMillisecondsOfScreen() {
  double hertz = 60;
  if (const QScreen *screen = QGuiApplication::primaryScreen();
      screen != nullptr && screen->refreshRate() >= 1) {
    hertz = screen->refreshRate();
  }
  return std::clamp(static_cast<int>(std::lround(1000.0 / hertz)), 4, 50);
}

} // namespace

QtPacerTimers::QtPacerTimers() {
  frame_.setTimerType(Qt::PreciseTimer);
  frame_.setInterval(FrameMillisecondsOfScreen());
  due_.setTimerType(Qt::PreciseTimer);
  due_.setSingleShot(true);
  // Each tick's drawing is painted in the same wake-up as the tick: the
  // frame timer keeps the display's pace already, and a repaint timer of its
  // own would wake the thread a second time.
  connect(&frame_, &QTimer::timeout, this, [this] {
    if (tick_) {
      tick_();
    }
    PaintNow();
  });
  connect(&due_, &QTimer::timeout, this, [this] {
    if (tick_) {
      tick_();
    }
    // The frames count on from this tick: the frame tick due within a frame
    // would draw the ball hardly moved and wake the thread once more.
    if (frame_.isActive()) {
      frame_.start();
    }
    PaintNow();
  });
}

void QtPacerTimers::PaintNow() {
  // What the tick drew goes to the screen now rather than at the end of the
  // surface's frame: the lyric surfaces of the windows shown (the player's, the
  // singers' screen) paint what changed at once.
  QtSurface::ShowAllNow();
}

void QtPacerTimers::SetTick(std::function<void()> tick) {
  tick_ = std::move(tick);
}

void QtPacerTimers::StartFrames() {
  if (!frame_.isActive()) {
    frame_.start();
  }
}

void QtPacerTimers::StopFrames() { frame_.stop(); }

void QtPacerTimers::StartDue(int milliseconds) {
  due_.start(std::max(0, milliseconds));
}

void QtPacerTimers::StopDue() { due_.stop(); }

} // namespace cantalo
