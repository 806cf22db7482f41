// The start-up benchmark's reference: a plain empty Qt 6 Widgets window of the
// browser's design size, linked to its own Qt libraries only, printing
// "shown" on its first paint as the program's benchmark build does.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {

class FirstPaint final : public QWidget {
protected:
  bool event(QEvent *event) override {
    if (event->type() == QEvent::Paint && !shown_) {
      shown_ = true;
      std::fputs("shown\n", stdout);
      std::fflush(stdout);
    }
    return QWidget::event(event);
  }

private:
  bool shown_ = false;
};

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  FirstPaint window;
  window.resize(537, 369);
  window.show();
  return QApplication::exec();
}
