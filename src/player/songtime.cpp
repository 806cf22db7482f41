#include "player/songtime.h"

#include <algorithm>

namespace cantalo {

namespace {

// The tempo of a song that sets none, or before its first change.
constexpr std::int64_t kDefaultUsPerQuarter = 500000;

} // namespace

std::int64_t MicrosecondsAtTick(const TempoMap &tempoMap, std::int16_t division,
                                std::int64_t tick) {
  const std::int64_t perQuarter = std::max<std::int16_t>(division, 1);
  tick = std::max<std::int64_t>(tick, 0);
  std::int64_t start = 0;
  std::int64_t time = 0;
  std::int64_t usPerQuarter = kDefaultUsPerQuarter;
  for (int i = tempoMap.Lower(); i <= tempoMap.Upper(); ++i) {
    const TempoEntry &entry = tempoMap[i];
    const std::int64_t next = std::max<std::int64_t>(entry.tick, start);
    if (next >= tick) {
      break;
    }
    time += (next - start) * usPerQuarter / perQuarter;
    start = next;
    if (entry.usPerQuarter > 0) {
      usPerQuarter = entry.usPerQuarter;
    }
  }
  return time + (tick - start) * usPerQuarter / perQuarter;
}

std::int64_t TickAtMicroseconds(const TempoMap &tempoMap, std::int16_t division,
                                std::int64_t microseconds) {
  const std::int64_t perQuarter = std::max<std::int16_t>(division, 1);
  microseconds = std::max<std::int64_t>(microseconds, 0);
  std::int64_t start = 0;
  std::int64_t time = 0;
  std::int64_t usPerQuarter = kDefaultUsPerQuarter;
  for (int i = tempoMap.Lower(); i <= tempoMap.Upper(); ++i) {
    const TempoEntry &entry = tempoMap[i];
    const std::int64_t next = std::max<std::int64_t>(entry.tick, start);
    const std::int64_t nextTime =
        time + (next - start) * usPerQuarter / perQuarter;
    if (nextTime > microseconds) {
      break;
    }
    time = nextTime;
    start = next;
    if (entry.usPerQuarter > 0) {
      usPerQuarter = entry.usPerQuarter;
    }
  }
  return start + (microseconds - time) * perQuarter / usPerQuarter;
}

} // namespace cantalo
