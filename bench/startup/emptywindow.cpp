// The start-up benchmark's reference: an empty top-level window of the
// browser's design size, built with the program's flags and libraries,
// marking its first paint as the program does.
#include "app/shownmarker.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(537, 369);
  cantalo::MarkFirstPaint(window);
  window.show();
  return QApplication::exec();
}
