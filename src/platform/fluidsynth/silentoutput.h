#pragma once

#include "platform/fluidsynth/soundoutput.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace cantalo {

// The silent real-time output: a thread of its own renders in real time and
// drops the sound, so positions still advance and the lyrics still run on a
// machine without sound. It rests while corked or while no song plays.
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
  double LatencyMs() const override { return 0; }

private:
  void Loop();

  SoundSource *source_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
  bool corked_ = true;
};

} // namespace cantalo
