#pragma once

#include "platform/settingsbacking.h"
#include "settings/optionssettings.h"
#include "settings/settingstable.h"

namespace cantalo {

// The song browser's client area as stored in section "Browser", in twips.
// Never written, it is the browser's design size.
struct BrowserSize {
  float width = 8055;
  float height = 5535;

  bool operator==(const BrowserSize &) const = default;
};

// Section "Browser": one row per key of BrowserSize (Width, then Height).
const settings::SettingsSection<BrowserSize> &BrowserSection();

// Reads Width and Height into `size`; a text that cannot be converted
// leaves its field unchanged and is named in the failures.
ReadFailures ReadBrowserSize(const SettingsBacking &store, BrowserSize &size);

// Writes Width and Height; stops at the first write that fails and gives
// its outcome.
Outcome WriteBrowserSize(SettingsBacking &store, const BrowserSize &size);

} // namespace cantalo
