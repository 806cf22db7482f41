/*
 * Converts lengths given in twips to whole pixels and uses them to place widgets; other helpers
 * widen a caption and centre a window, working in pixels from the start. The rectangle and placing
 * helpers go through the one length conversion, so all measures round alike. No state is kept
 * between calls.
 */
#include "ui/formlayout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace cantalo {

int TwipsToPixels(int twips, double logicalDpi) {
  // nearbyint follows the current rounding mode, halves to even by default: at 144 DPI, 25 twips
  // are 2.5 pixels and give 2.
  return static_cast<int>(std::nearbyint(twips * logicalDpi / 1440.0));
}

QRect TwipsRect(int left, int top, int width, int height, double logicalDpi) {
  return {TwipsToPixels(left, logicalDpi), TwipsToPixels(top, logicalDpi),
          TwipsToPixels(width, logicalDpi), TwipsToPixels(height, logicalDpi)};
}

void PlaceInTwips(QWidget &control, int left, int top, int width, int height,
                  double logicalDpi) {
  control.setGeometry(TwipsRect(left, top, width, height, logicalDpi));
}

void FitCaption(QWidget &caption) {
  const int needed = caption.sizeHint().width();
  if (needed > caption.width()) {
    caption.resize(needed, caption.height());
  }
}

double LogicalDpi(const QWidget *widget) {
  const QScreen *screen =
      widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    screen = QGuiApplication::primaryScreen();
  }
  return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

QPoint CentredTopLeft(const QRect &screen, const QSize &window) {
  // A window wider than the screen gets a negative offset, so it sticks out on both sides.
  return {screen.left() + (screen.width() - window.width()) / 2,
          screen.top() + (screen.height() - window.height()) / 2};
}

void CentreOnScreen(QWidget &window) {
  const QScreen *screen = window.screen();
  if (screen == nullptr) {
    return;
  }
  // Before the window is first shown its frame is not known; its client
  // size stands in for it then.
  const QSize outer =
      window.isVisible() ? window.frameGeometry().size() : window.size();
  window.move(CentredTopLeft(screen->geometry(), outer));
}

} // namespace cantalo
