#pragma once

#include "platform/clock.h"
#include "platform/surface.h"
#include "player/playerstate.h"

#include <cstdint>

namespace cantalo {

// Removes the ball drawn at (`x`, `y`): a disc in the background colour, and
// with a background picture the picture under the ball's square again.
void EraseBall(const BallState &ball, const DisplayOptions &options,
               const IndexedArray<BitmapSlot, 1> &bitmapSlots,
               std::int16_t bitmapIndex, Surface &picture1);

// Erases the ball and draws it where it is now on its way from the syllable
// highlighted last (`syllableIndex` - 1) to the next one: one arc for a gap
// under two beats, else bounces in place once a beat and the arc over the
// final stretch. `position` is the device's, read just before. Writes `x`
// and `y` only; leaves `tempoIndex` and the surface's print position as they
// were. `tempoFactor` is how many times faster than the song's own tempo it
// plays: every duration of the gap is divided by it.
void MoveBall(BallState &ball, const SyllableArray &syllables,
              std::int32_t syllableIndex, const TempoMap &tempoMap,
              std::int16_t tempoIndex, std::int32_t position,
              std::int16_t division, const DisplayOptions &options,
              const IndexedArray<BitmapSlot, 1> &bitmapSlots,
              std::int16_t bitmapIndex, Surface &picture1, const Clock &clock,
              double tempoFactor = 1.0);

} // namespace cantalo
