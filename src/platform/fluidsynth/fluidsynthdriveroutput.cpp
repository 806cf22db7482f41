/*
 * Runs a FluidSynth audio driver that pulls sound from a SoundSource: the driver calls Callback
 * for a block, which renders straight into the driver's buffers. The driver's thread reads
 * source_, so Start sets it before the driver exists and Stop clears it only after the driver is
 * deleted.
 */
#include "platform/fluidsynth/fluidsynthdriveroutput.h"

#include <fluidsynth.h>

#include <algorithm>
#include <utility>

namespace cantalo {

FluidSynthDriverOutput::FluidSynthDriverOutput(fluid_settings_t *settings,
                                               std::string driver)
    : settings_(settings), driver_(std::move(driver)) {}

FluidSynthDriverOutput::~FluidSynthDriverOutput() { Stop(); }

bool FluidSynthDriverOutput::Start(SoundSource &source) {
  Stop();
  source_ = &source;
  // The new driver reads its name from the settings, so this comes before its creation.
  fluid_settings_setstr(settings_, "audio.driver", driver_.c_str());
  handle_ = new_fluid_audio_driver2(settings_, Callback, this);
  if (handle_ == nullptr) {
    source_ = nullptr;
    return false;
  }
  // What FluidSynth's buffers hold before the sound server has it.
  int periodSize = 0;
  int periods = 0;
  double rate = SampleRate();
  fluid_settings_getint(settings_, "audio.period-size", &periodSize);
  fluid_settings_getint(settings_, "audio.periods", &periods);
  fluid_settings_getnum(settings_, "synth.sample-rate", &rate);
  // For example, 64 frames x 16 periods at 44100 Hz is about 23.2 ms.
  latencyMs_ = 1000.0 * periodSize * periods / rate;
  return true;
}

void FluidSynthDriverOutput::Stop() {
  if (handle_ != nullptr) {
    delete_fluid_audio_driver(handle_);
    handle_ = nullptr;
  }
  source_ = nullptr;
  latencyMs_ = 0;
}

int FluidSynthDriverOutput::Callback(void *data, int len, int, float *[],
                                     int nout, float *out[]) {
  auto *self = static_cast<FluidSynthDriverOutput *>(data);
  // Render needs a left and a right buffer, so with fewer the source is not called.
  if (nout < 2) {
    return FLUID_FAILED;
  }
  // The reverb and chorus are mixed into the dry sound.
  self->source_->Render(len, out[0], out[1]);
  return FLUID_OK;
}

} // namespace cantalo
