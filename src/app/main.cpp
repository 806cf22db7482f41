// Cantalo: a karaoke player for MIDI karaoke files. Builds the real platform
// implementations and starts the windows: the splash, then the song browser.
// It takes no command-line arguments but --help, --version and a song to
// open.
#include "app/commandline.h"
#include "app/program.h"
#include "app/startupreads.h"
#include "app/translations.h"

#include <QApplication>

#include <iostream>
#include <string>
#include <thread>

int main(int argc, char **argv) {
  if (const auto status = cantalo::AnswerCommandLine(argc, argv, std::cout)) {
    return *status;
  }
  // The font configuration is read while the toolkit starts.
  const std::jthread fontConfiguration =
      cantalo::StartUpReads::ReadFontConfiguration();
  QApplication app(argc, argv);
  cantalo::SetUpApplication();
  // The texts in the desktop's language (German, Spanish), else English.
  const cantalo::Translations translations(QLocale::system());

  cantalo::Program program;
  // The toolkit has taken its own options out of the arguments.
  program.Start(cantalo::SongArgument(argc, argv).value_or(std::string()));
  return QApplication::exec();
}
