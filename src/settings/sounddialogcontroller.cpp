/*
 * Holds the decisions behind the sound dialog, with no widget code. The constructor loads a
 * working copy of the stored settings, which may already show a message about unreadable keys.
 * Browse puts a new SoundFont into that copy once the check has accepted it, and Accept writes the
 * whole copy to the store. A change that never reaches Accept stays in memory.
 */
#include "settings/sounddialogcontroller.h"

#include "settings/settingsstore.h"

#include <utility>

namespace cantalo {

std::string SoundFontNotLoadedText(const std::string &path) {
  return "This file cannot be used as a SoundFont, so the SoundFont in use "
         "is kept:\n" +
         path;
}

std::vector<InputSource> InputChoices(const std::vector<InputSource> &sources,
                                      const std::string &stored) {
  // An empty name means no input, so an empty `stored` counts as found and adds no entry at the
  // end.
  std::vector<InputSource> choices{{"", "None"}};
  bool found = stored.empty();
  for (const InputSource &source : sources) {
    if (source.name.empty()) {
      continue;
    }
    found = found || source.name == stored;
    choices.push_back(
        {source.name,
         source.description.empty() ? source.name : source.description});
  }
  if (!found) {
    choices.push_back({stored, stored + " (not connected)"});
  }
  return choices;
}

SoundDialogController::SoundDialogController(SettingsBacking &store,
                                             MessageBox &messages,
                                             CommonDialogs &dialogs,
                                             SoundFontCheck check)
    : store_(store), messages_(messages), dialogs_(dialogs),
      check_(std::move(check)), working_(LoadSoundSettings(store, messages)) {}

bool SoundDialogController::Browse() {
  const auto chosen = dialogs_.ChooseOpenFile(kSoundFontFilter);
  if (!chosen) {
    return false;
  }
  // Without a check every file is refused, since calling an empty std::function would throw.
  if (!check_ || !check_(*chosen)) {
    messages_.Show(SoundFontNotLoadedText(*chosen), "",
                   MessageIcon::Exclamation);
    return false;
  }
  working_.soundFont = *chosen;
  return true;
}

bool SoundDialogController::Accept() {
  if (const Outcome write = WriteSoundSettings(store_, working_); !write.Ok()) {
    messages_.Show(SaveFailureText(write), "", MessageIcon::Exclamation);
    return false;
  }
  return true;
}

} // namespace cantalo
