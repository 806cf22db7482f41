#pragma once

// The singer as heard: one of the sound server's sources recorded and the
// pitch read from it, on the sound library's own thread. Opening, closing and
// a stalled or vanished server never block the caller.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cantalo {

class SingerInput {
public:
  using SteadyTime = std::chrono::steady_clock::time_point;
  // One pitch read: when it was sung (the capture's latency taken out) and
  // the note as a MIDI number with a fraction; none where nothing was sung.
  // Called on the sound library's thread.
  using Listener =
      std::function<void(SteadyTime sung, std::optional<double> midi)>;
  // Called once, on the sound library's thread, when the input ends on its
  // own (Error() says why by then).
  using FailureListener = std::function<void()>;

  virtual ~SingerInput() = default;

  // Starts hearing `source`. False, with Error(), when no server answers or
  // the source cannot be recorded within `timeout`.
  virtual bool Open(const std::string &source, Listener listener,
                    std::chrono::milliseconds timeout,
                    FailureListener onFailure) = 0;
  virtual std::string Error() const = 0;
};

// Makes an input for one scoring, closed as it is destroyed.
using SingerInputMaker = std::function<std::unique_ptr<SingerInput>()>;

} // namespace cantalo
