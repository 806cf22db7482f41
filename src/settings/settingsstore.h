#pragma once

#include "platform/apptitle.h"
#include "platform/settingsbacking.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cantalo {

// The stored text of the key, or `defaultText` when it was never written.
std::string ReadSetting(const SettingsBacking &store, std::string_view app,
                        std::string_view section, std::string_view key,
                        std::string_view defaultText);

// A numeric default is turned into its decimal text, so that the caller
// converts stored and default values alike.
std::string ReadSetting(const SettingsBacking &store, std::string_view app,
                        std::string_view section, std::string_view key,
                        std::int64_t defaultValue);

// Stores `text` under the key, replacing any earlier value; says whether it
// was stored.
Outcome WriteSetting(SettingsBacking &store, std::string_view app,
                     std::string_view section, std::string_view key,
                     std::string_view text);

// The message of a save that failed: "The settings could not be saved: "
// and the reason.
std::string SaveFailureText(const Outcome &write);

// The message of a store that cannot be read: the reason, and that the
// defaults are used.
std::string ReadProblemText(const std::string &problem);

} // namespace cantalo
