/*
 * Scans the arguments twice, at two moments of the start, with "--" ending the options in both.
 * The first scan runs before the toolkit exists, and a status from it ends the program. The second
 * runs once the toolkit has removed its own options, since the value of one, as in "-platform
 * NAME", would otherwise pass for a song.
 */
#include "app/commandline.h"

#include "app/translations.h"

#include <QLocale>
#include <QString>

#include <ostream>
#include <string_view>

namespace cantalo {

namespace {

// The version goes in place of %1.
constexpr const char *kHelp = QT_TRANSLATE_NOOP(
    "CommandLine",
    "Usage: cantalo [--help | --version | FILE]\n"
    "\n"
    "Cantalo Player %1, a karaoke player for MIDI karaoke files (.kar).\n"
    "It opens the song browser on the startup folder chosen in Options (at\n"
    "first, the folder it was started from). Given a FILE, it opens the\n"
    "browser on the file's folder with the song selected, and the player on\n"
    "it.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Settings: ~/.config/Cantalo/Cantalo Player 1.5.ini\n"
    "Sound needs a General MIDI SoundFont (Debian: timgm6mb-soundfont).\n");

} // namespace

std::optional<int> AnswerCommandLine(int argc, const char *const *argv,
                                     std::ostream &out) {
  // The first match from the left wins: "--version --help" prints only the version.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") {
      break; // files follow
    }
    if (argument == "--help" || argument == "-h") {
      // In the desktop's language, when the program has a translation.
      out << TranslatedText(QLocale::system(), "CommandLine", kHelp)
                 .arg(QStringLiteral(CANTALO_VERSION))
                 .toStdString();
      return 0;
    }
    if (argument == "--version") {
      out << "Cantalo " CANTALO_VERSION "\n";
      return 0;
    }
  }
  return std::nullopt;
}

std::optional<std::string> SongArgument(int argc, const char *const *argv) {
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (options && argument == "--") {
      options = false;
      continue;
    }
    // The empty test must come first, as front() needs a character. Empty arguments are skipped
    // even after "--", where "-a.kar" counts as a file.
    if (argument.empty() || (options && argument.front() == '-')) {
      continue;
    }
    return std::string(argument);
  }
  return std::nullopt;
}

} // namespace cantalo
