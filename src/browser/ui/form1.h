#pragma once

#include "browser/browsercontroller.h"
#include "platform/qt/drives.h"
#include "platform/qt/folderlisting.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QRect>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace cantalo {

class DirListBox;
class DriveListBox;
class FileListBox;
class Form1;
class Form4;

// The windows the browser opens but does not own, as the program provides
// them. Each show function creates its window, shows it modally (returning
// when it is closed), destroys it, and returns false when creating or showing
// it failed. An empty function is a window the program does not have yet.
struct BrowserWindows {
  std::function<bool(Form1 &)> showOptions; // the options dialog, Form2
  // The player window, Form3, on the song the browser chose.
  std::function<bool(Form1 &, const ChosenSong &)> showPlayer;
  // Ends the program at once; empty: quits the application's event loop.
  std::function<void()> endProgram;
};

// The song browser, the main window: drive, directory and song lists, the
// information texts of the selected song, and the Options, PLAY and Quit
// buttons. The window holds the controls, their layout and their wiring to
// the BrowserController, which decides. At its design size it is laid out
// exactly as designed; enlarged, the lists and the information boxes grow
// and the buttons keep to the bottom edge. F5 reads the lists again, Ctrl+Q
// quits. `folders` tells whether a folder can be read (the running
// system's when null).
class Form1 : public QWidget, private BrowserView {
  Q_OBJECT
public:
  Form1(SettingsBacking &settings, MessageBox &messages, BrowserWindows windows,
        const Drives &drives, QWidget *parent = nullptr,
        const FolderAccess *folders = nullptr);

  // Start-up: centres the browser, moves it to the back, unloads `splash`
  // (when given), opens the stored start-up directory and becomes visible.
  // With `songPath` (a file named on the command line) it opens that file's
  // folder instead, selects the file and opens the player on it.
  void Load(Form4 *splash, const std::string &songPath = {});

  // The song selected now, as the player gets it (none when no file is
  // selected); what the other windows take of the browser's song.
  std::optional<ChosenSong> SelectedSong() const {
    return controller_.SelectedSong();
  }

  // What the browser shows: the song list's directory (or the chosen song's),
  // its selected file name (empty when none) and the song-information text
  // as read from the file (texts ending in CR LF).
  QString FileDirectory() const;
  QString FileName() const;
  // The selected file's name as the file system's bytes (empty when none),
  // which names it also when it is not valid UTF-8.
  std::string SongFileName() const;
  const std::string &SongInfoText() const { return controller_.SongInfoText(); }
  const std::string &FileInfoText() const { return controller_.FileInfoText(); }
  // The "Lyrics" settings read at the load. The player passes
  // `otherFormats` to ReadSong and shows the song's texts (lyric surface,
  // interim label, caption) in the encoding, Automatic resolved per song.
  const LyricsSettings &Lyrics() const { return controller_.Lyrics(); }
  // The "Lyrics" settings have changed: the song list and the information
  // labels follow them.
  void LyricsChanged() { controller_.LyricsChanged(); }

  // The click of the button array Command1: 0 Options, 1 PLAY, 2 Quit.
  void Command1_Click(int index) { controller_.Command1_Click(index); }

  // A song chosen elsewhere than in the song list (a search result, the
  // queue's next song), by its full path: the browser then takes it as the
  // selected song, for its information texts, PLAY and the player, until
  // it is cleared. Choosing reads its information as a click in the list
  // does; PlayChosenSong opens it as a double-click does.
  void ChooseSong(const std::optional<std::string> &path);
  void PlayChosenSong() { controller_.File1_DblClick(); }

  // Controls added beside the designed ones, which keep their places: one
  // in the song list's place (shown instead of it), one in the row above
  // the list, one in the row of the buttons, and a panel to the right of
  // the designed area, for which the window grows while it is shown.
  void AddInSongListPlace(QWidget *control);
  void AddAboveSongList(QWidget *control, int leftTwips, int topTwips,
                        int widthTwips, int heightTwips);
  void AddInButtonRow(QWidget *control, int leftTwips, int widthTwips);
  void SetSidePanel(QWidget *panel, int widthTwips);
  void ShowSidePanel(bool shown);
  // Shows the song list, or hides it for the control in its place.
  void ShowSongList(bool shown);
  FileListBox *SongList() const { return File1; }

protected:
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  // How a control follows the window's growth along one axis: not at all,
  // by half of it (the left or the right column's share), or all of it.
  enum class Grow { None, Half, OtherHalf, All };
  struct Anchored {
    QWidget *control;
    QRect design; // its place at the design size, in pixels
    Grow x, y, width, height;
  };
  void Anchor(QWidget *control, Grow x, Grow y, Grow width, Grow height);
  void BuildShortcuts();
  // Lets the lists read what start-up has set, once.
  void ReleaseListReads();

  // BrowserView
  void CentreOnScreen() override;
  void SendToBack() override;
  void UnloadSplash() override;
  void Show() override;
  void SetClientSize(const BrowserSize &size) override;
  BrowserSize ClientSize() const override;
  void RereadLists() override;
  void SetDrive1(const std::string &path) override;
  void SetDir1Drive(const std::string &mountPoint) override;
  void SetDir1Path(const std::string &path) override;
  void SetFile1Path(const std::string &path) override;
  std::string File1Path() const override;
  std::optional<std::string> File1FileName() const override;
  bool SelectFile1(const std::string &name) override;
  void SetLabel1(const std::string &songInfo) override;
  void SetLabel2(const std::string &fileInfo) override;
  void SetInfoEncoding(TextEncoding encoding) override;
  void SetFile1Pattern(const std::string &pattern) override;
  Outcome ShowOptions() override;
  Outcome ShowPlayer(const ChosenSong &song) override;
  void EndProgram() override;

  // Runs a show function of the seam; false when it failed or threw.
  Outcome RunWindow(const std::function<bool(Form1 &)> &show);

  BrowserWindows windows_;
  std::optional<std::string> chosenSong_;
  QWidget *sidePanel_ = nullptr;
  int sidePanelWidth_ = 0;
  BrowserController controller_;
  QPointer<Form4> splash_;
  double dpi_ = 96;
  QSize designSize_;
  std::vector<Anchored> anchors_;
  // The folder list's reading of a folder, which the song list shares.
  FolderListing listing_;
  // Gathers a burst of changes in the folder shown into one reading.
  QTimer folderChanged_;

  // The controls, named as the window names them.
  QLabel *Image1;
  std::array<QLabel *, 4> Label3;
  DirListBox *Dir1;
  FileListBox *File1;
  DriveListBox *Drive1;
  // The information labels, each in a box that scrolls when its text is
  // longer than the box.
  QLabel *Label1;
  QLabel *Label2;
  QScrollArea *label1Box_;
  QScrollArea *label2Box_;
  std::array<QPushButton *, 3> Command1;
  TextEncoding infoEncoding_ = TextEncoding::Windows1252;
};

} // namespace cantalo
