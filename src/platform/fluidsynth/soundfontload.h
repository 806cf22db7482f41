#pragma once

#include <string>

struct _fluid_synth_t;

namespace cantalo {

// Loads the SoundFont at `path` into `synth` as fluid_synth_sfload does (its
// id, or FLUID_FAILED), on the calling thread alone. FluidSynth reads a
// SoundFont's samples on OpenMP's worker threads, one a core, which spin for
// a while before they sleep: loading the small default SoundFont took ten
// times the CPU of one thread that way, and every core spun on for tens of
// milliseconds after, for a load no faster. So the thread that loads asks
// OpenMP for itself alone (the setting holds per thread) and no worker is
// started; where FluidSynth was built without OpenMP there is nothing to ask.
int LoadSoundFont(_fluid_synth_t *synth, const std::string &path,
                  bool resetPresets);

} // namespace cantalo
