// Shows the options dialog on the user's settings store, with the real
// message boxes and common dialogs, for scripts/screenshot-options. Once the
// dialog has been on the screen for a moment it prints its X window id; it
// quits by itself after a minute.
#include "platform/qt/qtmessagebox.h"
#include "platform/qt/qtsettingsbacking.h"
#include "settings/ui/form2.h"
#include "settings/ui/qtcommondialogs.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  cantalo::QtSettingsBacking store;
  cantalo::QtMessageBox messages;
  cantalo::QtCommonDialogs dialogs;
  cantalo::DriveDirectories driveMemory;
  cantalo::Form2 form(store, messages, dialogs,
                      cantalo::Drives{cantalo::MountedVolumes(), &driveMemory});
  messages.SetParent(&form);
  dialogs.SetParent(&form);
  form.show();
  QTimer::singleShot(1500, &form, [&form] {
    std::printf("%llu\n", static_cast<unsigned long long>(form.winId()));
    std::fflush(stdout);
  });
  QTimer::singleShot(60000, &app, &QApplication::quit);
  return QApplication::exec();
}
