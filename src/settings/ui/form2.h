#pragma once

#include "platform/messagebox.h"
#include "platform/settingsbacking.h"
#include "platform/surface.h"
#include "settings/displayoptions.h"
#include "settings/ui/commondialogs.h"
#include "settings/ui/spinbutton.h"

#include "platform/qt/dirlistbox.h"
#include "platform/qt/drivelistbox.h"
#include "platform/qt/qtsurface.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <optional>
#include <vector>

namespace cantalo {

// The drives the options dialog's lists offer, and the memory of their
// current directories. Tests give their own; the program's lists use the
// mounted volumes and the memory of the whole run.
struct Form2Drives {
  std::vector<Volume> volumes;
  DriveDirectories *memory = nullptr;
};

// The options dialog: the user chooses the lyric font, colours, ball,
// background bitmap, lines per page, justification and startup directory on
// a working copy with a live preview; OK stores them, Cancel or the close box
// drops them. Shown modally and destroyed by the browser, so each opening
// loads afresh from the settings store (Load runs in the constructor).
class Form2 final : public QDialog {
  Q_OBJECT

public:
  Form2(SettingsBacking &store, MessageBox &messages, CommonDialogs &dialogs,
        QWidget *parent = nullptr,
        std::optional<Form2Drives> drives = std::nullopt);

  const DisplayOptions &WorkingOptions() const { return workingOptions; }

protected:
  bool event(QEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void BuildControls(const std::optional<Form2Drives> &drives);
  void ConnectControls();

  // Event handlers, one per control event; control arrays by index.
  void Load();
  void Activate();
  void Command1Click(int index);
  void Command2Click(int index);
  void Command3Click();
  void Command4Click();
  void Check1Click(int index);
  void Option1Click(int index);
  void Option2Click(int index);
  void SpinButton1SpinDown();
  void SpinButton1SpinUp();
  void Drive1Change(const QString &mountPoint);
  void Dir1Change(const QString &path);

  void ApplyFontToPicture1();
  void DrawPreview();
  // Load's step for the startup directory; false when it failed.
  bool LoadStartPath();
  // Sets a check box or selects an option button from code; the click
  // handling runs when the value changes, as a click would.
  static void SetChecked(QAbstractButton *button, bool checked);

  SettingsBacking &store_;
  MessageBox &messages_;
  CommonDialogs &dialogs_;

  // The dialog's own copy of the options, written only by OK.
  DisplayOptions workingOptions;

  QLabel *Image1 = nullptr;
  std::array<QLabel *, 2> Label1{};
  DirListBox *Dir1 = nullptr;
  DriveListBox *Drive1 = nullptr;
  QFrame *picture1Border_ = nullptr; // the preview's single border
  QtSurface *Picture1 = nullptr;
  std::array<QGroupBox *, 6> Frame1{}; // index 4 is not used
  QPushButton *Command3 = nullptr;
  std::array<QRadioButton *, 3> Option2{};
  std::array<QRadioButton *, 2> Option1{};
  SpinButton *SpinButton1 = nullptr;
  QLabel *Label2 = nullptr;
  std::array<QPushButton *, 4> Command2{};
  std::array<QCheckBox *, 2> Check1{};
  QPushButton *Command4 = nullptr;
  std::array<QPushButton *, 3> Command1{};
};

} // namespace cantalo
