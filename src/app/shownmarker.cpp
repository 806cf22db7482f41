/*
 * Reports a window's first paint through a one-shot event filter, or compiles to an empty function
 * without CANTALO_SHOWN_MARKER.
 */
#include "app/shownmarker.h"

#include <QEvent>
#include <QObject>

#include <cstdio>

namespace cantalo {

#ifdef CANTALO_SHOWN_MARKER
namespace {

class FirstPaint final : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint) {
      // Removed at once, as deleteLater waits for the event loop and another paint could come
      // first.
      watched->removeEventFilter(this);
      std::fputs("shown\n", stdout);
      std::fflush(stdout);
      deleteLater();
    }
    return false;
  }
};

} // namespace

void MarkFirstPaint(QWidget &window) {
  window.installEventFilter(new FirstPaint(&window));
}
#else
void MarkFirstPaint(QWidget & /*window*/) {}
#endif

} // namespace cantalo
