#include "browser/browsercontroller.h"

#include "base/messagetext.h"

#include "encoding/textdetection.h"
#include "files/drivepaths.h"
#include "settings/optionssettings.h"
#include "settings/settingsstore.h"
#include "song/songinforeader.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <dirent.h>

namespace cantalo {

std::optional<std::string>
SystemFolderAccess::ReadFailure(const std::string &path) const {
  DIR *folder = opendir(path.c_str());
  if (folder != nullptr) {
    closedir(folder);
    return std::nullopt;
  }
  std::string reason = std::generic_category().message(errno);
  if (!reason.empty()) {
    reason.front() = static_cast<char>(
        std::tolower(static_cast<unsigned char>(reason.front())));
  }
  return reason;
}

std::string FileCannotBeOpened(const std::string &path,
                               const std::string &reason) {
  return FillText(message::kFileCannotBeOpened, {path, reason});
}

namespace {

// The reason, in lower case, that a file cannot be opened: nothing when it
// is there.
std::optional<std::string> MissingReason(const std::string &path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!error && std::filesystem::exists(status)) {
    return std::nullopt;
  }
  std::string reason =
      error ? error.message() : std::generic_category().message(ENOENT);
  if (!reason.empty()) {
    reason.front() = static_cast<char>(
        std::tolower(static_cast<unsigned char>(reason.front())));
  }
  return reason;
}

bool IsDirectory(const std::string &path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

} // namespace

std::string FolderCannotBeRead(const std::string &path,
                               const std::string &reason) {
  return FillText(message::kFolderCannotBeRead, {path, reason});
}

BrowserController::BrowserController(SettingsBacking &settings,
                                     MessageBox &messages, BrowserView &view,
                                     const FolderAccess *folders)
    : settings_(settings), messages_(messages), view_(view),
      folders_(folders != nullptr ? *folders : systemFolders_) {}

void BrowserController::Form_Load(const std::string &songPath) {
  // The size the user left the browser at, before it is centred by it. A
  // stored text that is no number leaves the design size.
  BrowserSize size;
  ReadBrowserSize(settings_, size);
  view_.SetClientSize(size);
  restoredSize_ = view_.ClientSize();

  view_.CentreOnScreen();
  view_.SendToBack();
  view_.UnloadSplash();

  // A song named on the command line: its folder, when that is there.
  std::string song;
  std::string folder;
  std::string name;
  if (!songPath.empty()) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    song = CleanPath(songPath, error ? std::string("/") : current.string());
    if (IsDirectory(song)) {
      folder = song;
    } else {
      const std::filesystem::path full(song);
      folder = full.parent_path().string();
      name = full.filename().string();
      if (!IsDirectory(folder)) {
        folder.clear();
      }
    }
  }

  // The drive first, then the directory, each read from the store; the
  // lists pass the change on down to the song list. A directory that is gone
  // opens its nearest existing parent.
  view_.SetDrive1(folder.empty() ? ReadStartPath(settings_) : folder);
  view_.SetDir1Path(folder.empty() ? ReadStartPath(settings_) : folder);
  // The directory shown from the start (no change of Dir1) is checked too.
  if (dir1Changes_ == 0) {
    CheckFolder();
  }

  view_.Show();
  // A settings file that cannot be read gives the defaults; say so once.
  if (const std::string problem = settings_.ReadProblem(kAppName);
      !problem.empty()) {
    messages_.Show(ReadProblemText(problem), "", MessageIcon::Exclamation);
  }
  if (lyricsFailed_) {
    messages_.Show(kErrorInForm1Load, "", MessageIcon::None);
  }
  if (!name.empty()) {
    OpenSong(song, name);
  }
}

void BrowserController::OpenSong(const std::string &path,
                                 const std::string &name) {
  if (const auto reason = MissingReason(path)) {
    messages_.Show(FileCannotBeOpened(path, *reason), "",
                   MessageIcon::Exclamation);
    return;
  }
  // The song list shows its folder's karaoke files only.
  if (!view_.SelectFile1(name)) {
    messages_.Show(FileCannotBeOpened(path, kNotAKaraokeFile), "",
                   MessageIcon::Exclamation);
    return;
  }
  if (ReadSelectedInfo(name)) {
    ShowPlayer(SongNamed(name));
  }
}

void BrowserController::LoadLyricsSettings() {
  lyricsFailed_ = ReadLyricsSettings(settings_, lyrics_).Any();
  view_.SetFile1Pattern(lyrics_.otherFormats ? kOtherFormatsPattern
                                             : kKaraokePattern);
}

void BrowserController::LyricsChanged() {
  const std::optional<std::string> selected = view_.File1FileName();
  const bool otherFormats = lyrics_.otherFormats;
  lyrics_ = LyricsSettings{};
  lyricsFailed_ = ReadLyricsSettings(settings_, lyrics_).Any();
  if (lyrics_.otherFormats != otherFormats) {
    view_.SetFile1Pattern(lyrics_.otherFormats ? kOtherFormatsPattern
                                               : kKaraokePattern);
    if (!selected || selected->empty() || !view_.SelectFile1(*selected)) {
      return;
    }
  }
  ReadSelectedInfo();
}

void BrowserController::Form_Unload() { EndProgram(); }

void BrowserController::Refresh() {
  const int changes = dir1Changes_;
  view_.RereadLists();
  // The song shown has gone: its texts would say it is still there.
  std::error_code error;
  if (!shownPath_.empty() && !std::filesystem::exists(shownPath_, error)) {
    shownPath_.clear();
    SetInfoLabels(kSongGone, "");
  }
  if (dir1Changes_ == changes) {
    CheckFolder();
  }
}

void BrowserController::CheckFolder() {
  const std::string path = view_.File1Path();
  if (const auto reason = folders_.ReadFailure(path)) {
    messages_.Show(FolderCannotBeRead(path, *reason), "",
                   MessageIcon::Exclamation);
  }
}

void BrowserController::Command1_Click(int index) {
  switch (index) {
  case 0: // Options
    TellWindowOutcome(view_.ShowOptions(), kOptionsNotAvailable,
                      kErrorLoadingForm2);
    break;
  case 1: { // PLAY
    const std::optional<std::string> name = view_.File1FileName();
    if (!name) {
      messages_.Show(kErrorReadingFilename, "", MessageIcon::None);
      break;
    }
    if (name->empty()) {
      break; // no file selected: nothing to play
    }
    // The song may have gone or changed since it was selected: read it
    // again, and open the player only on a song there is.
    if (ReadSelectedInfo(*name)) {
      ShowPlayer(SongNamed(*name));
    }
    break;
  }
  case 2: // Quit
    EndProgram();
    break;
  default:
    break;
  }
}

void BrowserController::Drive1_Change(const std::string &mountPoint) {
  view_.SetDir1Drive(mountPoint);
}

void BrowserController::Dir1_Change(const std::string &path) {
  // The song list starts with no selection; the labels keep their texts.
  ++dir1Changes_;
  view_.SetFile1Path(path);
  CheckFolder();
}

void BrowserController::File1_Click() { ReadSelectedInfo(); }

bool BrowserController::ReadSelectedInfo() {
  const std::optional<std::string> name = view_.File1FileName();
  if (!name) {
    messages_.Show(kErrorReadingFilename, "", MessageIcon::None);
    return false;
  }
  if (name->empty()) {
    return false;
  }
  return ReadSelectedInfo(*name);
}

bool BrowserController::ReadSelectedInfo(const std::string &name) {
  const std::string path = FullPath(view_.File1Path(), name);
  std::string fileInfo;
  std::string songInfo;
  TextEncoding encoding = lyrics_.encoding;
  const Outcome result = ReadSongInfoInEncoding(
      path, fileInfo, songInfo, messages_,
      SongReadOptions{.otherFormats = lyrics_.otherFormats,
                      .textEncoding = lyrics_.encoding},
      encoding);
  view_.SetInfoEncoding(encoding);
  SetInfoLabels(songInfo, fileInfo);
  shownPath_ = path;
  if (result.Is(Outcome::kFailed)) {
    const std::string text =
        result.Message().empty()
            ? FillText(message::kFileNotRead, {path})
            : FillText(message::kFileNotReadBecause, {path, result.Message()});
    messages_.Show(text, "", MessageIcon::None);
  }
  return result.Ok();
}

void BrowserController::File1_DblClick() {
  // The click that selected the file came first and filled the labels; the
  // song is read again, as PLAY does, in case it went or changed since. A
  // name that does not stand for one on disk names no song to open.
  const std::optional<std::string> name = view_.File1FileName();
  if (!name) {
    messages_.Show(kErrorReadingFilename, "", MessageIcon::None);
  } else if (!name->empty() && ReadSelectedInfo(*name)) {
    ShowPlayer(SongNamed(*name));
  }
}

ChosenSong BrowserController::SongNamed(const std::string &name) const {
  ChosenSong song{view_.File1Path(), name, {}, lyrics_};
  if (FullPath(song.directory, name) == shownPath_) {
    song.songInfo = label1Text_;
  }
  return song;
}

std::optional<ChosenSong> BrowserController::SelectedSong() const {
  const std::optional<std::string> name = view_.File1FileName();
  if (!name || name->empty()) {
    return std::nullopt;
  }
  return SongNamed(*name);
}

void BrowserController::ShowPlayer(const ChosenSong &song) {
  TellWindowOutcome(view_.ShowPlayer(song), kPlayerNotAvailable,
                    kErrorLoadingForm3);
}

void BrowserController::TellWindowOutcome(const Outcome &shown,
                                          const char *notAvailable,
                                          const char *failed) {
  switch (shown.Code()) {
  case Outcome::kNotAvailable:
    messages_.Show(notAvailable, "", MessageIcon::None);
    break;
  case Outcome::kFailed:
    messages_.Show(failed, "", MessageIcon::None);
    break;
  case Outcome::kDone:
    break;
  }
}

void BrowserController::SetInfoLabels(const std::string &songInfo,
                                      const std::string &fileInfo) {
  label1Text_ = songInfo;
  label2Text_ = fileInfo;
  view_.SetLabel1(songInfo);
  view_.SetLabel2(fileInfo);
}

void BrowserController::EndProgram() {
  if (ending_) {
    return;
  }
  ending_ = true;
  // The browser's size is its only setting it writes, and only when the
  // user has changed it. A size that could not be kept is said plainly.
  const BrowserSize size = view_.ClientSize();
  if (size != restoredSize_) {
    if (const Outcome write = WriteBrowserSize(settings_, size); !write.Ok()) {
      messages_.Show(SaveFailureText(write), "", MessageIcon::Exclamation);
    }
  }
  view_.EndProgram();
}

} // namespace cantalo
