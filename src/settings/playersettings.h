#pragma once

#include "platform/settingsbacking.h"
#include "settings/optionssettings.h"
#include "settings/settingstable.h"

#include <optional>
#include <string>
#include <string_view>

namespace cantalo {

// How the syllable being sung is shown. Box: a box in the highlight colour
// behind the syllable in the text's own colour. Sung: no box; the syllables
// sung so far on the current line are printed in the highlight colour, so
// the line fills as it is sung. Wipe: as Sung, and the current syllable
// fills from left to right over its duration.
enum class HighlightStyle { Box, Sung, Wipe };

std::optional<HighlightStyle> ParseHighlightStyle(std::string_view text);
std::string_view HighlightStyleText(HighlightStyle style);

// Whether the count-in runs: Auto runs it while the singers' screen is open.
enum class CountInChoice { Auto, On, Off };

std::optional<CountInChoice> ParseCountInChoice(std::string_view text);
std::string_view CountInChoiceText(CountInChoice choice);

// Section "Player". The defaults are the program's behaviour without the
// section: the transport stops as it always has, no count-in without the
// singers' screen, the box highlight, no pitch line.
struct PlayerSettings {
  // A seek by the bar or a resize during play plays on from where it left
  // the song, and play at the end starts the song again from the top.
  bool keepPlaying = false;
  // The name of the screen the singers' screen opens on; empty: the second
  // screen when there is one, else the player's own.
  std::string singersScreen;
  CountInChoice countIn = CountInChoice::Auto;
  HighlightStyle highlightStyle = HighlightStyle::Box;
  // While the singer is scored ("Sound"/"Input"), a band under the lyrics
  // shows the guide melody's notes and the singer's pitch.
  bool pitchLine = false;

  bool operator==(const PlayerSettings &) const = default;
};

// Whether the count-in runs, with the singers' screen open or not.
inline bool CountInRuns(const PlayerSettings &settings, bool singersScreen) {
  return settings.countIn == CountInChoice::On ||
         (settings.countIn == CountInChoice::Auto && singersScreen);
}

// One row per key, in the order they are written.
const settings::SettingsSection<PlayerSettings> &PlayerSection();

// Reads the section's keys, each on its own: a stored text that does not
// convert keeps the field as it was and is listed.
ReadFailures ReadPlayerSettings(const SettingsBacking &store,
                                PlayerSettings &player);

// Writes the section's keys; stops at the first write that fails.
Outcome WritePlayerSettings(SettingsBacking &store,
                            const PlayerSettings &player);

} // namespace cantalo
