#include "player/songtime.h"

#include <algorithm>

namespace cantalo {

namespace {

// The tempo of a song that sets none, or before its first change.
constexpr std::int64_t kDefaultUsPerQuarter = 500000;

// A stretch of the song at one tempo: where it starts, in ticks and in
// microseconds, and its tempo.
struct Stretch {
  std::int64_t tick = 0;
  std::int64_t time = 0;
  std::int64_t usPerQuarter = kDefaultUsPerQuarter;
};

// The stretch that holds the point `past` says the next stretch starts
// after, given that stretch's start tick and time.
template <typename Past>
Stretch StretchOf(const TempoMap &tempoMap, std::int64_t perQuarter,
                  Past past) {
  Stretch stretch;
  for (int i = tempoMap.Lower(); i <= tempoMap.Upper(); ++i) {
    const TempoEntry &entry = tempoMap[i];
    const std::int64_t next = std::max<std::int64_t>(entry.tick, stretch.tick);
    const std::int64_t nextTime = stretch.time + (next - stretch.tick) *
                                                     stretch.usPerQuarter /
                                                     perQuarter;
    if (past(next, nextTime)) {
      break;
    }
    stretch = {next, nextTime,
               entry.usPerQuarter > 0 ? entry.usPerQuarter
                                      : stretch.usPerQuarter};
  }
  return stretch;
}

} // namespace

std::int64_t MicrosecondsAtTick(const TempoMap &tempoMap, std::int16_t division,
                                std::int64_t tick) {
  const std::int64_t perQuarter = std::max<std::int16_t>(division, 1);
  tick = std::max<std::int64_t>(tick, 0);
  const Stretch stretch =
      StretchOf(tempoMap, perQuarter, [tick](std::int64_t next, std::int64_t) {
        return next >= tick;
      });
  return stretch.time +
         (tick - stretch.tick) * stretch.usPerQuarter / perQuarter;
}

std::int64_t TickAtMicroseconds(const TempoMap &tempoMap, std::int16_t division,
                                std::int64_t microseconds) {
  const std::int64_t perQuarter = std::max<std::int16_t>(division, 1);
  microseconds = std::max<std::int64_t>(microseconds, 0);
  const Stretch stretch =
      StretchOf(tempoMap, perQuarter,
                [microseconds](std::int64_t, std::int64_t nextTime) {
                  return nextTime > microseconds;
                });
  return stretch.tick +
         (microseconds - stretch.time) * perQuarter / stretch.usPerQuarter;
}

} // namespace cantalo
