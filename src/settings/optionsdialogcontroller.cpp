#include "settings/optionsdialogcontroller.h"

#include "base/messagetext.h"

#include "settings/drawsampleoutput.h"
#include "settings/optionssettings.h"
#include "settings/playersettings.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "settings/settingstext.h"

#include <filesystem>
#include <system_error>

namespace cantalo {

namespace {

bool IsDirectory(const std::string &path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

} // namespace

OptionsDialogController::OptionsDialogController(SettingsBacking &store,
                                                 MessageBox &messages,
                                                 CommonDialogs &dialogs,
                                                 OptionsDialogView &view)
    : store_(store), messages_(messages), dialogs_(dialogs), view_(view) {}

void OptionsDialogController::ApplyFontToPicture1() {
  view_.Preview().SetFont(ToSurfaceFont(workingOptions.font));
}

void OptionsDialogController::DrawPreview() {
  DrawSampleOutput(view_.Preview(), workingOptions, highlightStyle_);
}

void OptionsDialogController::ShowLineCount(std::string text) {
  label2Text_ = std::move(text);
  view_.SetLabel2(label2Text_);
}

// Each step that fails is skipped and remembered; one message at the end.
void OptionsDialogController::Form_Load() {
  // A store that cannot be read gives the defaults, and says so once.
  if (const std::string problem = store_.ReadProblem(kAppName);
      !problem.empty()) {
    messages_.Show(ReadProblemText(problem), "", MessageIcon::Exclamation);
  }
  loading_ = true;
  bool failed = false;
  auto read = [&](std::string_view key) {
    if (!ReadOption(store_, key, workingOptions)) {
      failed = true;
    }
  };

  view_.CentreOnScreen();

  for (std::string_view key : kFontKeys) {
    read(key);
  }
  ApplyFontToPicture1();

  for (std::string_view key : kColourKeys) {
    read(key);
  }

  // The check boxes follow the two switches.
  read(settings::kBall);
  view_.SetCheck1(0, workingOptions.showBall);
  read(settings::kBitmap);
  view_.SetCheck1(1, workingOptions.useBitmap);

  read(settings::kFileName);

  // The startup directory, and the lists showing it.
  read(settings::kPath);
  if (!LoadStartPath()) {
    failed = true;
  }

  // Lines per page; selecting Custom reads the count back from Label2.
  read(settings::kNumLines);
  if (workingOptions.numLines == kAutoLines) {
    view_.SetOption1(0);
  } else {
    // A count that is not negative is shown after a blank.
    const std::string blank = workingOptions.numLines >= 0 ? " " : "";
    ShowLineCount(blank + settings::FormatInteger(workingOptions.numLines));
    view_.SetOption1(1);
  }

  // The justification; a value outside 0 to 2 selects no button.
  read(settings::kVertJust);
  if (workingOptions.vertJust >= 0 && workingOptions.vertJust <= 2) {
    view_.SetOption2(workingOptions.vertJust);
  } else {
    failed = true;
  }

  // After the Options keys: the player's highlight style, which the
  // preview shows; a text that is not a style shows the box.
  const std::optional<HighlightStyle> style = ParseHighlightStyle(ReadSetting(
      store_, kAppName, settings::kPlayer, settings::kHighlightStyle, "Box"));
  highlightStyle_ = style.value_or(HighlightStyle::Box);
  if (highlightStyle_ != HighlightStyle::Box) {
    DrawPreview();
  }

  loading_ = false;
  if (failed) {
    messages_.Show(kErrorInForm2Load, "", MessageIcon::None);
  }
}

// The drive list takes the drive of the stored path, and through its change
// the directory list that drive's current directory; then the directory list
// takes the path itself. Each list's change sets startPath, which so ends as
// the directory shown. A path that is not an existing directory fails: the
// lists stay on its drive's current directory. A path on no drive at all
// (not absolute, as one stored elsewhere) leaves the lists where they were
// and startPath as stored.
bool OptionsDialogController::LoadStartPath() {
  const std::string drivePath = ReadStartPath(store_);
  const bool onADrive = !drivePath.empty() && drivePath.front() == '/';
  if (onADrive) {
    view_.SetDrive1(drivePath);
  }
  const std::string directory = ReadStartPath(store_);
  if (!onADrive || directory.empty() || directory.front() != '/') {
    return false;
  }
  if (!IsDirectory(directory)) {
    view_.SetDir1Drive(view_.Drive1Drive());
    workingOptions.startPath = view_.Dir1Path();
    // The folder may be on a volume not mounted just now: unless the user
    // chooses a folder, OK keeps the stored text.
    missingStartPath_ = directory;
    return false;
  }
  view_.SetDir1Path(directory);
  return true;
}

void OptionsDialogController::Form_Activate() { DrawPreview(); }

void OptionsDialogController::Command1_Click(int index) {
  switch (index) {
  case 0: // Cancel: nothing is written.
    view_.Close(false);
    break;
  case 1: { // OK; a save that fails says why, and the dialog stays open.
    DisplayOptions stored = workingOptions;
    if (missingStartPath_) {
      stored.startPath = *missingStartPath_;
    }
    if (const Outcome write = WriteOptions(store_, stored); !write.Ok()) {
      messages_.Show(SaveFailureText(write), "", MessageIcon::Exclamation);
      break;
    }
    view_.Close(true);
    break;
  }
  case 2: // Reset: the defaults, but the startup directory and Label2 stay.
    ResetOptions(workingOptions);
    ApplyFontToPicture1();
    view_.SetCheck1(0, workingOptions.showBall);
    view_.SetCheck1(1, workingOptions.useBitmap);
    view_.SetOption1(0);
    view_.SetOption2(workingOptions.vertJust);
    DrawPreview();
    break;
  default:
    break;
  }
}

void OptionsDialogController::Command2_Click(int index) {
  Colour *fields[] = {&workingOptions.ballColor, &workingOptions.highlightColor,
                      &workingOptions.backColor, &workingOptions.fontColor};
  if (index < 0 || index > 3) {
    return;
  }
  if (const auto chosen = dialogs_.ChooseColour(*fields[index])) {
    *fields[index] = *chosen;
  }
  DrawPreview();
}

void OptionsDialogController::Command3_Click() {
  if (const auto chosen = dialogs_.ChooseFont(workingOptions.font)) {
    workingOptions.font =
        SongFont{chosen->name, Decimal4::FromDouble(chosen->size), chosen->bold,
                 chosen->italic};
  }
  ApplyFontToPicture1();
  DrawPreview();
}

void OptionsDialogController::Command4_Click() {
  const bool wasBitmap = workingOptions.useBitmap;
  view_.SetCheck1(1, true);
  workingOptions.useBitmap = true;
  // A cancel keeps the file name, and "Bitmap" stays set.
  if (const auto chosen = dialogs_.ChooseOpenFile(kBitmapFilter)) {
    // A file the surface cannot read as a picture is refused as it is
    // chosen: the file name stays, and the Bitmap box goes back to what it
    // was, so that it is never set over a file that shows nothing.
    PictureHandle picture;
    if (view_.Preview().LoadPicture(*chosen, picture).Is(kErrInvalidPicture)) {
      messages_.Show(*chosen + kNotAPicture, "", MessageIcon::Exclamation);
      if (!wasBitmap) {
        view_.SetCheck1(1, false);
        workingOptions.useBitmap = false;
      }
    } else {
      workingOptions.bitmapFile = *chosen;
    }
  }
  DrawPreview();
}

void OptionsDialogController::Check1_Click(int index, bool checked) {
  if (index == 0) {
    workingOptions.showBall = checked;
  } else {
    workingOptions.useBitmap = checked;
  }
  DrawPreview();
}

void OptionsDialogController::Option1_Click(int index) {
  if (index == 0) {
    workingOptions.numLines = kAutoLines;
  } else if (const auto shown = settings::ParseInt16(label2Text_)) {
    workingOptions.numLines = *shown;
  }
}

void OptionsDialogController::Option2_Click(int index) {
  workingOptions.vertJust = static_cast<std::int16_t>(index);
}

void OptionsDialogController::SpinButton1_SpinDown() {
  view_.SetOption1(1);
  if (workingOptions.numLines >= 2) {
    --workingOptions.numLines;
    ShowLineCount(settings::FormatInteger(workingOptions.numLines));
  }
}

void OptionsDialogController::SpinButton1_SpinUp() {
  view_.SetOption1(1);
  if (workingOptions.numLines <= 8) {
    ++workingOptions.numLines;
    ShowLineCount(settings::FormatInteger(workingOptions.numLines));
  }
}

void OptionsDialogController::Drive1_Change(const std::string &mountPoint) {
  view_.SetDir1Drive(mountPoint);
  // The list shows a drive it cannot read as empty; say so, and the dialog
  // goes on with whatever it shows.
  if (!view_.Dir1Readable()) {
    messages_.Show(FillText(message::kDriveCannotBeRead, {mountPoint}), "",
                   MessageIcon::Exclamation);
  }
}

void OptionsDialogController::Dir1_Change(const std::string &path) {
  workingOptions.startPath = path;
  // A folder the user chose replaces a stored one that was missing.
  if (!loading_) {
    missingStartPath_.reset();
  }
}

} // namespace cantalo
