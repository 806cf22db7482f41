#pragma once

#include <utility>

namespace cantalo {

// The notice that no SoundFont was found, the one that the SoundFont the
// settings name could not be loaded, and the one that the sound server
// stopped taking the sound, are each shown once in a run, however
// many devices and songs the run opens: the program's start-up makes one of
// these and hands it to every device it creates.
class SoundFontNotice {
public:
  // True the first time only; the caller shows the notice then.
  bool Due() { return !std::exchange(shown_, true); }
  bool ConfiguredDue() { return !std::exchange(configuredShown_, true); }
  // The notice that the sound server stopped taking the sound.
  bool SoundLostDue() { return !std::exchange(soundLostShown_, true); }

private:
  bool shown_ = false;
  bool configuredShown_ = false;
  bool soundLostShown_ = false;
};

} // namespace cantalo
