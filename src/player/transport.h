#pragma once

#include "player/playerparts.h"

namespace cantalo {

// The play request: after a resize the lines are wrapped again and the page
// drawn for the bar's syllable; then the status ticks start. Nothing starts
// while the bar stands on the trailing sentinel.
void Play(PlayerParts &parts);
// The pause request: ticks off, and the bar one syllable back (a seek, which
// stops the device, when that moves it).
void Pause(PlayerParts &parts);
// The rewind request: back to the start of the song.
void Rewind(PlayerParts &parts);
// The position bar's Scroll: the user drags its thumb, and the device stops.
void Drag(PlayerParts &parts);
// The position bar's Change: the page for the bar's syllable, that syllable
// highlighted, and the device's `From` on it.
void Seek(PlayerParts &parts);

// The ball where Load, the rewind and a seek to 0 leave it: over the indent,
// at rest on the top margin.
void ResetBall(PlayerParts &parts);

} // namespace cantalo
