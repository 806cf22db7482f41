#pragma once

#include "platform/surface.h"
#include "player/playerparts.h"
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
// final stretch. Reads the device's position once, on entry. Writes the
// ball's `x` and `y` only; leaves `tempoIndex` and the surface's print
// position as they were. Every duration of the gap is divided by
// `tempoFactor`, how many times faster than the song's own tempo it plays.
void MoveBall(PlayerParts &parts);

} // namespace cantalo
