/*
 * Loads SoundFonts with OpenMP first held to the calling thread.
 */
#include "platform/fluidsynth/soundfontload.h"

#include <fluidsynth.h>

#include <dlfcn.h>

namespace cantalo {

namespace {

void UseThisThreadAlone() {
  // RTLD_NOLOAD gives a handle only if the library is already in the process; that handle counts
  // as a reference, which dlclose gives back.
  void *openMp = dlopen("libgomp.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (openMp == nullptr) {
    return;
  }
  using SetThreads = void (*)(int);
  if (auto *set =
          reinterpret_cast<SetThreads>(dlsym(openMp, "omp_set_num_threads"))) {
    set(1);
  }
  dlclose(openMp);
}

} // namespace

int LoadSoundFont(fluid_synth_t *synth, const std::string &path,
                  bool resetPresets) {
  UseThisThreadAlone();
  return fluid_synth_sfload(synth, path.c_str(), resetPresets ? 1 : 0);
}

} // namespace cantalo
