/*
 * Reads and writes single texts in the settings store, and words the messages for a store that
 * fails.
 */
#include "settings/settingsstore.h"

#include "base/messagetext.h"

namespace cantalo {

std::string ReadSetting(const SettingsBacking &store, std::string_view app,
                        std::string_view section, std::string_view key,
                        std::string_view defaultText) {
  // The test is for presence, not content: a key stored with an empty text gives that empty text,
  // not the default.
  if (auto stored = store.Value(app, section, key)) {
    return *stored;
  }
  return std::string(defaultText);
}

std::string ReadSetting(const SettingsBacking &store, std::string_view app,
                        std::string_view section, std::string_view key,
                        std::int64_t defaultValue) {
  // The number becomes a string, 5 giving "5", which selects the text overload.
  return ReadSetting(store, app, section, key, std::to_string(defaultValue));
}

Outcome WriteSetting(SettingsBacking &store, std::string_view app,
                     std::string_view section, std::string_view key,
                     std::string_view text) {
  return store.SetValue(app, section, key, text);
}

// Expects a failed outcome, whose message supplies the reason.
std::string SaveFailureText(const Outcome &write) {
  return FillText(message::kSettingsNotSaved, {write.Message()});
}

std::string ReadProblemText(const std::string &problem) {
  return FillText(message::kSettingsNotRead, {problem});
}

} // namespace cantalo
