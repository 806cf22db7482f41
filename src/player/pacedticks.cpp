#include "player/pacedticks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cantalo {

PacedTicksDevice::PacedTicksDevice(std::unique_ptr<Sequencer> device,
                                   std::unique_ptr<PacerTimers> timers)
    : device_(std::move(device)), timers_(std::move(timers)) {
  device_->SetListener(this);
  timers_->SetTick([this] { Tick(); });
}

PacedTicksDevice::~PacedTicksDevice() {
  timers_->StopFrames();
  timers_->StopDue();
  device_->SetListener(nullptr);
}

void PacedTicksDevice::SetDeviceType(SequencerDeviceType type) {
  device_->SetDeviceType(type);
}
void PacedTicksDevice::SetTimeFormat(SequencerTimeFormat format) {
  device_->SetTimeFormat(format);
}
void PacedTicksDevice::SetFileName(const std::string &path) {
  device_->SetFileName(path);
}
CommandOutcome PacedTicksDevice::Command(SequencerCommand command) {
  return device_->Command(command);
}

void PacedTicksDevice::SetUpdateInterval(int milliseconds) {
  interval_ = std::max(0, milliseconds);
  if (!device_->PlaysInRealTime()) {
    paced_ = false;
    device_->SetUpdateInterval(interval_);
    return;
  }
  // The device's own periodic ticks stay off; the timers stand in.
  device_->SetUpdateInterval(0);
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
SequencerMode PacedTicksDevice::Mode() const { return device_->Mode(); }
std::int32_t PacedTicksDevice::Position() const { return device_->Position(); }
std::int32_t PacedTicksDevice::Length() const { return device_->Length(); }
void PacedTicksDevice::SetFrom(std::int32_t position) {
  device_->SetFrom(position);
}
void PacedTicksDevice::SetListener(SequencerListener *listener) {
  listener_ = listener;
}
bool PacedTicksDevice::PlaysInRealTime() const {
  return device_->PlaysInRealTime();
}
std::optional<double>
PacedTicksDevice::MillisecondsUntil(std::int32_t position) const {
  return device_->MillisecondsUntil(position);
}
void PacedTicksDevice::PressPlay() { device_->PressPlay(); }
void PacedTicksDevice::PressPause() { device_->PressPause(); }
void PacedTicksDevice::PressRewind() { device_->PressRewind(); }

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
    const std::optional<double> until = device_->MillisecondsUntil(*need.position);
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
