#pragma once

#include "song/song.h"

#include <cstdint>

namespace cantalo {

// Microseconds of the song at `tick`, at the song's own tempo (track 0's
// tempo changes; 500,000 us a quarter note before the first). Ticks before
// 0 count as 0.
std::int64_t MicrosecondsAtTick(const TempoMap &tempoMap, std::int16_t division,
                                std::int64_t tick);

// The tick heard at `microseconds` of the song, at its own tempo: the
// inverse of MicrosecondsAtTick, rounded down.
std::int64_t TickAtMicroseconds(const TempoMap &tempoMap, std::int16_t division,
                                std::int64_t microseconds);

} // namespace cantalo
