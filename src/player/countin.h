#pragma once

#include "player/playerparts.h"

#include <cstdint>

namespace cantalo {

// A gap before a page's first syllable longer than this many beats gets a
// count-in; one longer than twice as many is an instrumental gap that shows
// its progress as well.
inline constexpr int kCountInGapBeats = 4;
inline constexpr int kCountInBeats = 4;

// How many beats are left before syllable `s` at song tick `tick`, counted
// up (a beat just begun counts whole); 0 when `s` needs no count-in: it does
// not open a line, or the gap before it is no longer than four beats, or
// more than four beats are left. Beats are the song's quarter notes, so the
// count follows the song's tempo map and any tempo factor the device plays
// at.
int CountInBeatsLeft(const PlayerState &state, int s, std::int64_t tick);

// The count-in, run by each status tick after the ball while it is chosen
// ("Player"/"CountIn", by default while the singers' screen is open):
// before the first syllable of a page after a long gap, a dot for each beat
// left, in the highlight colour, where the ball starts; during a long
// instrumental gap a thin progress line above the page and, under it, the
// first words of the line that comes after the gap. The page turn clears
// them with the rest of the page; what the ball's erase takes of them is
// drawn again.
void CountInTick(PlayerParts &parts);

} // namespace cantalo
