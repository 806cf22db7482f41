#pragma once

// The sound's parts from their module (src/sound), loaded when the program
// first needs one and kept for the rest of the run.
#include "sound/soundparts.h"

#include <QString>

#include <string>
#include <vector>

namespace cantalo {

// Where the module is looked for, in order: the program's own folder (the
// build), then the library folder of the installation the program is in.
std::vector<QString> SoundModulePlaces(const QString &programFolder);

class SoundModule {
public:
  // `places` as SoundModulePlaces gives them.
  explicit SoundModule(std::vector<QString> places);

  // The parts, loaded at the first call; null when the module cannot be
  // loaded, and Error() says why. A failed load is not tried again.
  const SoundParts *Parts();
  const std::string &Error() const { return error_; }

private:
  std::vector<QString> places_;
  bool tried_ = false;
  const SoundParts *parts_ = nullptr;
  std::string error_;
};

} // namespace cantalo
