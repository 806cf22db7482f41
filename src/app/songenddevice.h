#pragma once

#include "platform/sequencer.h"

#include <functional>
#include <memory>

namespace cantalo {

// The player's device as the program hands it over, telling the program
// when the song's music has ended (the device stopped by itself at the end,
// not paused or stopped by the user): the queue's next song may then open.
// Everything else goes to the device as it is; the device's song
// adjustments, which its maker hands along, stay its own.
class SongEndDevice : public Sequencer, private SequencerListener {
public:
  SongEndDevice(std::unique_ptr<Sequencer> device,
                std::function<void()> musicEnded);

  // Whether the device played at all in this opening.
  bool Played() const { return played_; }

  // Sequencer
  void SetDeviceType(SequencerDeviceType type) override;
  void SetTimeFormat(SequencerTimeFormat format) override;
  void SetFileName(const std::string &path) override;
  CommandOutcome Command(SequencerCommand command) override;
  void SetUpdateInterval(int milliseconds) override;
  int UpdateInterval() const override;
  SequencerMode Mode() const override;
  std::int32_t Position() const override;
  std::int32_t Length() const override;
  void SetFrom(std::int32_t position) override;
  void SetListener(SequencerListener *listener) override;
  bool PlaysInRealTime() const override;
  std::optional<double> MillisecondsUntil(std::int32_t position) const override;
  void PressPlay() override;
  void PressPause() override;
  void PressRewind() override;

private:
  // SequencerListener: each goes on to the window's listener.
  void PlayRequested() override;
  void StatusUpdate() override;
  void PauseRequested() override;
  void RewindRequested() override;
  TickNeed NextTickNeed() const override;

  std::unique_ptr<Sequencer> device_;
  std::function<void()> musicEnded_;
  // The ticks that watch for the end once the window wants none.
  static constexpr int kWatchMilliseconds = 50;

  SequencerListener *listener_ = nullptr;
  int windowInterval_ = 0;
  bool played_ = false;
  bool wasPlaying_ = false;
  bool halted_ = false;
};

} // namespace cantalo
