#include "browser/core/browsercontroller.h"

#include "files/drivepaths.h"
#include "settings/optionssettings.h"
#include "song/encodingguess.h"
#include "song/songinforeader.h"

#include <array>
#include <string_view>

namespace cantalo {

BrowserController::BrowserController(const SettingsBacking &settings,
                                     MessageBox &messages, BrowserView &view)
    : settings_(settings), messages_(messages), view_(view) {}

void BrowserController::Form_Load() {
  view_.CentreOnScreen();
  view_.SendToBack();
  view_.UnloadSplash();

  // The drive first, then the directory, each read from the store; the
  // lists pass the change on down to the song list. A directory that is gone
  // opens its nearest existing parent.
  view_.SetDrive1(ReadStartPath(settings_));
  view_.SetDir1Path(ReadStartPath(settings_));

  view_.Show();
  if (lyricsFailed_) {
    messages_.Show(kErrorInForm1Load, "", MessageIcon::None);
  }
}

void BrowserController::LoadLyricsSettings() {
  lyricsFailed_ = ReadLyricsSettings(settings_, lyrics_).Any();
  view_.SetFile1Pattern(lyrics_.otherFormats ? kOtherFormatsPattern
                                             : kKaraokePattern);
}

void BrowserController::Form_Unload() { EndProgram(); }

void BrowserController::Command1_Click(int index) {
  switch (index) {
  case 0: // Options
    switch (view_.ShowOptions()) {
    case WindowOutcome::NotAvailable:
      messages_.Show(kOptionsNotAvailable, "", MessageIcon::None);
      break;
    case WindowOutcome::Failed:
      messages_.Show(kErrorLoadingForm2, "", MessageIcon::None);
      break;
    case WindowOutcome::Shown:
      break;
    }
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
    ShowPlayer();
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
  view_.SetFile1Path(path);
}

void BrowserController::File1_Click() {
  const std::optional<std::string> name = view_.File1FileName();
  if (!name) {
    messages_.Show(kErrorReadingFilename, "", MessageIcon::None);
    return;
  }
  if (name->empty()) {
    return;
  }
  const std::string path = FullPath(view_.File1Path(), *name);
  std::string fileInfo;
  std::string songInfo;
  const ReadResult result =
      ReadSongInfo(path, fileInfo, songInfo, messages_,
                   SongReadOptions{.otherFormats = lyrics_.otherFormats});
  const std::array<std::string_view, 2> texts = {songInfo, fileInfo};
  view_.SetInfoEncoding(ResolveTextEncoding(lyrics_.encoding, texts));
  SetInfoLabels(songInfo, fileInfo);
  if (result.outcome == ReadOutcome::Failed) {
    std::string text = "The file " + path + " could not be read.";
    if (!result.message.empty()) {
      text += "\n" + result.message;
    }
    messages_.Show(text, "", MessageIcon::None);
  }
}

void BrowserController::File1_DblClick() {
  // The click that selected the file came first and filled the labels. A
  // name that does not stand for one on disk is still a selection.
  const std::optional<std::string> name = view_.File1FileName();
  if (!name || !name->empty()) {
    ShowPlayer();
  }
}

void BrowserController::ShowPlayer() {
  switch (view_.ShowPlayer()) {
  case WindowOutcome::NotAvailable:
    messages_.Show(kPlayerNotAvailable, "", MessageIcon::None);
    break;
  case WindowOutcome::Failed:
    messages_.Show(kErrorLoadingForm3, "", MessageIcon::None);
    break;
  case WindowOutcome::Shown:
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
  view_.EndProgram();
}

} // namespace cantalo
