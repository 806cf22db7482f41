#pragma once

#include "player/playerparts.h"

namespace cantalo {

// The status tick: follows the tempo map, keeps the position bar on the next
// syllable, highlights it when the device reaches it (turning the page when
// it opens a display line), ends one beat after the last syllable, and moves
// the ball.
void StatusTick(PlayerParts &parts);

} // namespace cantalo
