#pragma once

#include "platform/messagebox.h"
#include "platform/qt/drives.h"
#include "platform/settingsbacking.h"
#include "settings/commondialogs.h"
#include "settings/displayoptions.h"
#include "settings/lyricsdialogcontroller.h"
#include "settings/optionsdialogcontroller.h"
#include "settings/sounddialogcontroller.h"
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
#include <functional>
#include <utility>

namespace cantalo {

// The options dialog: its controls, their layout and their wiring to the
// OptionsDialogController, which holds the working copy and decides. Shown
// modally and destroyed by the browser, so each opening loads afresh from
// the settings store (Load runs in the constructor).
class Form2 final : public QDialog, private OptionsDialogView {
  Q_OBJECT

public:
  Form2(SettingsBacking &store, MessageBox &messages, CommonDialogs &dialogs,
        const Drives &drives, QWidget *parent = nullptr);

  const DisplayOptions &WorkingOptions() const {
    return controller_.WorkingOptions();
  }

  // Cancel, as Escape and the close box give it.
  void reject() override;

  // How the "Sound" dialog checks a SoundFont chosen there; by default, only
  // that the file exists.
  void SetSoundFontCheck(SoundFontCheck check);
  // What the Sound dialog shows as the output in use (empty: not known yet).
  void SetOutputInUse(std::string text) { outputInUse_ = std::move(text); }
  // What lists the machine's MIDI ports for the Sound dialog's outputs,
  // asked each time the dialog opens; none by default.
  void SetMidiPortLister(std::function<std::vector<std::string>()> lister) {
    midiPorts_ = std::move(lister);
  }
  // Lists the sound server's sources for the Sound dialog's "Input", asked
  // each time the dialog opens.
  void SetInputSources(InputSourceList list) { inputSources_ = std::move(list); }
  // "Sound...": the "Sound" dialog, modal over this one.
  void ShowSound();
  // What the "Lyrics" dialog shows of the song selected in the browser;
  // nothing by default.
  void SetLyricsSample(LyricsSample sample) {
    lyricsSample_ = std::move(sample);
  }
  // Called when the "Lyrics" dialog has stored new settings, so that the
  // browser follows them at once.
  void SetLyricsChanged(std::function<void()> changed) {
    lyricsChanged_ = std::move(changed);
  }
  // "Lyrics...": the "Lyrics" dialog, modal over this one.
  void ShowLyrics();

protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  // The control building, one step per part of the dialog.
  void BuildWindow();
  void BuildPictureAndLists(const Drives &drives);
  void BuildTextFrame();
  void BuildColourFrame();
  void BuildOtherFrame();
  void BuildCommands();
  void FitCaptions();
  void ConnectControls();
  void Place(QWidget *control, int left, int top, int width, int height) const;

  // OptionsDialogView
  void CentreOnScreen() override;
  void SetCheck1(int index, bool checked) override;
  void SetOption1(int index) override;
  void SetOption2(int index) override;
  void SetLabel2(std::string_view text) override;
  Surface &Preview() override { return *Picture1; }
  void SetDrive1(const std::string &path) override;
  std::string Drive1Drive() const override;
  void SetDir1Drive(const std::string &mountPoint) override;
  void SetDir1Path(const std::string &path) override;
  std::string Dir1Path() const override;
  bool Dir1Readable() const override;
  void Close(bool accepted) override;

  OptionsDialogController controller_;
  SettingsBacking &store_;
  MessageBox &messages_;
  CommonDialogs &dialogs_;
  SoundFontCheck soundFontCheck_;
  std::function<std::vector<std::string>()> midiPorts_;
  std::string outputInUse_;
  InputSourceList inputSources_;
  LyricsSample lyricsSample_;
  std::function<void()> lyricsChanged_;
  double dpi_ = 96;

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
  // Opens the "Sound" dialog: top right, right of the logo and above the
  // preview, in the column of OK.
  QPushButton *soundButton_ = nullptr;
  // Opens the "Lyrics" dialog: under "Sound...", in the same column.
  QPushButton *lyricsButton_ = nullptr;
};

} // namespace cantalo
