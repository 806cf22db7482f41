// Cantalo: a karaoke player for MIDI karaoke files. Builds the real platform
// implementations and starts the windows. It takes no command-line arguments.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Cantalo");
  // The song browser takes this window's place once it exists.
  QLabel window("Cantalo Player 1.5");
  window.setWindowTitle("Cantalo Player 1.5");
  window.show();
  return QApplication::exec();
}
