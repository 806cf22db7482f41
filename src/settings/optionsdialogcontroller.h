#pragma once

#include "platform/messagebox.h"
#include "platform/settingsbacking.h"
#include "platform/surface.h"
#include "platform/translatable.h"
#include "settings/commondialogs.h"
#include "settings/displayoptions.h"
#include "settings/playersettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace cantalo {

// What the options dialog's controller does to its window. Setting a check
// box or selecting an option button from code runs its click handler when
// the value changes, as a click would; so does a change of the drive or
// directory shown.
class OptionsDialogView {
public:
  virtual ~OptionsDialogView() = default;

  // Moves the dialog to the middle of its screen.
  virtual void CentreOnScreen() = 0;
  // The check boxes Check1: 0 Bouncing Ball, 1 Bitmap.
  virtual void SetCheck1(int index, bool checked) = 0;
  // Selects an option button of Option1 (0 Auto, 1 Custom) or Option2 (0
  // Top, 1 Center, 2 Bottom).
  virtual void SetOption1(int index) = 0;
  virtual void SetOption2(int index) = 0;
  // Shows `text` as the custom line count, drawn at once.
  virtual void SetLabel2(std::string_view text) = 0;
  // The preview, Picture1.
  virtual Surface &Preview() = 0;
  // Drive1 shows the drive of the absolute `path`.
  virtual void SetDrive1(const std::string &path) = 0;
  // The mount point of the drive Drive1 shows.
  virtual std::string Drive1Drive() const = 0;
  // Dir1 shows the current directory of the drive mounted at `mountPoint`,
  // or the directory `path`.
  virtual void SetDir1Drive(const std::string &mountPoint) = 0;
  virtual void SetDir1Path(const std::string &path) = 0;
  // The directory Dir1 shows, and whether it can be read.
  virtual std::string Dir1Path() const = 0;
  virtual bool Dir1Readable() const = 0;
  // Closes the dialog: accepted (OK) or not (Cancel).
  virtual void Close(bool accepted) = 0;
};

// The options dialog's behaviour: the user chooses the lyric font, colours,
// ball, background bitmap, lines per page, justification and startup
// directory on a working copy with a live preview; OK stores them, Cancel
// drops them. One handler per control event, control arrays by index, each
// called by the window as its control fires.
class OptionsDialogController {
public:
  OptionsDialogController(SettingsBacking &store, MessageBox &messages,
                          CommonDialogs &dialogs, OptionsDialogView &view);

  const DisplayOptions &WorkingOptions() const { return workingOptions; }

  // Loads the working copy from the store and sets the controls; one
  // message when any step failed.
  void Form_Load();
  void Form_Activate();
  // 0 Cancel, 1 OK, 2 Reset.
  void Command1_Click(int index);
  // The colour buttons: 0 Ball, 1 Highlight, 2 Background, 3 Font.
  void Command2_Click(int index);
  // Font.
  void Command3_Click();
  // Load Bitmap.
  void Command4_Click();
  void Check1_Click(int index, bool checked);
  void Option1_Click(int index);
  void Option2_Click(int index);
  void SpinButton1_SpinDown();
  void SpinButton1_SpinUp();
  void Drive1_Change(const std::string &mountPoint);
  void Dir1_Change(const std::string &path);

private:
  void ApplyFontToPicture1();
  void DrawPreview();
  // Load's step for the startup directory; false when it failed.
  bool LoadStartPath();
  void ShowLineCount(std::string text);

  SettingsBacking &store_;
  MessageBox &messages_;
  CommonDialogs &dialogs_;
  OptionsDialogView &view_;

  // The dialog's own copy of the options, written only by OK.
  DisplayOptions workingOptions;
  // The player's highlight style, as the preview shows it.
  HighlightStyle highlightStyle_ = HighlightStyle::Box;
  // Label2's caption, the custom line count shown; "1" as built.
  std::string label2Text_ = "1";
  // While Form_Load runs: the lists' changes are the dialog's own.
  bool loading_ = false;
  // The stored startup directory when it was missing at Load and the user
  // has chosen no folder since: OK writes it back as it was.
  std::optional<std::string> missingStartPath_;
};

// The texts the options dialog shows of its own.
// The pictures the preview and the player load: every format the surface
// reads, with the bitmaps alone as a second choice.
inline constexpr const char *kBitmapFilter =
    "Picture Files (*.BMP;*.PNG;*.JPG;*.JPEG;*.GIF)|"
    "*.BMP;*.PNG;*.JPG;*.JPEG;*.GIF|Bitmap Files (*.BMP)|*.BMP";
// Said when the chosen file is not a picture; the file's full name first.
inline constexpr const char *kNotAPicture = " is not a picture.";
inline constexpr const char *kErrorInForm2Load =
    CANTALO_TEXT("Messages", "Error in Form2::Load.");

} // namespace cantalo
