// Cantalo: a karaoke player for MIDI karaoke files. Builds the real platform
// implementations and starts the windows: the splash, then the song browser.
// It takes no command-line arguments but --help, --version and a song to
// open.
#include "app/commandline.h"
#include "app/shownmarker.h"
#include "browser/form1.h"
#include "browser/form4.h"
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/fluidsynth/soundfontnotice.h"
#include "platform/qt/drivelistbox.h"
#include "platform/qt/qtmessagebox.h"
#include "platform/qt/qtsettingsbacking.h"
#include "platform/steadyclock.h"
#include "player/ui/showform3.h"
#include "settings/ui/form2.h"
#include "settings/ui/qtcommondialogs.h"
#include "ui/drives.h"

#include <QApplication>

#include <iostream>
#include <memory>
#include <string>

int main(int argc, char **argv) {
  if (const auto status = cantalo::AnswerCommandLine(argc, argv, std::cout)) {
    return *status;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Cantalo");
  // The toolkit has taken its own options out of the arguments.
  const std::string song =
      cantalo::SongArgument(argc, argv).value_or(std::string());
  // The browser ends the program itself, on Quit or its close box; the
  // splash closing before the browser shows must not end it.
  QApplication::setQuitOnLastWindowClosed(false);

  cantalo::QtSettingsBacking settings;
  cantalo::QtMessageBox messages;
  // The memory of each drive's current directory for this run, shared by
  // every window's lists. The volumes are listed as each window opens.
  cantalo::DriveDirectories driveMemory;

  cantalo::SteadyClock clock;
  // The SoundFont notices are shown once in the run, whichever opening of
  // the player first has cause.
  cantalo::SoundFontNotice soundFontNotice;

  cantalo::BrowserWindows windows;
  // The player window, with a real FluidSynth device of its own for each
  // opening, on the SoundFont the settings name (section "Sound", key
  // "SoundFont") when they name one.
  windows.showPlayer = [&settings, &messages, &clock,
                        &soundFontNotice](cantalo::Form1 &browser) {
    cantalo::FluidSynthOptions options;
    options.soundFontPath =
        settings.Value("Cantalo Player 1.5", "Sound", "SoundFont")
            .value_or(std::string());
    // What the player reads from the browser while it loads.
    const cantalo::Form3Source source{
        cantalo::PathBytes(browser.FileDirectory()),
        cantalo::PathBytes(browser.FileName()), browser.SongInfoText(),
        browser.Lyrics()};
    return cantalo::ShowForm3(browser, source, settings, messages, clock, [&] {
      return std::make_unique<cantalo::FluidSynthSequencer>(
          messages, soundFontNotice, options);
    });
  };
  // The options dialog, built afresh for each opening and destroyed after.
  windows.showOptions = [&settings, &messages,
                         &driveMemory](cantalo::Form1 &browser) {
    cantalo::QtCommonDialogs dialogs;
    cantalo::Form2 dialog(settings, messages, dialogs,
                          {cantalo::MountedVolumes(), &driveMemory}, &browser);
    dialogs.SetParent(&dialog);
    dialog.exec();
    return true;
  };
  windows.endProgram = [] { QCoreApplication::quit(); };

  // The splash loads first and shows the browser, which unloads it.
  std::unique_ptr<cantalo::Form1> browser;
  auto *splash = new cantalo::Form4();
  // The browser's controls are built while the window system puts the
  // splash on the screen; the browser then loads once it has been painted.
  splash->Load(
      [&] {
        messages.SetParent(browser.get());
        cantalo::MarkFirstPaint(*browser);
        browser->Load(splash, song);
      },
      [&] {
        browser = std::make_unique<cantalo::Form1>(
            settings, messages, std::move(windows),
            cantalo::Drives{cantalo::MountedVolumes(), &driveMemory});
      });
  return QApplication::exec();
}
