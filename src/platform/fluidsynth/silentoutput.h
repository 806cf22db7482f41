#pragma once

#include "platform/fluidsynth/soundoutput.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace cantalo {

// The silent real-time output: a thread of its own renders in real time and
// drops the sound, so positions still advance and the lyrics still run on a
// machine without sound. It renders a period at a time as the period begins
// (the thread wakes once a period, not once a synthesizer block) and says
// when the period's end falls due, as a sound server's stream would. It
// rests while corked or while no song plays.
class SilentOutput final : public SoundOutput {
public:
  SilentOutput() = default;
  ~SilentOutput() override;
  SilentOutput(const SilentOutput &) = delete;
  SilentOutput &operator=(const SilentOutput &) = delete;

  const char *Name() const override { return "silent"; }
  double SampleRate() const override { return 44100; }
  bool Start(SoundSource &source) override;
  void Stop() override;
  void Cork(bool corked) override;
  // Until the end of the period rendered last falls due; 0 while resting.
  double LatencyMs() const override;
  bool LatencyCountsDown() const override { return true; }

  // The period rendered at once.
  static constexpr int kPeriodMs = 25;

private:
  void Loop();

  SoundSource *source_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
  bool corked_ = true;
  // When the period rendered last ends, steady-clock nanoseconds; 0: none.
  std::atomic<std::int64_t> dueNs_{0};
};

} // namespace cantalo
