#include "browser/form4.h"

#include "ui/formlayout.h"
#include "ui/logo.h"

#include <QCoreApplication>
#include <QPainter>

namespace cantalo {

namespace {

// Client area in twips.
constexpr int kWidthTwips = 3375;
constexpr int kHeightTwips = 1305;

} // namespace

Form4::Form4(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      picture_(LogoPicture()) {
  setObjectName(QStringLiteral("Form4"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Loading..."));
  const double dpi = LogicalDpi(this);
  setFixedSize(TwipsToPixels(kWidthTwips, dpi),
               TwipsToPixels(kHeightTwips, dpi));
}

void Form4::Load(const std::function<void()> &showBrowser) {
  CentreOnScreen(*this);
  show();
  // Let the splash reach the screen before the browser's loading holds the
  // event loop.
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
}

} // namespace cantalo
