#include "app/songenddevice.h"

namespace cantalo {

SongEndDevice::SongEndDevice(std::unique_ptr<Sequencer> device,
                             std::function<void()> musicEnded)
    : device_(std::move(device)), musicEnded_(std::move(musicEnded)) {
  device_->SetListener(this);
}

void SongEndDevice::SetDeviceType(SequencerDeviceType type) {
  device_->SetDeviceType(type);
}
void SongEndDevice::SetTimeFormat(SequencerTimeFormat format) {
  device_->SetTimeFormat(format);
}
void SongEndDevice::SetFileName(const std::string &path) {
  device_->SetFileName(path);
}
CommandOutcome SongEndDevice::Command(SequencerCommand command) {
  // A stop asked for is not the end of the music.
  halted_ = halted_ || command == SequencerCommand::Stop;
  return device_->Command(command);
}
void SongEndDevice::SetUpdateInterval(int milliseconds) {
  windowInterval_ = milliseconds;
  // The window stops its ticks when the lyrics are finished; the music may
  // go on, and its end is watched on ticks the window does not see.
  const bool watch =
      milliseconds == 0 && !halted_ && device_->Mode() == SequencerMode::Playing;
  device_->SetUpdateInterval(watch ? kWatchMilliseconds : milliseconds);
}
int SongEndDevice::UpdateInterval() const { return windowInterval_; }
SequencerMode SongEndDevice::Mode() const { return device_->Mode(); }
std::int32_t SongEndDevice::Position() const { return device_->Position(); }
std::int32_t SongEndDevice::Length() const { return device_->Length(); }
void SongEndDevice::SetFrom(std::int32_t position) { device_->SetFrom(position); }
void SongEndDevice::SetListener(SequencerListener *listener) {
  listener_ = listener;
}
bool SongEndDevice::PlaysInRealTime() const {
  return device_->PlaysInRealTime();
}
std::optional<double>
SongEndDevice::MillisecondsUntil(std::int32_t position) const {
  return device_->MillisecondsUntil(position);
}
void SongEndDevice::PressPlay() { device_->PressPlay(); }
void SongEndDevice::PressPause() { device_->PressPause(); }
void SongEndDevice::PressRewind() { device_->PressRewind(); }

void SongEndDevice::PlayRequested() {
  halted_ = false;
  if (listener_ != nullptr) {
    listener_->PlayRequested();
  }
}

void SongEndDevice::StatusUpdate() {
  if (listener_ != nullptr && windowInterval_ != 0) {
    listener_->StatusUpdate();
  }
  const bool playing = device_->Mode() == SequencerMode::Playing;
  played_ = played_ || playing;
  if (wasPlaying_ && !playing) {
    if (windowInterval_ == 0) {
      device_->SetUpdateInterval(0);
    }
    if (!halted_ && device_->Position() >= device_->Length() && musicEnded_) {
      musicEnded_();
    }
  }
  wasPlaying_ = playing;
}

TickNeed SongEndDevice::NextTickNeed() const {
  if (listener_ != nullptr && windowInterval_ != 0) {
    return listener_->NextTickNeed();
  }
  // Only the end is watched: nothing moves, nothing falls due before it.
  return TickNeed{std::optional<std::int32_t>(device_->Length()), false};
}

void SongEndDevice::PauseRequested() {
  halted_ = true;
  if (listener_ != nullptr) {
    listener_->PauseRequested();
  }
}

void SongEndDevice::RewindRequested() {
  halted_ = true;
  if (listener_ != nullptr) {
    listener_->RewindRequested();
  }
}

} // namespace cantalo
