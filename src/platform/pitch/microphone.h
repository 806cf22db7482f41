#pragma once

// The singer's microphone: a recording stream from one of the sound
// server's sources, read on the sound library's own thread. Each piece of
// samples comes with the time its first sample was captured, the stream's
// latency taken out, so that a sung note and the music it answers are
// compared at the same moment. Opening, closing and a stalled or vanished
// server never block the caller.
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace cantalo {

// A source of the sound server: a microphone, a line in, or the monitor of
// an output.
struct MicrophoneSource {
  std::string name;
  std::string description;
  bool monitor = false;
  bool operator==(const MicrophoneSource &) const = default;
};

// The server's sources now; none when no server answers within `timeout`.
std::vector<MicrophoneSource> ListMicrophoneSources(
    std::chrono::milliseconds timeout = std::chrono::seconds(2));

class Microphone {
public:
  using SteadyTime = std::chrono::steady_clock::time_point;
  // Mono samples (-1 to 1) and when the first of them was captured. Called
  // on the sound library's thread.
  using Listener =
      std::function<void(std::span<const float> samples, SteadyTime captured)>;

  Microphone();
  // Closes without waiting on the server.
  ~Microphone();
  Microphone(const Microphone &) = delete;
  Microphone &operator=(const Microphone &) = delete;

  // Called once, on the sound library's thread, when the stream ends on its
  // own (Failed() is true by then).
  using FailureListener = std::function<void()>;

  // Starts recording `source` at `rate`. False, with Error(), when no server
  // answers or the source cannot be recorded within `timeout`.
  bool Open(const std::string &source, int rate, Listener listener,
            std::chrono::milliseconds timeout = std::chrono::seconds(2),
            FailureListener onFailure = {});
  void Close();
  bool IsOpen() const;
  // The stream has ended on its own (the source vanished, the server went):
  // scoring stops with Error()'s reason.
  bool Failed() const;
  std::string Error() const;
  // The latency last measured, capture to read, in milliseconds.
  double LatencyMs() const;

private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

} // namespace cantalo
