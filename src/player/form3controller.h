#pragma once

#include "platform/label.h"
#include "platform/messagebox.h"
#include "platform/sequencer.h"
#include "platform/settingsbacking.h"
#include "platform/surface.h"
#include "platform/textencoding.h"
#include "platform/translatable.h"
#include "player/player.h"
#include "player/playerstate.h"
#include "settings/lyricssettings.h"
#include "settings/windowplacement.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cantalo {

// The window states, numbered as the settings store keeps them.
inline constexpr std::int16_t kWindowNormal = 0;
inline constexpr std::int16_t kWindowMinimised = 1;
inline constexpr std::int16_t kWindowMaximised = 2;

// The least outer height of the player window, in twips: Resize springs
// back to it.
inline constexpr double kMinimumWindowHeight = 3015;

// Twips added to a background picture's size to make the window's outer
// size: the position bar and borders across, the controls above and the
// status bar below.
inline constexpr double kPictureExtraWidth = 375;
inline constexpr double kPictureExtraHeight = 2625;

inline constexpr const char *kErrorInForm3Load =
    CANTALO_TEXT("Messages", "Error in Form3::Load.");
inline constexpr const char *kCaptionSuffix = " - Cantalo Player 1.5";

// A rectangle in twips: a window's outer placement or a screen.
struct TwipsRectangle {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// How a caption's bytes are to be shown: song text (Windows-1252) or a file
// name (the file system's encoding).
enum class CaptionText { Song, FileName };

// The player window as its controller drives it. The window's own
// placement is twips, outer (with its frame); its inner size and the
// controls' geometry are pixels.
class Form3View {
public:
  virtual ~Form3View() = default;

  virtual std::int16_t WindowState() const = 0;
  virtual void SetWindowState(std::int16_t state) = 0;
  // Full screen: the window covers its screen without a frame. Leaving it
  // gives the window back the state and placement it had before.
  virtual bool FullScreen() const = 0;
  virtual void SetFullScreen(bool on) = 0;
  virtual double Top() const = 0;
  virtual double Left() const = 0;
  virtual double Width() const = 0;
  virtual double Height() const = 0;
  virtual void SetTop(double twips) = 0;
  virtual void SetLeft(double twips) = 0;
  virtual void SetWidth(double twips) = 0;
  virtual void SetHeight(double twips) = 0;

  // The window's inner size, pixels.
  virtual double ScaleWidth() const = 0;
  virtual double ScaleHeight() const = 0;
  // The size of the screen the window opens on, and every screen's place.
  virtual TwipsSize ScreenSize() const = 0;
  virtual std::vector<TwipsRectangle> Screens() const = 0;

  virtual void SetCaption(const std::string &bytes, CaptionText kind) = 0;
  // The encoding the song's texts are shown in, on the lyric surface, the
  // interim label and the caption.
  virtual void SetTextEncoding(TextEncoding encoding) = 0;

  // The inner height that is not the lyric surface's: its top (the logo and
  // the transport above it) and the status bar below. 169 pixels at 96 DPI.
  virtual double SurfaceReserve() const = 0;
  virtual void SetPicture1Size(double width, double height) = 0;
  virtual double VScroll1Width() const = 0;
  virtual void SetVScroll1Left(double left) = 0;
  virtual void SetVScroll1Height(double height) = 0;
  virtual double Image1Width() const = 0;
  virtual void SetImage1Left(double left) = 0;
  virtual double MMControl1Width() const = 0;
  virtual void SetMMControl1Left(double left) = 0;
};

// The player core's share of Load and Resize (see PlayerCore), as the
// window's controller calls it; tests give their own to see the order.
// There is one only once the song is read.
class Form3CoreSteps {
public:
  virtual ~Form3CoreSteps() = default;
  virtual void PrepareLines() = 0;
  virtual BackgroundLoad LoadBackground() = 0;
  virtual void SetStartingValues() = 0;
  virtual void StopForResize() = 0;
  virtual void ShowInterimPage() = 0;
};

// Makes the player core once Load has read the song into the window's state,
// and hands over its steps; called at most once. The maker keeps what it
// made for the window's lifetime.
using Form3CoreMaker = std::function<Form3CoreSteps &()>;

// What the player reads from the browser while it loads: the song list's
// directory and selected file name (path bytes), and the text of the song
// information label (song bytes, each text ending in CR LF).
struct Form3Source {
  std::string directory;
  std::string fileName;
  std::string songInfo;
  // The browser's "Lyrics" settings: the text encoding and the other lyric
  // formats (Windows-1252 and off unless chosen).
  LyricsSettings lyrics;
};

// Why Load failed when the background picture exists but cannot be shown.
inline constexpr const char *kBackgroundNotShown =
    "The background picture cannot be shown.";

// The song's full path: the directory, a "/" only when it does not already
// end with one, then the file name.
std::string SongPath(const std::string &directory, const std::string &fileName);

// The window's caption for a song: the song information's first line when
// it has a CR, else the file name without its last four characters in upper
// case; then " - Cantalo Player 1.5".
std::string Form3Caption(const Form3Source &source, CaptionText &kind);

// The player window's Load, Resize and Unload, on the window's state and
// controls. Plain C++: the window forwards its events here.
class Form3Controller {
public:
  Form3Controller(PlayerState &state, Form3View &view, Surface &picture1,
                  Label &label1, Sequencer &device, Form3CoreMaker makeCore,
                  SettingsBacking &store, MessageBox &messages);

  // Load's steps, in order, for the song `source` names. Done: the song is
  // ready to play. Refused: the song was refused or could not be read; its
  // messages are shown and the window closes without playing. Failed: the
  // background picture exists but is not a picture; the browser reports
  // the failure and closes the window.
  Outcome Load(const Form3Source &source);
  // Lays the window out for its new size or state. Does nothing before a
  // song is read (there is no core yet) or on one that was not; runs again
  // inside itself when it springs the height back.
  void Resize();
  // Writes the placement to "Window". Nothing when Load did not restore it
  // (the song was not read), so a stored placement is not lost. In full
  // screen it is the placement the window had before, never the screen.
  void Unload();

  // F11 or a double-click on the lyric surface: into full screen, or back
  // to the placement before. The change of size runs Resize as any other
  // does (the song stops, the lines are laid out for the new width).
  void ToggleFullScreen();
  // Escape: leaves full screen. False when the window was not in it, and
  // Escape is then the window's to close it.
  bool LeaveFullScreen();

private:
  // Load's first step: the display options and the player's own section
  // into the state, and the surface and the label in their font and
  // colours. True when a stored text did not convert.
  bool ReadOptions();
  // Load's steps once the song `source` names is read from `path`: the
  // texts in its `encoding`, the caption, the device opened on it and the
  // lines prepared.
  void OpenSong(const Form3Source &source, const std::string &path,
                TextEncoding encoding);
  // The chosen background picture, the window sized to it; false when the
  // picture is there but cannot be shown.
  bool ShowBackground();
  // The placement as Unload writes it.
  WindowPlacement CurrentPlacement() const;
  // The stored window state, size and place, on a screen that is there;
  // true when a value could not be read or made no sense.
  bool RestorePlacement();
  // The picture's part of Load that the window does: its size, then
  // maximised or centred. False when slot 1 holds no picture.
  bool SizeToPicture();

  PlayerState &state_;
  Form3View &view_;
  Surface &picture1_;
  Label &label1_;
  Sequencer &device_;
  Form3CoreMaker makeCore_;
  // Null until Load has read the song.
  Form3CoreSteps *core_ = nullptr;
  SettingsBacking &store_;
  MessageBox &messages_;
  bool placementRestored_ = false;
  bool unloaded_ = false;
  // The placement just before full screen, for Unload to write.
  std::optional<WindowPlacement> normalPlacement_;
};

} // namespace cantalo
