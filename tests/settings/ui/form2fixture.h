#pragma once

#include "platform/fake/recordingmessagebox.h"
#include "platform/qt/qtsettingsbacking.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "settings/ui/commondialogs.h"
#include "settings/ui/form2.h"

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

// Common dialogs answered from queues: each call takes the next answer, a
// value or nothing (cancel); an empty queue cancels. Calls are recorded.
class AnsweringDialogs final : public CommonDialogs {
public:
  std::optional<Colour> ChooseColour(Colour colour) override {
    colourStarts.push_back(colour);
    return Next(colours);
  }
  std::optional<FontChoice> ChooseFont(const SongFont &font) override {
    fontStarts.push_back(font);
    return Next(fonts);
  }
  std::optional<std::string> ChooseOpenFile(std::string_view filter) override {
    fileFilters.emplace_back(filter);
    return Next(files);
  }

  std::deque<std::optional<Colour>> colours;
  std::deque<std::optional<FontChoice>> fonts;
  std::deque<std::optional<std::string>> files;
  std::vector<Colour> colourStarts;
  std::vector<SongFont> fontStarts;
  std::vector<std::string> fileFilters;

private:
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>> &queue) {
    if (queue.empty()) {
      return std::nullopt;
    }
    auto answer = queue.front();
    queue.pop_front();
    return answer;
  }
};

// A settings backing over a QSettings file that also logs the keys read and
// written.
class LoggedQtBacking final : public SettingsBacking {
public:
  explicit LoggedQtBacking(const QString &directory) : inner(directory) {}
  std::optional<std::string> Value(std::string_view app,
                                   std::string_view section,
                                   std::string_view key) const override {
    reads.push_back(std::string(section) + "/" + std::string(key));
    return inner.Value(app, section, key);
  }
  void SetValue(std::string_view app, std::string_view section,
                std::string_view key, std::string_view text) override {
    writes.push_back(std::string(section) + "/" + std::string(key));
    inner.SetValue(app, section, key, text);
  }

  QtSettingsBacking inner;
  mutable std::vector<std::string> reads;
  std::vector<std::string> writes;
};

// An options dialog over a settings file in a temporary folder.
class Form2Test : public ::testing::Test {
protected:
  Form2Test() : store(directory.path()) {}

  void StoreOption(std::string_view key, std::string_view text) {
    QtSettingsBacking(directory.path())
        .SetValue(kAppName, settings::kOptions, key, text);
  }
  std::optional<std::string> StoredOption(std::string_view key) const {
    return QtSettingsBacking(directory.path())
        .Value(kAppName, settings::kOptions, key);
  }
  bool SettingsFileExists() const {
    return QFile::exists(store.inner.FilePath(kAppName));
  }

  // Opens the dialog afresh, as the browser does for each opening.
  Form2 &Open() {
    form = std::make_unique<Form2>(store, messages, dialogs);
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
  LoggedQtBacking store;
  RecordingMessageBox messages;
  AnsweringDialogs dialogs;
  std::unique_ptr<Form2> form;
};

} // namespace cantalo::testing
