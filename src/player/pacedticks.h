#pragma once

#include "platform/forwardingsequencer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cantalo {

// The two timers paced ticks come from, on the window's thread: one each
// display frame, and one single shot for a due time.
class PacerTimers {
public:
  virtual ~PacerTimers() = default;
  // What either timer calls when it runs out.
  virtual void SetTick(std::function<void()> tick) = 0;
  // A tick each display frame until StopFrames; a second start changes
  // nothing.
  virtual void StartFrames() = 0;
  virtual void StopFrames() = 0;
  // One tick after `milliseconds`, in place of the one waiting.
  virtual void StartDue(int milliseconds) = 0;
  virtual void StopDue() = 0;
};

// A device whose status ticks come when they are needed rather than every
// `UpdateInterval` milliseconds: once each display frame while the listener
// says something moves, and once at the time the device's position reaches
// the listener's next due position, so that a highlight is on time to the
// millisecond and nothing wakes between due times when nothing moves. No
// timer runs while `UpdateInterval` is 0. A device that does not play in
// real time (a test's manual clock) ticks by itself as before. Everything
// else goes to the device as it is.
class PacedTicksDevice final : public ForwardingSequencer,
                               private SequencerListener {
public:
  PacedTicksDevice(std::unique_ptr<Sequencer> device,
                   std::unique_ptr<PacerTimers> timers);
  ~PacedTicksDevice() override;
  PacedTicksDevice(const PacedTicksDevice &) = delete;
  PacedTicksDevice &operator=(const PacedTicksDevice &) = delete;

  // The longest single wait for a due time: a tempo changed by the user
  // meanwhile is followed within it.
  static constexpr int kLongestWaitMs = 250;
  // The wait when the device cannot tell the time ahead (it is not playing):
  // about a frame.
  static constexpr int kUnknownWaitMs = 16;

  // Sequencer: the ticks; the rest goes to the device.
  void SetUpdateInterval(int milliseconds) override;
  int UpdateInterval() const override;
  void SetListener(SequencerListener *listener) override;

private:
  // SequencerListener: each goes on to the listener.
  void PlayRequested() override;
  void StatusUpdate() override;
  void PauseRequested() override;
  void RewindRequested() override;
  TickNeed NextTickNeed() const override;

  // A paced tick: the listener's status tick, then the timers for the next.
  void Tick();
  // The frame timer as the listener needs it, and the single shot for its
  // next due position.
  void Arm();

  std::unique_ptr<PacerTimers> timers_;
  SequencerListener *listener_ = nullptr;
  int interval_ = 0;
  bool paced_ = false;
  // The due position the single shot was last set for, and whether it was
  // due already then: a tick that found it still not due waits a
  // millisecond rather than spinning.
  std::optional<std::int32_t> armedPosition_;
  bool armedOverdue_ = false;
};

} // namespace cantalo
