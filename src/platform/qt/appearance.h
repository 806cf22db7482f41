#pragma once

#include "platform/settingsbacking.h"

namespace cantalo {

// The program's look, from section "Appearance" of the settings, key
// "Palette": "System" (the default: the desktop's own style and palette) or
// "Dark" (the toolkit's Fusion style with a dark palette, as a dark desktop
// theme gives). Any other text is "System". Needs a QApplication.
void UseAppearanceSettings(const SettingsBacking &store);

} // namespace cantalo
