#pragma once

#include "platform/messagebox.h"
#include "platform/settingsbacking.h"
#include "settings/commondialogs.h"
#include "settings/soundsettings.h"

#include <functional>
#include <string>
#include <vector>

namespace cantalo {

// Whether the synthesizer can load the file at `path` as a SoundFont.
using SoundFontCheck = std::function<bool(const std::string &path)>;

// A source of the sound server the singer may be heard through: its name
// (what "Input" stores) and the text it is shown by.
struct InputSource {
  std::string name;
  std::string description;
  bool operator==(const InputSource &) const = default;
};

// The sound server's sources now; empty when there are none or no server
// answers.
using InputSourceList = std::function<std::vector<InputSource>()>;

// What the "Input" list shows: "None" first, then each source; a stored
// input the server no longer has is kept, shown as missing, so that OK does
// not lose it.
std::vector<InputSource> InputChoices(const std::vector<InputSource> &sources,
                                      const std::string &stored);

// The open-file dialog's filter for SoundFonts.
inline constexpr const char *kSoundFontFilter =
    "SoundFonts (*.sf2;*.sf3)|*.sf2;*.sf3";

// The refusal of a file the synthesizer cannot load as a SoundFont.
std::string SoundFontNotLoadedText(const std::string &path);

// The "Sound" dialog's decisions, on a working copy of section "Sound":
// loaded from the store as it opens, written back on OK. Plain C++: the
// dialog shows the working copy and forwards its controls here.
class SoundDialogController {
public:
  SoundDialogController(SettingsBacking &store, MessageBox &messages,
                        CommonDialogs &dialogs, SoundFontCheck check);

  SoundSettings &Working() { return working_; }
  const SoundSettings &Working() const { return working_; }

  // "Browse...": the file chosen becomes the SoundFont when the check loads
  // it; one it cannot load is refused with a message and the SoundFont
  // before is kept. True when the SoundFont changed.
  bool Browse();
  // "Default": no SoundFont named; the device looks for the installed one.
  void UseDefaultSoundFont() { working_.soundFont.clear(); }
  // OK: the working copy goes to section "Sound". False when it could not
  // be saved: the message says why, and the dialog stays open.
  bool Accept();

private:
  SettingsBacking &store_;
  MessageBox &messages_;
  CommonDialogs &dialogs_;
  SoundFontCheck check_;
  SoundSettings working_;
};

} // namespace cantalo
