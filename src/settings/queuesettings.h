#pragma once

#include "platform/settingsbacking.h"
#include "settings/optionssettings.h"
#include "settings/settingstable.h"

#include <cstdint>

namespace cantalo {

// Section "Queue": whether the next song in the queue opens by itself when
// a song's music ends (True once the user has queued a song), the pause
// before it starts, in seconds (0 to 60), and whether the last key, tempo
// and lyric offset of a song are kept for it whoever sings it (a singer's
// own way of a song is kept regardless).
struct QueueSettings {
  bool autoAdvance = false;
  std::int16_t pauseSeconds = 5;
  bool rememberSongWay = false;

  bool operator==(const QueueSettings &) const = default;
};

const settings::SettingsSection<QueueSettings> &QueueSection();

// Reads the section's keys each on its own: a stored text that does not
// convert keeps the field's default and is listed.
ReadFailures ReadQueueSettings(const SettingsBacking &store,
                               QueueSettings &queue);

// Writes the section's keys; stops at the first write that fails and gives
// its outcome.
Outcome WriteQueueSettings(SettingsBacking &store, const QueueSettings &queue);

} // namespace cantalo
