#pragma once

#include "settings/answeringdialogs.h"
#include "settings/optionsdialogcontroller.h"
#include "settings/optionssettings.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "support/fakedirlist.h"
#include "testkit/loggingsettingsbacking.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"
#include "testkit/recordingsurface.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace cantalo::testing {

// The options dialog's controls as plain state. Like the toolkit, setting a
// check box or selecting an option button from code runs its click handler
// when the value changes, and so does a change of the directory shown. One
// drive, "/".
class FakeOptionsView final : public OptionsDialogView {
public:
  enum Result { Rejected, Accepted };

  explicit FakeOptionsView(std::string currentDirectory)
      : dir1Path(std::move(currentDirectory)) {}

  void CentreOnScreen() override { centred = true; }
  void SetCheck1(int index, bool checked) override {
    auto &box = check1[static_cast<std::size_t>(index)];
    if (box != checked) {
      box = checked;
      controller->Check1_Click(index, checked);
    }
  }
  void SetOption1(int index) override {
    if (option1 != index) {
      option1 = index;
      controller->Option1_Click(index);
    }
  }
  void SetOption2(int index) override {
    if (option2 != index) {
      option2 = index;
      controller->Option2_Click(index);
    }
  }
  void SetLabel2(std::string_view text) override { label2 = text; }
  Surface &Preview() override { return picture1; }
  void SetDrive1(const std::string &) override {}
  std::string Drive1Drive() const override { return "/"; }
  void SetDir1Drive(const std::string &mountPoint) override {
    SetDir1Path(mountPoint);
  }
  void SetDir1Path(const std::string &path) override {
    ShowInDirList(dir1Path, path, *controller);
  }
  std::string Dir1Path() const override { return dir1Path; }
  bool Dir1Readable() const override { return true; }
  void Close(bool accepted) override {
    visible = false;
    result_ = accepted ? Accepted : Rejected;
  }

  void show() { visible = true; }
  bool isVisible() const { return visible; }
  Result result() const { return result_; }

  OptionsDialogController *controller = nullptr;
  bool centred = false;
  // As the dialog is built: the ball shown, Auto, Top, Label2 "1".
  std::array<bool, 2> check1{true, false};
  int option1 = 0;
  int option2 = 0;
  std::string label2 = "1";
  RecordingSurface picture1{255, 131};
  std::string dir1Path;
  bool visible = false;
  Result result_ = Rejected;
};

// An options dialog controller over settings in memory, its view a fake;
// the helpers are named after the controls, as the widget tests' are.
class OptionsDialogTest : public ::testing::Test {
protected:
  OptionsDialogTest() : store(memory) {}

  void StoreOption(std::string_view key, std::string_view text) {
    EXPECT_TRUE(memory.SetValue(kAppName, settings::kOptions, key, text).Ok());
    memory.writes.clear();
  }
  std::optional<std::string> StoredOption(std::string_view key) const {
    return memory.Value(kAppName, settings::kOptions, key);
  }
  bool SettingsFileExists() const { return !memory.values.empty(); }

  // Opens the dialog afresh, as the browser does for each opening.
  FakeOptionsView &Open() {
    form = std::make_unique<FakeOptionsView>(CurrentDirectoryText());
    form->picture1.pictures = bitmaps;
    controller = std::make_unique<OptionsDialogController>(store, messages,
                                                           dialogs, *form);
    form->controller = controller.get();
    controller->Form_Load();
    return *form;
  }

  // "Check1(0)", "Option1(1)", "Option2(2)".
  bool Checked(std::string_view name) const {
    const int index = IndexOf(name);
    if (name.starts_with("Check1")) {
      return form->check1[static_cast<std::size_t>(index)];
    }
    if (name.starts_with("Option1")) {
      return form->option1 == index;
    }
    return form->option2 == index;
  }
  // A click as the toolkit passes it on: a check box turns over, an option
  // button not yet selected is selected, a button is pressed.
  void Click(std::string_view name) {
    const int index = IndexOf(name);
    if (name.starts_with("Command1(")) {
      controller->Command1_Click(index);
    } else if (name.starts_with("Command2(")) {
      controller->Command2_Click(index);
    } else if (name == "Command3") {
      controller->Command3_Click();
    } else if (name == "Command4") {
      controller->Command4_Click();
    } else if (name.starts_with("Check1(")) {
      form->SetCheck1(index, !Checked(name));
    } else if (name.starts_with("Option1(")) {
      form->SetOption1(index);
    } else if (name.starts_with("Option2(")) {
      form->SetOption2(index);
    } else {
      ADD_FAILURE() << "no control " << name;
    }
  }
  std::string Label2() const { return form->label2; }
  void Spin(std::string_view arrow) {
    if (arrow == "Up") {
      controller->SpinButton1_SpinUp();
    } else {
      controller->SpinButton1_SpinDown();
    }
  }
  const DisplayOptions &Options() const { return controller->WorkingOptions(); }
  RecordingSurface &Preview() { return form->picture1; }
  // The window becoming active, as when it is shown.
  void Activate() { controller->Form_Activate(); }
  // A bitmap file the preview can load; its full name.
  std::string MakeBitmap(const std::string &name) {
    const std::string path = "/pictures/" + name;
    bitmaps[path] = {std::make_shared<FakePicture>(1058, 794), 0};
    if (form) {
      Preview().pictures = bitmaps;
    }
    return path;
  }
  void DeleteBitmap(const std::string &path) {
    bitmaps.erase(path);
    if (form) {
      Preview().pictures = bitmaps;
    }
  }

  MemorySettingsBacking memory;
  LoggingSettingsBacking store;
  RecordingMessageBox messages;
  AnsweringDialogs dialogs;
  std::unique_ptr<FakeOptionsView> form;
  std::unique_ptr<OptionsDialogController> controller;
  // The bitmap files that exist, by full name.
  std::map<std::string, StoredPicture> bitmaps;

private:
  static int IndexOf(std::string_view name) {
    const auto open = name.find('(');
    return open == std::string_view::npos ? -1 : name[open + 1] - '0';
  }
};

} // namespace cantalo::testing
