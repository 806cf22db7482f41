#include "player/form3controller.h"

#include "encoding/textdetection.h"
#include "layout/composepage.h"
#include "layout/lyricline.h"
#include "platform/rounding.h"
#include "settings/optionssettings.h"
#include "settings/playersettings.h"
#include "settings/settingsstore.h"
#include "song/formatfailure.h"
#include "song/songreader.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cantalo {

namespace {

// Controls never get a negative size, however small the window.
double NonNegative(double size) { return std::max(0.0, size); }

// Half the room left beside a control of `width` in `room` pixels: rounded
// to an integer (halves to even), then halved toward zero.
double CentredLeft(double room, double width) {
  return static_cast<double>(RoundToInt32(room - width) / 2);
}

bool Overlaps(const TwipsRectangle &a, const TwipsRectangle &b) {
  return a.left < b.left + b.width && b.left < a.left + a.width &&
         a.top < b.top + b.height && b.top < a.top + a.height;
}

// Whether a window placed at `window` shows on some screen. A placement that
// is not a number shows nowhere.
bool OnAScreen(const TwipsRectangle &window,
               const std::vector<TwipsRectangle> &screens) {
  return std::any_of(
      screens.begin(), screens.end(),
      [&](const TwipsRectangle &s) { return Overlaps(window, s); });
}

// The screen that holds most of `window`; the first screen when it is on
// none. Null without screens.
const TwipsRectangle *HoldingScreen(const TwipsRectangle &window,
                                    const std::vector<TwipsRectangle> &screens) {
  const TwipsRectangle *best = screens.empty() ? nullptr : &screens.front();
  double bestArea = 0;
  for (const TwipsRectangle &each : screens) {
    const double across = std::min(window.left + window.width,
                                   each.left + each.width) -
                          std::max(window.left, each.left);
    const double down = std::min(window.top + window.height,
                                 each.top + each.height) -
                        std::max(window.top, each.top);
    if (across > 0 && down > 0 && across * down > bestArea) {
      bestArea = across * down;
      best = &each;
    }
  }
  return best;
}

// HIMETRIC (0.01 mm) to twips: 2540 HIMETRIC are 1440 twips.
double HimetricToTwips(double himetric) { return himetric * 1440.0 / 2540.0; }

} // namespace

std::string SongPath(const std::string &directory,
                     const std::string &fileName) {
  if (!directory.empty() && directory.back() == '/') {
    return directory + fileName;
  }
  return directory + "/" + fileName;
}

std::string Form3Caption(const Form3Source &source, CaptionText &kind) {
  const std::size_t cr = source.songInfo.find('\r');
  if (cr != std::string::npos) {
    kind = CaptionText::Song;
    return source.songInfo.substr(0, cr) + kCaptionSuffix;
  }
  kind = CaptionText::FileName;
  const std::string &name = source.fileName;
  const std::string stem =
      name.substr(0, name.size() - std::min<std::size_t>(4, name.size()));
  return UpperCasePath(stem) + kCaptionSuffix;
}

Form3Controller::Form3Controller(PlayerState &state, Form3View &view,
                                 Surface &picture1, Label &label1,
                                 Sequencer &device, Form3CoreMaker makeCore,
                                 SettingsBacking &store, MessageBox &messages)
    : state_(state), view_(view), picture1_(picture1), label1_(label1),
      device_(device), makeCore_(std::move(makeCore)), store_(store),
      messages_(messages) {}

Outcome Form3Controller::Load(const Form3Source &source) {
  // Whether a step failed: one that fails is skipped and remembered, and
  // the window says so once, at the end.
  bool failed = ReadOptions();

  // The device counts positions in song-pointer units, as the synchronisation
  // does.
  device_.SetDeviceType(SequencerDeviceType::Sequencer);
  device_.SetTimeFormat(SequencerTimeFormat::SongPointer);

  // The song. A refused song has shown its message; one that could not be
  // read is a failed step. Either way nothing of the player runs on
  // it and the window closes after the report.
  const std::string path = SongPath(source.directory, source.fileName);
  TextEncoding encoding = source.lyrics.encoding;
  const Outcome read = ReadSongInEncoding(
      path, state_.syllables, state_.division, state_.tempoMap, messages_,
      SongReadOptions{.otherFormats = source.lyrics.otherFormats,
                      .textEncoding = source.lyrics.encoding},
      source.songInfo, encoding);
  if (!read.Ok()) {
    if (read.Is(Outcome::kFailed)) {
      failed = true;
    }
    if (failed) {
      messages_.Show(kErrorInForm3Load, "", MessageIcon::None);
    }
    return Outcome::Refused(read.Message());
  }
  state_.songRead = true;
  // The core works on a read song only, so it is made now.
  core_ = &makeCore_();

  OpenSong(source, path, encoding);

  // The window where it was last closed (its size changes lay it out).
  if (RestorePlacement()) {
    failed = true;
  }

  // The background picture, when one is chosen: the window takes its size.
  if (state_.options.useBitmap) {
    // A new failure record: what failed before is forgotten.
    failed = false;
    if (!ShowBackground()) {
      return Outcome::Failed(kBackgroundNotShown);
    }
  }

  // The synchronisation and the ball start from the top, measured in the
  // surface's font.
  core_->SetStartingValues();

  if (failed) {
    messages_.Show(kErrorInForm3Load, "", MessageIcon::None);
  }
  return Outcome::Done();
}

bool Form3Controller::ReadOptions() {
  DisplayOptions &options = state_.options;
  // The display options: the font, the colours, then Ball, Bitmap,
  // FileName, NumLines and VertJust. A stored text that cannot be converted
  // leaves its field as it was.
  bool failed = ReadPlayerOptions(store_, options).Any();
  // The player's own section: the highlight style, the count-in, the
  // singers' screen and the transport that plays on.
  if (ReadPlayerSettings(store_, state_.player).Any()) {
    failed = true;
  }
  // The lyric surface and the interim label print in the options' font and
  // colours.
  const SurfaceFont font = ToSurfaceFont(options.font);
  picture1_.SetFont(font);
  label1_.SetFont(font);
  picture1_.SetBackColor(options.backColor);
  picture1_.SetForeColor(options.fontColor);
  label1_.SetForeColor(options.fontColor);
  return failed;
}

void Form3Controller::OpenSong(const Form3Source &source,
                               const std::string &path, TextEncoding encoding) {
  // The lyrics, the label and the caption in the song's encoding, before
  // anything is measured.
  view_.SetTextEncoding(encoding);

  // The caption: the song's title line, or the file name.
  CaptionText kind = CaptionText::Song;
  const std::string caption = Form3Caption(source, kind);
  view_.SetCaption(caption, kind);

  // The device opens the song, its ticks off until play is pressed.
  device_.SetFileName(path);
  device_.SetUpdateInterval(0);
  // A song the device cannot open it has told the user of; the window
  // stays, as the player reads no error state from the device.
  static_cast<void>(device_.Command(SequencerCommand::Open));

  // The source lines, the display lines for the surface's width, and the
  // position bar over the syllables.
  core_->PrepareLines();
}

bool Form3Controller::ShowBackground() {
  switch (core_->LoadBackground()) {
  case BackgroundLoad::Failed:
    return false;
  case BackgroundLoad::Loaded:
    return SizeToPicture();
  case BackgroundLoad::Dropped:
  case BackgroundLoad::None:
    break;
  }
  return true;
}

bool Form3Controller::RestorePlacement() {
  bool failed = false;
  WindowPlacement placement{
      view_.WindowState(), static_cast<float>(view_.Top()),
      static_cast<float>(view_.Left()), static_cast<float>(view_.Height()),
      static_cast<float>(view_.Width())};
  failed = ReadWindowSize(store_, placement).Any();

  std::int16_t windowState = placement.windowState;
  // A modal window opened minimised could not be seen while the browser
  // waits for it: it opens in its normal state instead.
  if (windowState == kWindowMinimised) {
    windowState = kWindowNormal;
  }
  if (windowState == kWindowNormal || windowState == kWindowMaximised) {
    view_.SetWindowState(windowState);
  } else {
    failed = true; // not a window state
  }
  // A stored size larger than every screen is first brought down to the
  // largest, so that no window larger than the desktop is ever made.
  const std::vector<TwipsRectangle> screens = view_.Screens();
  double largestWidth = 0;
  double largestHeight = 0;
  for (const TwipsRectangle &each : screens) {
    largestWidth = std::max(largestWidth, each.width);
    largestHeight = std::max(largestHeight, each.height);
  }
  const bool tooLarge =
      !screens.empty() &&
      (placement.height > largestHeight || placement.width > largestWidth);
  if (tooLarge) {
    placement.height =
        static_cast<float>(std::min<double>(placement.height, largestHeight));
    placement.width =
        static_cast<float>(std::min<double>(placement.width, largestWidth));
  }
  view_.SetHeight(placement.height);
  view_.SetWidth(placement.width);

  const TwipsSize screen = view_.ScreenSize();
  if (ReadWindowPosition(store_, placement, screen,
                         TwipsSize{view_.Width(), view_.Height()})
          .Any()) {
    failed = true;
  }
  double top = placement.top;
  double left = placement.left;
  // A placement that shows on no screen (another screen's, since removed)
  // is centred on the screen instead.
  if (!OnAScreen(TwipsRectangle{left, top, view_.Width(), view_.Height()},
                 view_.Screens())) {
    top = static_cast<double>(CentredPosition(screen.height, view_.Height()));
    left = static_cast<double>(CentredPosition(screen.width, view_.Width()));
  }
  // Then to the screen that holds it: a window larger than that screen is
  // made its size and placed on it.
  if (const TwipsRectangle *holder = HoldingScreen(
          TwipsRectangle{left, top, view_.Width(), view_.Height()}, screens)) {
    if (tooLarge || view_.Width() > holder->width ||
        view_.Height() > holder->height) {
      view_.SetHeight(std::min(view_.Height(), holder->height));
      view_.SetWidth(std::min(view_.Width(), holder->width));
      top = std::max(holder->top,
                     std::min(top, holder->top + holder->height -
                                       view_.Height()));
      left = std::max(holder->left,
                      std::min(left, holder->left + holder->width -
                                         view_.Width()));
    }
  }
  view_.SetTop(top);
  view_.SetLeft(left);
  placementRestored_ = true;
  return failed;
}

bool Form3Controller::SizeToPicture() {
  if (state_.bitmapIndex < 1 ||
      state_.bitmapIndex > state_.bitmapSlots.Upper()) {
    return false;
  }
  const PictureHandle &picture = state_.bitmapSlots[state_.bitmapIndex].picture;
  if (!picture) {
    return false; // no picture to size the window by
  }
  view_.SetWidth(HimetricToTwips(picture->Width()) + kPictureExtraWidth);
  view_.SetHeight(HimetricToTwips(picture->Height()) + kPictureExtraHeight);
  const TwipsSize screen = view_.ScreenSize();
  if (view_.Width() > screen.width || view_.Height() > screen.height) {
    view_.SetWindowState(kWindowMaximised);
  } else {
    view_.SetTop(
        static_cast<double>(CentredPosition(screen.height, view_.Height())));
    view_.SetLeft(
        static_cast<double>(CentredPosition(screen.width, view_.Width())));
  }
  return true;
}

void Form3Controller::Resize() {
  if (core_ == nullptr || unloaded_) {
    return;
  }
  // A playing song stops, even when the window is being minimised: the
  // lines are laid out again for the new width before play goes on.
  core_->StopForResize();
  // A minimised window has nothing to lay out.
  if (view_.WindowState() == kWindowMinimised) {
    return;
  }
  // Too low a window springs back; setting the height resizes again, inside
  // this run.
  if (view_.Height() < kMinimumWindowHeight) {
    view_.SetHeight(kMinimumWindowHeight);
  }
  const double reserve = view_.SurfaceReserve();
  const double barWidth = view_.VScroll1Width();

  // The lyric surface fills the room beside the bar, between the controls
  // above and the status bar below. A surface that grows or shrinks is
  // cleared, so no page drawn for the old size is left beside the new one.
  const double oldWidth = picture1_.ScaleWidth();
  const double oldHeight = picture1_.ScaleHeight();
  view_.SetPicture1Size(NonNegative(view_.ScaleWidth() - barWidth),
                        NonNegative(view_.ScaleHeight() - reserve));
  if (picture1_.ScaleWidth() != oldWidth ||
      picture1_.ScaleHeight() != oldHeight) {
    picture1_.Cls();
  }

  // The interim label over the lyric surface, inside its indents, as high
  // as the page it shows.
  label1_.SetVisible(false);
  const double indentWidth = picture1_.TextWidth(kIndent);
  const double topMargin = TopMargin(picture1_);
  label1_.SetLeft(indentWidth);
  label1_.SetWidth(
      NonNegative(view_.ScaleWidth() - barWidth - 2 * indentWidth));
  label1_.SetTop(topMargin);
  const DisplayOptions &options = state_.options;
  if (PageLineLimit(options.numLines) == kAutoLines) {
    // The label reaches the bottom of the lyric surface.
    label1_.SetHeight(NonNegative(view_.ScaleHeight() - reserve - topMargin));
  } else {
    label1_.SetHeight(BlockHeight(picture1_, options.numLines));
    label1_.SetTop(LabelTop(picture1_, label1_.Height(), options.numLines,
                            options.vertJust));
  }
  label1_.SetVisible(true);

  // The position bar along the right edge.
  view_.SetVScroll1Height(NonNegative(view_.ScaleHeight() - reserve));
  view_.SetVScroll1Left(view_.ScaleWidth() - barWidth);

  // The logo and the transport centred across the top.
  view_.SetImage1Left(CentredLeft(view_.ScaleWidth(), view_.Image1Width()));
  view_.SetMMControl1Left(
      CentredLeft(view_.ScaleWidth(), view_.MMControl1Width()));

  // The page that was showing, in the label, until play wraps the lines
  // again.
  core_->ShowInterimPage();
}

WindowPlacement Form3Controller::CurrentPlacement() const {
  return WindowPlacement{view_.WindowState(), static_cast<float>(view_.Top()),
                         static_cast<float>(view_.Left()),
                         static_cast<float>(view_.Height()),
                         static_cast<float>(view_.Width())};
}

void Form3Controller::Unload() {
  if (unloaded_) {
    return;
  }
  unloaded_ = true;
  if (!placementRestored_) {
    return;
  }
  const Outcome written = WriteWindowPlacement(
      store_, view_.FullScreen() && normalPlacement_ ? *normalPlacement_
                                                     : CurrentPlacement());
  // A placement that could not be kept is said plainly, not passed over.
  if (!written.Ok()) {
    messages_.Show(SaveFailureText(written), "", MessageIcon::Exclamation);
  }
}

void Form3Controller::ToggleFullScreen() {
  if (core_ == nullptr || unloaded_) {
    return;
  }
  if (LeaveFullScreen()) {
    return;
  }
  normalPlacement_ = CurrentPlacement();
  view_.SetFullScreen(true);
}

bool Form3Controller::LeaveFullScreen() {
  if (!view_.FullScreen()) {
    return false;
  }
  view_.SetFullScreen(false);
  normalPlacement_.reset();
  return true;
}

} // namespace cantalo
