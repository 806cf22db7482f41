/*
 * Describes the queue's settings as a constant table of three rows and hands it to the shared
 * functions that read and write a section.
 */
#include "settings/queuesettings.h"

#include "settings/settingskeys.h"

#include <array>

namespace cantalo {

namespace {

using settings::AsBoolean;
using settings::AsInt16;
using settings::Row;
using settings::SettingRow;
using settings::Within;

// Both ends are included. A stored "61" is refused, so the pause becomes 5 and PauseSeconds is
// listed as a failure.
constexpr bool ValidPause(std::int16_t seconds) {
  return seconds >= 0 && seconds <= 60;
}

// The default texts match the initialisers of QueueSettings and have to be changed together with
// them.
constexpr std::array<SettingRow<QueueSettings>, 3> kQueueRows = {
    Row<QueueSettings, AsBoolean, &QueueSettings::autoAdvance>(
        settings::kAutoAdvance, "False"),
    Row<QueueSettings, Within<AsInt16, ValidPause>,
        &QueueSettings::pauseSeconds>(settings::kPauseSeconds, "5"),
    Row<QueueSettings, AsBoolean, &QueueSettings::rememberSongWay>(
        settings::kRememberSongWay, "False"),
};

constexpr settings::SettingsSection<QueueSettings> kQueueSection{
    settings::kQueue, kQueueRows};

} // namespace

const settings::SettingsSection<QueueSettings> &QueueSection() {
  return kQueueSection;
}

ReadFailures ReadQueueSettings(const SettingsBacking &store,
                               QueueSettings &queue) {
  return settings::ReadSection(store, kQueueSection, queue);
}

Outcome WriteQueueSettings(SettingsBacking &store, const QueueSettings &queue) {
  return settings::WriteSection(store, kQueueSection, queue);
}

} // namespace cantalo
