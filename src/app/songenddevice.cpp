#include "app/songenddevice.h"

namespace cantalo {

SongEndDevice::SongEndDevice(std::unique_ptr<Sequencer> device,
                             std::function<void()> musicEnded)
    : device_(std::move(device)), musicEnded_(std::move(musicEnded)) {
  device_->SetListener(this);
}

void SongEndDevice::SetDeviceType(const std::string &type) {
  device_->SetDeviceType(type);
}
void SongEndDevice::SetTimeFormat(int format) { device_->SetTimeFormat(format); }
void SongEndDevice::SetFileName(const std::string &path) {
  device_->SetFileName(path);
}
void SongEndDevice::SetCommand(const std::string &command) {
  // A stop asked for is not the end of the music.
  halted_ = halted_ || command == "Stop";
  device_->SetCommand(command);
}
void SongEndDevice::SetUpdateInterval(int milliseconds) {
  windowInterval_ = milliseconds;
  // The window stops its ticks when the lyrics are finished; the music may
  // go on, and its end is watched on ticks the window does not see.
  const bool watch =
      milliseconds == 0 && !halted_ && device_->Mode() == kModePlaying;
  device_->SetUpdateInterval(watch ? kWatchMilliseconds : milliseconds);
}
int SongEndDevice::UpdateInterval() const { return windowInterval_; }
int SongEndDevice::Mode() const { return device_->Mode(); }
std::int32_t SongEndDevice::Position() const { return device_->Position(); }
std::int32_t SongEndDevice::Length() const { return device_->Length(); }
void SongEndDevice::SetFrom(std::int32_t position) { device_->SetFrom(position); }
void SongEndDevice::SetListener(SequencerListener *listener) {
  listener_ = listener;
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
  const bool playing = device_->Mode() == kModePlaying;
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

namespace {

// The same, with the device's song adjustments.
class AdjustableSongEndDevice final : public SongEndDevice,
                                      public SongAdjustments {
public:
  AdjustableSongEndDevice(std::unique_ptr<Sequencer> device,
                          SongAdjustments &adjustments,
                          std::function<void()> musicEnded)
      : SongEndDevice(std::move(device), std::move(musicEnded)),
        adjustments_(adjustments) {}

  void SetKey(int semitones) override { adjustments_.SetKey(semitones); }
  int Key() const override { return adjustments_.Key(); }
  void SetTempoPercent(int percent) override {
    adjustments_.SetTempoPercent(percent);
  }
  int TempoPercent() const override { return adjustments_.TempoPercent(); }
  void SetChannelMuted(int channel, bool muted) override {
    adjustments_.SetChannelMuted(channel, muted);
  }
  bool ChannelMuted(int channel) const override {
    return adjustments_.ChannelMuted(channel);
  }
  void SetChannelVolume(int channel, int percent) override {
    adjustments_.SetChannelVolume(channel, percent);
  }
  int ChannelVolume(int channel) const override {
    return adjustments_.ChannelVolume(channel);
  }

private:
  SongAdjustments &adjustments_;
};

} // namespace

std::unique_ptr<SongEndDevice>
MakeSongEndDevice(std::unique_ptr<Sequencer> device,
                  std::function<void()> musicEnded) {
  if (auto *adjustments = dynamic_cast<SongAdjustments *>(device.get())) {
    return std::make_unique<AdjustableSongEndDevice>(
        std::move(device), *adjustments, std::move(musicEnded));
  }
  return std::make_unique<SongEndDevice>(std::move(device),
                                         std::move(musicEnded));
}

} // namespace cantalo
