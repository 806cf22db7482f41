// Shows the options dialog on the user's settings store, with the real
// message boxes and common dialogs, for scripts/screenshot-options; with
// --sound, the "Sound" dialog over it as its "Sound..." button opens it (for
// scripts/screenshot-sound); with --lyrics FILE, the "Lyrics" dialog over
// it as "Lyrics..." opens it with FILE the selected song (for
// scripts/screenshot-lyrics). Once the dialog has been on the screen for a
// moment it prints its X window id; it quits by itself after a minute. It
// takes the look section "Appearance" sets.
#include "files/drivepaths.h"
#include "platform/qt/appearance.h"
#include "platform/qt/qtmessagebox.h"
#include "platform/qt/qtsettingsbacking.h"
#include "settings/ui/form2.h"
#include "settings/ui/lyricsdialog.h"
#include "settings/ui/qtcommondialogs.h"
#include "settings/ui/sounddialog.h"

#include "encoding/textdetection.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  cantalo::QtSettingsBacking store;
  cantalo::UseAppearanceSettings(store);
  cantalo::QtMessageBox messages;
  cantalo::QtCommonDialogs dialogs;
  cantalo::DriveDirectories driveMemory;
  cantalo::Form2 form(store, messages, dialogs,
                      cantalo::Drives{cantalo::MountedVolumes(), &driveMemory});
  messages.SetParent(&form);
  dialogs.SetParent(&form);
  form.show();
  const bool sound = argc > 1 && std::strcmp(argv[1], "--sound") == 0;
  const bool lyrics = argc > 2 && std::strcmp(argv[1], "--lyrics") == 0;
  if (sound) {
    QTimer::singleShot(500, &form, [&form] { form.ShowSound(); });
  }
  if (lyrics) {
    const cantalo::SongLyricsSample sample =
        cantalo::ReadSongLyricsSample(argv[2], {});
    form.SetLyricsSample({sample.text, sample.automatic});
    QTimer::singleShot(500, &form, [&form] { form.ShowLyrics(); });
  }
  QTimer::singleShot(1500, &form, [&form, sound, lyrics] {
    QWidget *shown = &form;
    if (sound) {
      shown = form.findChild<cantalo::SoundDialog *>("Sound");
    } else if (lyrics) {
      shown = form.findChild<cantalo::LyricsDialog *>("Lyrics");
    }
    if (shown == nullptr) {
      return;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(shown->winId()));
    std::fflush(stdout);
  });
  QTimer::singleShot(60000, &app, &QApplication::quit);
  return QApplication::exec();
}
