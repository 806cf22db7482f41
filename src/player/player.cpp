#include "player/player.h"

#include "layout/composepage.h"
#include "layout/wraplines.h"
#include "platform/rounding.h"
#include "player/playerparts.h"
#include "player/synchronisation.h"
#include "player/transport.h"

#include <algorithm>
#include <limits>

namespace cantalo {

std::int32_t SongPointer(std::int32_t tick, std::int16_t division) {
  if (division <= 0) {
    // Guards the division below; a zero or negative division puts every tick at position 0.
    return 0;
  }
  // Widened to 64 bits because tick * 4 can overflow 32. Tick 100 at division 96 gives 400 / 96 =
  // 4.
  const std::int64_t position = std::int64_t{tick} * 4 / division;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      position, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
}

PlayerCore::PlayerCore(PlayerState &state, Surface &picture1, Label &label1,
                       Sequencer &device, Clock &clock, PositionBar &vscroll1)
    : state_(state), picture1_(picture1), label1_(label1), device_(device),
      clock_(clock), vscroll1_(vscroll1) {
  device_.SetListener(this);
  vscroll1_.SetListener(this);
}

PlayerCore::~PlayerCore() {
  // Both outlive the core by reference, so they must drop their pointers to it.
  device_.SetListener(nullptr);
  vscroll1_.SetListener(nullptr);
}

PlayerParts PlayerCore::Parts() {
  // Holds references, so what a handler changes lands in the core's own state.
  return PlayerParts{state_, picture1_, label1_, device_, clock_, vscroll1_};
}

void PlayerCore::PrepareLines() {
  // A song opens at its own tempo.
  state_.tempoFactor = 1.0;
  BuildSourceLines(state_.syllables, state_.sourceLines);
  WrapLines(picture1_, state_.syllables, state_.sourceLines,
            state_.displayLines, state_.lineIndex, 0);
  state_.relayoutPending = false;
  vscroll1_.SetMin(0);
  vscroll1_.SetMax(static_cast<std::int16_t>(state_.syllables.Upper()));
}

BackgroundLoad PlayerCore::LoadBackground() {
  if (!state_.options.useBitmap) {
    return BackgroundLoad::None;
  }
  state_.bitmapSlots.Clear();
  state_.bitmapSlots.Append(BitmapSlot{});
  PictureHandle picture;
  const Outcome loaded =
      picture1_.LoadPicture(state_.options.bitmapFile, picture);
  if (loaded.Is(kErrFileNotFound) || loaded.Is(kErrPathNotFound)) {
    state_.options.useBitmap = false;
    state_.options.bitmapFile.clear();
    picture1_.SetPicture(nullptr);
    return BackgroundLoad::Dropped;
  }
  state_.bitmapSlots[1].picture = picture;
  state_.bitmapSlots[1].reserved = 0;
  state_.bitmapIndex = 1;
  picture1_.SetPicture(picture);
  // A file that is not a picture leaves the slot empty; the window's sizing
  // from the picture then fails and Load ends.
  return picture != nullptr ? BackgroundLoad::Loaded : BackgroundLoad::Failed;
}

void PlayerCore::SetStartingValues() {
  state_.syllableIndex = -1;
  state_.tempoIndex = 1;
  state_.lineIndex = 0;
  BallState &ball = state_.ball;
  ball.radius = RoundToInt16(0.5 * picture1_.TextWidth("A"));
  ball.anchorX = RoundToInt16(0.5 * IndentWidth(picture1_));
  ball.x = ball.anchorX;
  ball.y = RoundToInt16(TopMargin(picture1_) - ball.radius);
  ball.timeMark = 0;
}

void PlayerCore::StopForResize() {
  if (device_.Mode() != SequencerMode::Playing) {
    return;
  }
  const OwnChange own(ownChange_);
  stoppedByResize_ = true;
  static_cast<void>(device_.Command(SequencerCommand::Stop));
  device_.SetUpdateInterval(0);
  state_.ball.timeMark = 0;
  // Between a start or a seek and the next tick this asks for -2; the bar
  // holds it at 0.
  vscroll1_.SetValue(state_.syllableIndex - 1);
}

bool PlayerCore::ResumeAfterResize() {
  if (!stoppedByResize_) {
    return false;
  }
  stoppedByResize_ = false;
  // The play request goes through the device as a press of play: the
  // lines are wrapped for the new size and the page drawn before the ticks.
  device_.PressPlay();
  return true;
}

void PlayerCore::ShowInterimPage() {
  state_.pageText = ComposeInterimPage(
      picture1_, state_.syllables, static_cast<std::int16_t>(vscroll1_.Value()),
      state_.displayLines, state_.lineIndex, state_.options.numLines);
  label1_.SetCaption(state_.pageText);
  state_.relayoutPending = true;
}

void PlayerCore::PlayRequested() {
  const OwnChange own(ownChange_);
  auto parts = Parts();
  stoppedByResize_ = false;
  playOnAfterDrag_ = false;
  if (state_.player.keepPlaying && AtTheEnd()) {
    // Play at the end starts the song again from the top.
    Rewind(parts);
  }
  Play(parts);
}

void PlayerCore::StatusUpdate() {
  const OwnChange own(ownChange_);
  auto parts = Parts();
  StatusTick(parts);
  if (tickWatcher_) {
    tickWatcher_();
  }
}

TickNeed PlayerCore::NextTickNeed() const {
  TickNeed need;
  need.moves =
      state_.options.showBall ||
      (state_.player.highlightStyle == HighlightStyle::Wipe &&
       state_.lit.filling) ||
      CountInRuns(state_.player, state_.singersScreenOpen);
  const int s = state_.syllableIndex;
  if (s < 1 || s > LastSyllable(state_)) {
    // The first tick after a start or a seek, or the one that ends the
    // ticks: at once.
    return need;
  }
  std::int32_t due = SongPointer(state_.syllables[s].tick, state_.division);
  if (state_.tempoIndex < state_.tempoMap.Upper()) {
    due = std::min(due, SongPointer(state_.tempoMap[state_.tempoIndex + 1].tick,
                                    state_.division));
  }
  need.position = due;
  return need;
}

void PlayerCore::PauseRequested() {
  const OwnChange own(ownChange_);
  stoppedByResize_ = false;
  auto parts = Parts();
  Pause(parts);
}

void PlayerCore::RewindRequested() {
  const OwnChange own(ownChange_);
  stoppedByResize_ = false;
  auto parts = Parts();
  Rewind(parts);
}

void PlayerCore::Scroll() {
  stoppedByResize_ = false;
  if (state_.player.keepPlaying && device_.Mode() == SequencerMode::Playing) {
    playOnAfterDrag_ = true;
  }
  auto parts = Parts();
  Drag(parts);
}

void PlayerCore::Change() {
  // A click or a drag on the bar by the user while the song plays: with
  // "keep playing" the song plays on from the syllable sought.
  const bool playOn =
      state_.player.keepPlaying && !ownChange_ &&
      (device_.Mode() == SequencerMode::Playing || playOnAfterDrag_);
  if (!ownChange_) {
    playOnAfterDrag_ = false;
    stoppedByResize_ = false;
  }
  auto parts = Parts();
  Seek(parts);
  if (playOn) {
    device_.PressPlay();
  }
}

bool PlayerCore::AtTheEnd() const {
  return vscroll1_.Value() >= LastSyllable(state_) ||
         (device_.Length() > 0 && device_.Position() >= device_.Length());
}

} // namespace cantalo
