#pragma once

#include "platform/forwardingsequencer.h"

#include <functional>
#include <memory>

namespace cantalo {

// The player's device as the program hands it over, telling the program
// when the song's music has ended (the device stopped by itself at the end,
// not paused or stopped by the user): the queue's next song may then open.
// Everything else goes to the device as it is; the device's song
// adjustments, which its maker hands along, stay its own.
class SongEndDevice : public ForwardingSequencer, private SequencerListener {
public:
  SongEndDevice(std::unique_ptr<Sequencer> device,
                std::function<void()> musicEnded);

  // Whether the device played at all in this opening.
  bool Played() const { return played_; }

  // Sequencer: what it watches; the rest goes to the device.
  Outcome Command(SequencerCommand command) override;
  void SetUpdateInterval(int milliseconds) override;
  int UpdateInterval() const override;
  void SetListener(SequencerListener *listener) override;

private:
  // SequencerListener: each goes on to the window's listener.
  void PlayRequested() override;
  void StatusUpdate() override;
  void PauseRequested() override;
  void RewindRequested() override;
  TickNeed NextTickNeed() const override;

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
