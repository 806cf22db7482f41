#pragma once

#include "platform/clock.h"
#include "platform/label.h"
#include "platform/positionbar.h"
#include "platform/sequencer.h"
#include "platform/surface.h"
#include "player/playerstate.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace cantalo {

struct PlayerParts;

// What loading the background picture gave (the picture part of Load).
enum class BackgroundLoad {
  // `useBitmap` is off: nothing was tried.
  None,
  // The picture is in slot 1 and on the lyric surface.
  Loaded,
  // The file or its path does not exist: this opening runs without a
  // picture (the player's copy of the options has `useBitmap` false and no
  // `bitmapFile`; the settings are not changed).
  Dropped,
  // The file exists but is not a picture: Load ends and the window closes.
  Failed,
};

// The player's heart, on the window's state: the status tick that keeps the
// highlight and the page on the music, the bouncing ball, and the transport
// (play, pause and rewind requests, the position bar's drag and change).
// Plain C++ over the lyric surface `Picture1`, the interim label `Label1`,
// the sequencer device, the millisecond clock and the position bar
// `VScroll1`. It registers itself as the device's and the bar's listener.
// It is made once the song is read into `state` (the window's controller
// makes it then), so before a song, or on one that was not read, no
// notification reaches it and nothing is drawn.
class PlayerCore final : public SequencerListener, public PositionBarListener {
public:
  PlayerCore(PlayerState &state, Surface &picture1, Label &label1,
             Sequencer &device, Clock &clock, PositionBar &vscroll1);
  ~PlayerCore() override;
  PlayerCore(const PlayerCore &) = delete;
  PlayerCore &operator=(const PlayerCore &) = delete;

  // The core's share of Load: source lines, display lines wrapped to the lyric
  // surface, `relayoutPending` false, and the bar's range 0..N + 1.
  void PrepareLines();
  // The picture part of Load, when `useBitmap` is on: one new slot, the
  // picture of `bitmapFile` loaded into it and put on the lyric surface.
  BackgroundLoad LoadBackground();
  // The starting values of the synchronisation and the ball, measured on
  // the lyric surface in its current font.
  void SetStartingValues();

  // Resize's first step: a playing device is stopped and the bar steps back.
  void StopForResize();
  // After a resize that stopped the song (StopForResize): the song plays on
  // from where the resize left the bar, as a press of play would start it.
  // False, and nothing done, when no resize stopped it.
  bool ResumeAfterResize();
  // Resize's last steps, once the lyric surface has its new size: the
  // interim page in the label, and `relayoutPending`.
  void ShowInterimPage();

  // The sequencer's notifications.
  void PlayRequested() override;
  void StatusUpdate() override;
  void PauseRequested() override;
  void RewindRequested() override;
  // The next tick is due at the next syllable or tempo entry; the ball, a
  // wipe and a count-in move between them.
  TickNeed NextTickNeed() const override;

  // Called after each status tick's own work; empty: nothing.
  void SetTickWatcher(std::function<void()> watcher) {
    tickWatcher_ = std::move(watcher);
  }

  // The position bar's events: Scroll is the drag, Change the seek.
  void Scroll() override;
  void Change() override;

private:
  // What the handlers work on, handed to the free procedures.
  PlayerParts Parts();
  // The bar stands on the trailing sentinel, or the music has ended.
  bool AtTheEnd() const;

  // Marks the bar's changes made by the core's own handlers (a pause, a
  // rewind, a tick, a resize) apart from the user's, for the duration of a
  // handler.
  class OwnChange {
  public:
    explicit OwnChange(bool &flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~OwnChange() { flag_ = before_; }
    OwnChange(const OwnChange &) = delete;
    OwnChange &operator=(const OwnChange &) = delete;

  private:
    bool &flag_;
    bool before_;
  };

  PlayerState &state_;
  Surface &picture1_;
  Label &label1_;
  Sequencer &device_;
  Clock &clock_;
  PositionBar &vscroll1_;
  bool ownChange_ = false;
  std::function<void()> tickWatcher_;
  // A resize stopped the playing song.
  bool stoppedByResize_ = false;
  // With "keep playing", a drag began while the song played: the seek at
  // its end plays on.
  bool playOnAfterDrag_ = false;
};

// The device position of song tick `tick`: tick * 4 / division, the
// remainder dropped.
std::int32_t SongPointer(std::int32_t tick, std::int16_t division);

} // namespace cantalo
