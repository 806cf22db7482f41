/*
 * Tries a SoundFont by really loading it into a throwaway synthesizer, so the answer is
 * FluidSynth's own and no synthesizer in use is touched.
 */
#include "platform/fluidsynth/soundfontcheck.h"

#include "platform/fluidsynth/soundfontload.h"
#include "platform/fluidsynth/synthesizer.h"

#include <fluidsynth.h>

#include <filesystem>
#include <system_error>

namespace cantalo {

bool SoundFontLoads(const std::string &path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return false;
  }
  PrepareFluidSynth();
  fluid_settings_t *settings = new_fluid_settings();
  if (settings == nullptr) {
    return false;
  }
  bool loaded = false;
  if (fluid_synth_t *synth = new_fluid_synth(settings)) {
    loaded = LoadSoundFont(synth, path, false) != FLUID_FAILED;
    delete_fluid_synth(synth);
  }
  // The synthesizer was made from these settings, so they are freed only after it.
  delete_fluid_settings(settings);
  return loaded;
}

} // namespace cantalo
