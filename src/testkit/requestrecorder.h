#pragma once

#include "platform/sequencer.h"

#include <string>
#include <vector>

namespace cantalo::testing {

// Records each request a sequencer passes on as "play 525": the request and
// the device's mode when it came, with " @position" after it when asked for;
// counts the status ticks.
class RequestRecorder final : public SequencerListener {
public:
  explicit RequestRecorder(const Sequencer &sequencer,
                           bool withPosition = false)
      : sequencer_(sequencer), withPosition_(withPosition) {}

  void PlayRequested() override { Note("play"); }
  void StatusUpdate() override { ++ticks; }
  void PauseRequested() override { Note("pause"); }
  void RewindRequested() override { Note("rewind"); }

  std::vector<std::string> requests;
  int ticks = 0;

private:
  void Note(const std::string &request) {
    std::string seen = request + " " + std::to_string(static_cast<int>(sequencer_.Mode()));
    if (withPosition_) {
      seen += " @" + std::to_string(sequencer_.Position());
    }
    requests.push_back(seen);
  }

  const Sequencer &sequencer_;
  bool withPosition_;
};

} // namespace cantalo::testing
