#pragma once

#include "platform/fluidsynth/soundoutput.h"

#include <string>

struct _fluid_hashtable_t;
struct _fluid_audio_driver_t;

namespace cantalo {

// One of FluidSynth's own audio drivers ("alsa"), pulling from the device
// through its callback on the driver's thread. It renders all the time, and
// the sound it holds (its period size x periods) is its latency.
class FluidSynthDriverOutput final : public SoundOutput {
public:
  // `settings` are the synthesizer's (their period size among them); they
  // outlive the output.
  FluidSynthDriverOutput(_fluid_hashtable_t *settings, std::string driver);
  ~FluidSynthDriverOutput() override;
  FluidSynthDriverOutput(const FluidSynthDriverOutput &) = delete;
  FluidSynthDriverOutput &operator=(const FluidSynthDriverOutput &) = delete;

  const char *Name() const override { return driver_.c_str(); }
  double SampleRate() const override { return 44100; }
  bool Start(SoundSource &source) override;
  void Stop() override;
  void Cork(bool) override {}
  double LatencyMs() const override { return latencyMs_; }

private:
  static int Callback(void *data, int len, int nfx, float *fx[], int nout,
                      float *out[]);

  _fluid_hashtable_t *settings_;
  std::string driver_;
  SoundSource *source_ = nullptr;
  _fluid_audio_driver_t *handle_ = nullptr;
  double latencyMs_ = 0;
};

} // namespace cantalo
