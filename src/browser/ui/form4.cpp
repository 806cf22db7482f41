#include "browser/ui/form4.h"

#include "ui/formlayout.h"
#include "ui/logo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>

namespace cantalo {

namespace {

// Client area in twips.
constexpr int kWidthTwips = 3375;
constexpr int kHeightTwips = 1305;

// How long the splash waits to be painted before the browser loads all the
// same (a window manager that never maps it).
constexpr int kPaintWaitMs = 1000;

} // namespace

Form4::Form4(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      picture_(LogoPicture()) {
  setObjectName(QStringLiteral("Form4"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Loading..."));
  const double dpi = LogicalDpi(this);
  setFixedSize(TwipsToPixels(kWidthTwips, dpi),
               TwipsToPixels(kHeightTwips, dpi));
}

void Form4::Load(const std::function<void()> &showBrowser,
                 const std::function<void()> &prepare) {
  CentreOnScreen(*this);
  show();
  if (prepare) {
    prepare();
  }
  // The browser's loading holds the event loop, so the splash must be on
  // the screen first: under a window manager it is mapped, and so exposed
  // and painted, only some time after show(). Wait for that first paint.
  if (!painted_) {
    QEventLoop waiting;
    waiting_ = &waiting;
    QTimer::singleShot(kPaintWaitMs, &waiting, &QEventLoop::quit);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    waiting_ = nullptr;
  }
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (showBrowser) {
    showBrowser();
  }
}

void Form4::Unload() {
  hide();
  deleteLater();
}

void Form4::paintEvent(QPaintEvent * /*event*/) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
  painted_ = true;
  if (waiting_ != nullptr) {
    // Quit once this paint has been handed to the screen.
    QTimer::singleShot(0, waiting_, &QEventLoop::quit);
  }
}

} // namespace cantalo
