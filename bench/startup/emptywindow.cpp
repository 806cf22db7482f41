// The start-up benchmark's reference: an empty top-level window of the
// browser's design size, built with the program's flags and libraries,
// marking its first paint as the program does. Built with
// CANTALO_WINDOW_TEXT, the window shows one line of text, which loads the
// fonts as any window with text does.
#include "app/shownmarker.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(537, 369);
#ifdef CANTALO_WINDOW_TEXT
  auto *text = new QLabel(QStringLiteral("Song List"), &window);
  text->move(10, 10);
#endif
  cantalo::MarkFirstPaint(window);
  window.show();
  return QApplication::exec();
}
