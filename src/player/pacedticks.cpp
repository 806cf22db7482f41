#include "player/pacedticks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cantalo {

PacedTicksDevice::PacedTicksDevice(std::unique_ptr<Sequencer> device,
                                   std::unique_ptr<PacerTimers> timers)
    : ForwardingSequencer(std::move(device)), timers_(std::move(timers)) {
  Device().SetListener(this);
  timers_->SetTick([this] { Tick(); });
}

PacedTicksDevice::~PacedTicksDevice() {
  timers_->StopFrames();
  timers_->StopDue();
  Device().SetListener(nullptr);
}

void PacedTicksDevice::SetUpdateInterval(int milliseconds) {
  interval_ = std::max(0, milliseconds);
  if (!Device().PlaysInRealTime()) {
    paced_ = false;
    Device().SetUpdateInterval(interval_);
    return;
  }
  // The device's own periodic ticks stay off; the timers stand in.
  Device().SetUpdateInterval(0);
  if (interval_ == 0) {
    paced_ = false;
    timers_->StopFrames();
    timers_->StopDue();
    armedPosition_.reset();
    return;
  }
  if (!paced_) {
    paced_ = true;
    armedPosition_.reset();
    Arm();
  }
}

int PacedTicksDevice::UpdateInterval() const { return interval_; }
void PacedTicksDevice::SetListener(SequencerListener *listener) {
  listener_ = listener;
}

void PacedTicksDevice::PlayRequested() {
  if (listener_ != nullptr) {
    listener_->PlayRequested();
  }
}
void PacedTicksDevice::StatusUpdate() {
  // The device's own ticks, when it does not play in real time.
  if (listener_ != nullptr && !paced_) {
    listener_->StatusUpdate();
  }
}
void PacedTicksDevice::PauseRequested() {
  if (listener_ != nullptr) {
    listener_->PauseRequested();
  }
}
void PacedTicksDevice::RewindRequested() {
  if (listener_ != nullptr) {
    listener_->RewindRequested();
  }
}
TickNeed PacedTicksDevice::NextTickNeed() const {
  return listener_ != nullptr ? listener_->NextTickNeed() : TickNeed{};
}

void PacedTicksDevice::Tick() {
  if (!paced_) {
    return;
  }
  if (listener_ != nullptr) {
    listener_->StatusUpdate();
  }
  // The tick may have ended the ticks (the end of the lyrics).
  if (paced_) {
    Arm();
  }
}

void PacedTicksDevice::Arm() {
  const TickNeed need = NextTickNeed();
  if (need.moves) {
    timers_->StartFrames();
  } else {
    timers_->StopFrames();
  }
  int wait = 0;
  bool overdue = false;
  if (need.position) {
    const std::optional<double> until = Device().MillisecondsUntil(*need.position);
    if (!until) {
      wait = kUnknownWaitMs;
    } else if (*until <= 0) {
      overdue = true;
      // Due already, yet the last tick found it not due: the position read
      // lags the time by part of the output's period.
      wait = armedOverdue_ && armedPosition_ == need.position ? 1 : 0;
    } else {
      wait = static_cast<int>(std::min<double>(std::ceil(*until), kLongestWaitMs));
    }
  }
  armedPosition_ = need.position;
  armedOverdue_ = overdue;
  timers_->StartDue(wait);
}

} // namespace cantalo
