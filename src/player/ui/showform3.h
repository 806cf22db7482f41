#pragma once

#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/sequencer.h"
#include "platform/settingsbacking.h"
#include "player/form3controller.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace cantalo {

class Form3;

// Makes the sequencer device for one opening of the player, with the song
// adjustments it offers.
using DeviceFactory = std::function<SequencerDevice()>;

// The browser's way to the player: a fresh device and window (over
// `browser`) for the song `source` names, as the browser's lists and song
// information show it, loaded, shown modally unless Load ended without a
// song, then destroyed (which unloads the window), the device last. False
// when Load failed, for the browser to report. `shown`, when given, sees the
// window just before it is shown.
bool ShowForm3(QWidget &browser, const Form3Source &source,
               SettingsBacking &store, MessageBox &messages, Clock &clock,
               const DeviceFactory &makeDevice,
               const std::function<void(Form3 &)> &shown = {});

} // namespace cantalo
