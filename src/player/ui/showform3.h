#pragma once

#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/sequencer.h"
#include "platform/settingsbacking.h"
#include "player/form3controller.h"

#include <functional>
#include <memory>

namespace cantalo {

class Form1;
class Form3;

// Makes the sequencer device for one opening of the player.
using DeviceFactory = std::function<std::unique_ptr<Sequencer>()>;

// What the player reads from the browser while it loads: the song list's
// directory and selected file name, and the song information label's text.
Form3Source SourceOf(const Form1 &browser);

// The browser's way to the player: a fresh device and window for the song
// selected in `browser`, loaded, shown modally unless Load ended without a
// song, then destroyed (which unloads the window), the device last. False
// when Load failed, for the browser to report. `shown`, when given, sees the
// window just before it is shown.
bool ShowForm3(Form1 &browser, SettingsBacking &store, MessageBox &messages,
               Clock &clock, const DeviceFactory &makeDevice,
               const std::function<void(Form3 &)> &shown = {});

} // namespace cantalo
