#pragma once

#include "platform/clock.h"
#include "platform/label.h"
#include "platform/positionbar.h"
#include "platform/sequencer.h"
#include "platform/surface.h"
#include "player/playerstate.h"

#include <cstdint>
#include <string_view>

namespace cantalo {

// What the player's handlers work on: the window's state and its parts.
struct PlayerParts {
  PlayerState &state;
  Surface &picture1;
  Label &label1;
  Sequencer &device;
  const Clock &clock;
  PositionBar &vscroll1;
};

// N + 1: the last index of the syllables, the trailing sentinel.
inline int LastSyllable(const PlayerState &state) {
  return state.syllables.Upper();
}

// `text` without its leading spaces.
inline std::string_view WithoutLeadingSpaces(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view()
                                         : text.substr(start);
}

// The background picture in use, or null when there is none.
inline PictureHandle
BackgroundPicture(const DisplayOptions &options,
                  const IndexedArray<BitmapSlot, 1> &bitmapSlots,
                  std::int16_t bitmapIndex) {
  if (!options.useBitmap || bitmapIndex < bitmapSlots.Lower() ||
      bitmapIndex > bitmapSlots.Upper()) {
    return nullptr;
  }
  return bitmapSlots[bitmapIndex].picture;
}

} // namespace cantalo
