#pragma once

#include <string>

namespace cantalo {

// Whether FluidSynth loads the file at `path` as a SoundFont, tried on a
// synthesizer of its own that is made for the check and dropped after it
// (no sound output is opened).
bool SoundFontLoads(const std::string &path);

} // namespace cantalo
