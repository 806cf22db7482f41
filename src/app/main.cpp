// Cantalo: a karaoke player for MIDI karaoke files. Builds the real platform
// implementations and starts the windows: the splash, then the song browser.
// It takes no command-line arguments but --help and --version.
#include "app/commandline.h"
#include "browser/form1.h"
#include "browser/form4.h"
#include "platform/qt/qtmessagebox.h"
#include "platform/qt/qtsettingsbacking.h"
#include "settings/ui/form2.h"
#include "settings/ui/qtcommondialogs.h"

#include <QApplication>

#include <iostream>
#include <memory>

int main(int argc, char **argv) {
  if (const auto status = cantalo::AnswerCommandLine(argc, argv, std::cout)) {
    return *status;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Cantalo");
  // The browser ends the program itself, on Quit or its close box; the
  // splash closing before the browser shows must not end it.
  QApplication::setQuitOnLastWindowClosed(false);

  cantalo::QtSettingsBacking settings;
  cantalo::QtMessageBox messages;

  // The player window joins here once it exists; until then the browser
  // says it is not available.
  cantalo::BrowserWindows windows;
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
