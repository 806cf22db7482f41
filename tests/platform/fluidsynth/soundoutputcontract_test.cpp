// The outputs that need no sound server, held to the output contract: the
// silent output, the manual clock, and FluidSynth's ALSA driver where the
// machine has a card for it.
#include "platform/fluidsynth/fluidsynthdriveroutput.h"
#include "platform/fluidsynth/manualclockoutput.h"
#include "platform/fluidsynth/silentoutput.h"
#include "soundoutputcontract.h"

#include <fluidsynth.h>

#include <memory>
#include <string>

namespace cantalo::testing {
namespace {

// FluidSynth's settings for its driver, as the device's synthesizer has
// them; one for the whole run.
fluid_settings_t *DriverSettings() {
  static fluid_settings_t *settings = [] {
    fluid_settings_t *made = new_fluid_settings();
    fluid_settings_setnum(made, "synth.sample-rate", 44100);
    fluid_settings_setint(made, "audio.period-size", 64);
    return made;
  }();
  return settings;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, SoundOutputContract,
    ::testing::Values(
        OutputSubject{"Silent",
                      [] { return std::make_unique<SilentOutput>(); },
                      nullptr},
        OutputSubject{"ManualClock",
                      [] { return std::make_unique<ManualClockOutput>(); },
                      nullptr},
        OutputSubject{"FluidSynthAlsaDriver",
                      [] {
                        return std::make_unique<FluidSynthDriverOutput>(
                            DriverSettings(), "alsa");
                      },
                      nullptr, false}),
    [](const ::testing::TestParamInfo<OutputSubject> &param) {
      return std::string(param.param.name);
    });

} // namespace
} // namespace cantalo::testing
