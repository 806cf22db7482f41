#pragma once

#include "files/drivepaths.h"
#include "platform/qt/qtsettingsbacking.h"
#include "settings/answeringdialogs.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "settings/ui/form2.h"
#include "testkit/loggingsettingsbacking.h"
#include "testkit/recordingmessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cantalo::testing {

// An options dialog over a settings file in a temporary folder.
class Form2Test : public ::testing::Test {
protected:
  Form2Test() : file(directory.path()), store(file) {}

  void StoreOption(std::string_view key, std::string_view text) {
    EXPECT_TRUE(QtSettingsBacking(directory.path())
                    .SetValue(kAppName, settings::kOptions, key, text)
                    .Ok());
  }
  std::optional<std::string> StoredOption(std::string_view key) const {
    return QtSettingsBacking(directory.path())
        .Value(kAppName, settings::kOptions, key);
  }
  // The settings file's bytes; empty when there is none.
  std::string FileBytes() const {
    QFile settingsFile(file.FilePath(kAppName));
    if (!settingsFile.open(QIODevice::ReadOnly)) {
      return {};
    }
    return settingsFile.readAll().toStdString();
  }
  bool SettingsFileExists() const {
    return QFile::exists(file.FilePath(kAppName));
  }

  // Opens the dialog afresh, as the browser does for each opening.
  Form2 &Open() {
    form = std::make_unique<Form2>(store, messages, dialogs,
                                   Drives{MountedVolumes(), &driveMemory});
    return *form;
  }

  template <typename T = QAbstractButton> T *Control(const char *name) {
    T *control = form->findChild<T *>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  bool Checked(const char *name) { return Control(name)->isChecked(); }
  void Click(const char *name) { Control(name)->click(); }
  QString Label2() { return Control<QLabel>("Label2")->text(); }
  // What the check boxes, the option buttons and the count show.
  struct Shown {
    bool ball;
    bool bitmap;
    int lines;    // the Option1 button selected
    int vertical; // the Option2 button selected
    QString label2;
  };
  // As the dialog is built: the ball shown, Auto, Top.
  static Shown AsAtDesign(const QString &label2 = "1") {
    return {true, false, 0, 0, label2};
  }
  void ExpectShown(const Shown &shown) {
    EXPECT_EQ(Checked("Check1(0)"), shown.ball);
    EXPECT_EQ(Checked("Check1(1)"), shown.bitmap);
    for (int i = 0; i < 2; ++i) {
      const QString name = QString("Option1(%1)").arg(i);
      EXPECT_EQ(Checked(qPrintable(name)), i == shown.lines) << i;
    }
    for (int i = 0; i < 3; ++i) {
      const QString name = QString("Option2(%1)").arg(i);
      EXPECT_EQ(Checked(qPrintable(name)), i == shown.vertical) << i;
    }
    EXPECT_EQ(Label2(), shown.label2);
  }
  void Spin(const char *arrow) {
    Control<QWidget>("SpinButton1")->findChild<QToolButton *>(arrow)->click();
  }
  const DisplayOptions &Options() const { return form->WorkingOptions(); }
  QtSurface &Preview() { return *Control<QtSurface>("Picture1"); }
  // The window becoming active, as when it is shown.
  void Activate() {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
  }
  // A small bitmap file in the temporary folder; its full name.
  std::string MakeBitmap(const QString &name) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 100, 50));
    const QString path = directory.filePath(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path.toStdString();
  }

  QTemporaryDir directory;
  QtSettingsBacking file;
  LoggingSettingsBacking store;
  DriveDirectories driveMemory;
  RecordingMessageBox messages;
  AnsweringDialogs dialogs;
  std::unique_ptr<Form2> form;
};

} // namespace cantalo::testing
