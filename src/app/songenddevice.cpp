#include "app/songenddevice.h"

namespace cantalo {

SongEndDevice::SongEndDevice(std::unique_ptr<Sequencer> device,
                             std::function<void()> musicEnded)
    : ForwardingSequencer(std::move(device)),
      musicEnded_(std::move(musicEnded)) {
  Device().SetListener(this);
}

Outcome SongEndDevice::Command(SequencerCommand command) {
  // A stop asked for is not the end of the music.
  halted_ = halted_ || command == SequencerCommand::Stop;
  return Device().Command(command);
}
void SongEndDevice::SetUpdateInterval(int milliseconds) {
  windowInterval_ = milliseconds;
  // The window stops its ticks when the lyrics are finished; the music may
  // go on, and its end is watched on ticks the window does not see.
  const bool watch =
      milliseconds == 0 && !halted_ && Device().Mode() == SequencerMode::Playing;
  Device().SetUpdateInterval(watch ? kWatchMilliseconds : milliseconds);
}
int SongEndDevice::UpdateInterval() const { return windowInterval_; }
void SongEndDevice::SetListener(SequencerListener *listener) {
  listener_ = listener;
}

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
  const bool playing = Device().Mode() == SequencerMode::Playing;
  played_ = played_ || playing;
  if (wasPlaying_ && !playing) {
    if (windowInterval_ == 0) {
      Device().SetUpdateInterval(0);
    }
    if (!halted_ && Device().Position() >= Device().Length() && musicEnded_) {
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
  return TickNeed{std::optional<std::int32_t>(Device().Length()), false};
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
