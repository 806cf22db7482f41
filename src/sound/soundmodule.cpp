// The module's entry, the one symbol it shows.
#include "sound/soundparts.h"

extern "C" __attribute__((visibility("default"))) const cantalo::SoundParts *
cantalo_sound_parts() {
  return &cantalo::LinkedSoundParts();
}
