#pragma once

#include "base/outcome.h"
#include "platform/messagebox.h"
#include "platform/settingsbacking.h"
#include "platform/textencoding.h"
#include "platform/translatable.h"
#include "settings/browsersize.h"
#include "settings/lyricssettings.h"

#include <optional>
#include <string>

namespace cantalo {

// The texts the browser shows of its own.
inline constexpr const char *kErrorLoadingForm2 =
    CANTALO_TEXT("Messages", "Error loading Form2 from Form1.");
inline constexpr const char *kErrorLoadingForm3 =
    CANTALO_TEXT("Messages", "Error loading Form3 from Form1.");
inline constexpr const char *kErrorReadingFilename =
    CANTALO_TEXT("Messages", "Error reading Filename.");
inline constexpr const char *kOptionsNotAvailable =
    CANTALO_TEXT("Messages", "The options dialog is not available yet.");
inline constexpr const char *kPlayerNotAvailable =
    CANTALO_TEXT("Messages", "The player window is not available yet.");
// A stored "Lyrics" setting that does not convert: one message at the end of
// the browser's load, as the other windows do for theirs.
inline constexpr const char *kErrorInForm1Load =
    CANTALO_TEXT("Messages", "Error in Form1::Load.");

// What the song information says of a selected song whose file has gone
// from the disk since it was read (the folder watcher or F5 notices).
inline constexpr const char *kSongGone =
    "This song is no longer on the disk.\r\n";

// The song list's patterns: karaoke files, and with the other lyric formats
// plain MIDI files too.
inline constexpr const char *kKaraokePattern = "*.kar";
inline constexpr const char *kOtherFormatsPattern = "*.kar;*.mid;*.midi";

// The message for a song named on the command line that cannot be opened:
// "The file PATH cannot be opened: REASON."
std::string FileCannotBeOpened(const std::string &path,
                               const std::string &reason);
inline constexpr const char *kNotAKaraokeFile =
    "it is not a karaoke file (.kar)";

// Whether a folder's entries can be listed: nothing when they can, else the
// reason in lower case ("permission denied"). The real one asks the file
// system; tests give their own answers (they run as a user who reads all).
class FolderAccess {
public:
  virtual ~FolderAccess() = default;
  virtual std::optional<std::string>
  ReadFailure(const std::string &path) const = 0;
};

// FolderAccess of the running system: opens the folder for listing.
class SystemFolderAccess final : public FolderAccess {
public:
  std::optional<std::string>
  ReadFailure(const std::string &path) const override;
};

// The message for a folder that cannot be read.
std::string FolderCannotBeRead(const std::string &path,
                               const std::string &reason);

// The song the browser opens the player on, made by its controller from the
// entry chosen (in the song list, a search result, the queue's next song):
// the folder and the file name as the file system's bytes (also a name that
// is not valid UTF-8), the song information as read from that file (texts
// ending in CR LF; empty when none was read), and the "Lyrics" settings to
// read it with.
struct ChosenSong {
  std::string directory;
  std::string fileName;
  std::string songInfo;
  LyricsSettings lyrics;

  bool operator==(const ChosenSong &) const = default;
};

// What the browser's controller does to its window. Showing a drive or
// directory runs the change handler of that list when what it shows
// changes, as the lists do. Paths are the file system's bytes.
class BrowserView {
public:
  virtual ~BrowserView() = default;

  // Moves the browser to the middle of its screen, then behind the other
  // windows, and unloads the splash when there is one.
  virtual void CentreOnScreen() = 0;
  virtual void SendToBack() = 0;
  virtual void UnloadSplash() = 0;
  virtual void Show() = 0;

  // The client area's size in twips. Setting it keeps it at least the
  // design size and within the screen; the size is then as it came out.
  virtual void SetClientSize(const BrowserSize &size) = 0;
  virtual BrowserSize ClientSize() const = 0;

  // Drive1 shows the drive of `path`.
  virtual void SetDrive1(const std::string &path) = 0;
  // Dir1 shows the current directory of the drive mounted at `mountPoint`,
  // or `path` (its nearest existing parent when it is gone).
  virtual void SetDir1Drive(const std::string &mountPoint) = 0;
  virtual void SetDir1Path(const std::string &path) = 0;
  // File1 lists `path`, with no file selected.
  virtual void SetFile1Path(const std::string &path) = 0;
  // Reads the folders of Dir1 and the songs of File1 again; File1 keeps its
  // selection when the file is still there. Dir1 moves to the nearest
  // existing parent when its directory has gone (a change of Dir1).
  virtual void RereadLists() = 0;
  // The directory File1 lists.
  virtual std::string File1Path() const = 0;
  // File1's selected file name (empty when none); nothing when the listed
  // name does not stand for the name on disk.
  virtual std::optional<std::string> File1FileName() const = 0;
  // Selects the file `name` in File1, notifying nothing; false when File1
  // does not list it.
  virtual bool SelectFile1(const std::string &name) = 0;

  // The information labels, given the texts as read from the file.
  virtual void SetLabel1(const std::string &songInfo) = 0;
  virtual void SetLabel2(const std::string &fileInfo) = 0;
  // The encoding the labels show the next texts in (never Automatic: the
  // controller resolves it per song first). Windows-1252 unless set.
  virtual void SetInfoEncoding(TextEncoding) {}
  // File1's patterns (kKaraokePattern unless set).
  virtual void SetFile1Pattern(const std::string &) {}

  // Opens the options dialog, or the player window on `song`, modally: done
  // once it is shown and closed again, Failed when creating or showing it
  // failed, NotAvailable when the program does not have the window yet.
  virtual Outcome ShowOptions() = 0;
  virtual Outcome ShowPlayer(const ChosenSong &song) = 0;
  // Ends the program.
  virtual void EndProgram() = 0;
};

// The song browser's behaviour: the start-up directory, the information
// texts of the selected song, and the Options, PLAY and Quit buttons. One
// handler per control event, called by the window as its control fires.
class BrowserController {
public:
  // `folders` tells whether a directory shown can be read; by default the
  // running system's.
  BrowserController(SettingsBacking &settings, MessageBox &messages,
                    BrowserView &view, const FolderAccess *folders = nullptr);

  // Reads the "Lyrics" section (before Form_Load, which then ends with one
  // message when a stored text did not convert) and sets File1's patterns.
  void LoadLyricsSettings();
  // The "Lyrics" settings were changed (by the options dialog's "Lyrics"
  // dialog): reads them again, lists the song files they say, keeps the
  // selected file selected when it is still listed and shows its texts in
  // the new encoding.
  void LyricsChanged();
  // Start-up: restores the stored size, centres the browser, moves it to
  // the back, unloads the splash, opens the stored start-up directory and
  // shows the browser.
  //
  // With `songPath` (a file named on the command line; relative paths are
  // taken from the current directory) the browser opens on the file's
  // folder instead, or on the stored one when that folder is gone, selects
  // the file as a click does and opens the player on it. A file that is
  // gone or not listed says so; one whose information the reader refuses
  // shows the reader's message only, and the player does not open. A folder
  // named instead of a file is opened with no file selected.
  void Form_Load(const std::string &songPath = {});
  // The browser is the last window: closing it ends the program.
  void Form_Unload();
  // F5, or a change in the folder shown: reads the lists again.
  void Refresh();
  // The button array Command1: 0 Options, 1 PLAY, 2 Quit.
  void Command1_Click(int index);
  void Drive1_Change(const std::string &mountPoint);
  void Dir1_Change(const std::string &path);
  void File1_Click();
  void File1_DblClick();

  // The song-information and file-information texts as read from the
  // selected file (texts ending in CR LF).
  const std::string &SongInfoText() const { return label1Text_; }
  const std::string &FileInfoText() const { return label2Text_; }

  // The "Lyrics" settings read at the load, for the player: the encoding
  // chosen (Automatic still unresolved) and whether other formats are read.
  const LyricsSettings &Lyrics() const { return lyrics_; }

  // The song selected now, as the player would get it, without reading it
  // again: none when no file is selected or its name cannot be read. The
  // song information is that of this file, empty when the labels show
  // another's.
  std::optional<ChosenSong> SelectedSong() const;

private:
  // The record of the file `name` in the song list's folder.
  ChosenSong SongNamed(const std::string &name) const;
  // Opens the player on `song`, reporting failure.
  void ShowPlayer(const ChosenSong &song);
  // Says why a window the view was asked to show did not show: not
  // available, or failed to load; nothing when it showed.
  void TellWindowOutcome(const Outcome &shown, const char *notAvailable,
                         const char *failed);
  // Reads the information of the file `name` in the song list into the
  // labels, with the reader's or the browser's message when it fails; true
  // when the file is there and is a song.
  bool ReadSelectedInfo(const std::string &name);
  // Fills the labels from the selected file; false when nothing was read
  // (no file selected, or its reading was refused or failed).
  bool ReadSelectedInfo();
  // The song named at start-up, its folder shown: selects it and plays it.
  void OpenSong(const std::string &path, const std::string &name);
  void SetInfoLabels(const std::string &songInfo, const std::string &fileInfo);
  // Says so when the directory File1 lists cannot be read.
  void CheckFolder();
  // Stores the size when the user has changed it, then ends the program.
  void EndProgram();

  SettingsBacking &settings_;
  MessageBox &messages_;
  BrowserView &view_;
  SystemFolderAccess systemFolders_;
  const FolderAccess &folders_;
  // The size as restored at start-up.
  BrowserSize restoredSize_;
  // Changes of Dir1 so far; each checks its folder.
  int dir1Changes_ = 0;
  std::string label1Text_;
  std::string label2Text_;
  // The file whose information the labels show; empty when none.
  std::string shownPath_;
  LyricsSettings lyrics_;
  bool lyricsFailed_ = false;
  bool ending_ = false;
};

} // namespace cantalo
