#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace cantalo {

class DirListBox;
class DriveListBox;
class FileListBox;
class Form1;
class Form4;
class MessageBox;
class SettingsBacking;

// The windows the browser opens but does not own, as the program provides
// them. Each show function creates its window, shows it modally (returning
// when it is closed), destroys it, and returns false when creating or showing
// it failed. An empty function is a window the program does not have yet.
struct BrowserWindows {
  std::function<bool(Form1 &)> showOptions; // the options dialog, Form2
  std::function<bool(Form1 &)> showPlayer;  // the player window, Form3
  // Ends the program at once; empty: quits the application's event loop.
  std::function<void()> endProgram;
};

// The texts the browser shows of its own.
inline constexpr const char *kErrorLoadingForm2 =
    "Error loading Form2 from Form1.";
inline constexpr const char *kErrorLoadingForm3 =
    "Error loading Form3 from Form1.";
inline constexpr const char *kErrorReadingFilename = "Error reading Filename.";
inline constexpr const char *kOptionsNotAvailable =
    "The options dialog is not available yet.";
inline constexpr const char *kPlayerNotAvailable =
    "The player window is not available yet.";

// The song browser, the main window: drive, directory and song lists, the
// information texts of the selected song, and the Options, PLAY and Quit
// buttons. Its state is that of its controls.
class Form1 : public QWidget {
  Q_OBJECT
public:
  Form1(const SettingsBacking &settings, MessageBox &messages,
        BrowserWindows windows, QWidget *parent = nullptr);

  // Start-up: centres the browser, moves it to the back, unloads `splash`
  // (when given), opens the stored start-up directory and becomes visible.
  void Load(Form4 *splash);

  // What the player reads while it loads: the song list's directory, its
  // selected file name (empty when none) and the song-information text as
  // read from the file (texts ending in CR LF).
  QString FileDirectory() const;
  QString FileName() const;
  const std::string &SongInfoText() const { return label1Text_; }
  const std::string &FileInfoText() const { return label2Text_; }

  // The click of the button array Command1: 0 Options, 1 PLAY, 2 Quit.
  void Command1_Click(int index);

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  void Drive1_Change(const QString &mountPoint);
  void Dir1_Change(const QString &path);
  void File1_Click();
  void File1_DblClick();

  // Opens the player for the selected file, reporting failure.
  void ShowPlayer();
  // The selected file name as path bytes; nothing when the listed name does
  // not stand for the name on disk (a replacement mark for lost bytes; the
  // toolkit does not list such names today, so this is a guard).
  std::optional<std::string> SelectedFileName() const;
  // Runs a show function of the seam; false when it failed or threw.
  bool RunWindow(const std::function<bool(Form1 &)> &show);
  void SetInfoLabels(const std::string &songInfo, const std::string &fileInfo);
  void EndProgram();

  const SettingsBacking &settings_;
  MessageBox &messages_;
  BrowserWindows windows_;
  std::string label1Text_;
  std::string label2Text_;
  bool ending_ = false;

  // The controls, named as the window names them.
  QLabel *Image1;
  std::array<QLabel *, 4> Label3;
  DirListBox *Dir1;
  FileListBox *File1;
  DriveListBox *Drive1;
  QLabel *Label1;
  QLabel *Label2;
  std::array<QPushButton *, 3> Command1;
};

} // namespace cantalo
