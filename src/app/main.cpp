// Cantalo: a karaoke player for MIDI karaoke files. Builds the real platform
// implementations and starts the windows: the splash, then the song browser.
// It takes no command-line arguments.
#include "browser/form1.h"
#include "browser/form4.h"
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/qt/qtmessagebox.h"
#include "platform/qt/qtsettingsbacking.h"
#include "platform/steadyclock.h"
#include "player/ui/showform3.h"
#include "settings/ui/form2.h"
#include "settings/ui/qtcommondialogs.h"

#include <QApplication>

#include <memory>
#include <string>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Cantalo");
  // The browser ends the program itself, on Quit or its close box; the
  // splash closing before the browser shows must not end it.
  QApplication::setQuitOnLastWindowClosed(false);

  cantalo::QtSettingsBacking settings;
  cantalo::QtMessageBox messages;

  cantalo::SteadyClock clock;

  cantalo::BrowserWindows windows;
  // The player window, with a real FluidSynth device of its own for each
  // opening, on the SoundFont the settings name (section "Sound", key
  // "SoundFont") when they name one.
  windows.showPlayer = [&settings, &messages, &clock](cantalo::Form1 &browser) {
    cantalo::FluidSynthOptions options;
    options.soundFontPath =
        settings.Value("Cantalo Player 1.5", "Sound", "SoundFont")
            .value_or(std::string());
    return cantalo::ShowForm3(browser, settings, messages, clock, [&] {
      return std::make_unique<cantalo::FluidSynthSequencer>(messages, options);
    });
  };
  // The options dialog, built afresh for each opening and destroyed after.
  windows.showOptions = [&settings, &messages](cantalo::Form1 &browser) {
    cantalo::QtCommonDialogs dialogs;
    cantalo::Form2 dialog(settings, messages, dialogs, &browser);
    dialogs.SetParent(&dialog);
    dialog.exec();
    return true;
  };
  windows.endProgram = [] { QCoreApplication::quit(); };

  // The splash loads first and shows the browser, which unloads it.
  std::unique_ptr<cantalo::Form1> browser;
  auto *splash = new cantalo::Form4();
  splash->Load([&] {
    browser = std::make_unique<cantalo::Form1>(settings, messages,
                                               std::move(windows));
    messages.SetParent(browser.get());
    browser->Load(splash);
  });
  return QApplication::exec();
}
