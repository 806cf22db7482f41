#pragma once

#include <utility>

namespace cantalo {

// The notice that no SoundFont was found is shown once in a run, however many
// devices and songs the run opens: the program's start-up makes one of these
// and hands it to every device it creates.
class SoundFontNotice {
public:
  // True the first time only; the caller shows the notice then.
  bool Due() { return !std::exchange(shown_, true); }

private:
  bool shown_ = false;
};

} // namespace cantalo
