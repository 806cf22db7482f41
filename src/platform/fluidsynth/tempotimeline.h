#pragma once

#include "platform/fluidsynth/midifilewalk.h"

#include <cstdint>
#include <vector>

namespace cantalo {

// A song's time against its ticks through its tempo changes, at the song's
// own tempo (500,000 us a quarter note before the first change): what a
// shift in time comes to in ticks where the shift spans a tempo change.
class TempoTimeline {
public:
  TempoTimeline() = default;
  // `tempos` by tick; `division` ticks a quarter note.
  TempoTimeline(const std::vector<TempoChange> &tempos, int division);

  // Milliseconds of the song at `tick` (ticks before 0 count as 0).
  double MsAt(double tick) const;
  // The tick at `ms` of the song, with its fraction (times before 0 count
  // as 0).
  double TickAt(double ms) const;

private:
  // A stretch at one tempo: where it starts, in ticks and milliseconds, and
  // its milliseconds a tick.
  struct Stretch {
    double tick = 0;
    double ms = 0;
    double msPerTick = 0;
  };
  // The stretch that `value` (a tick or a time, as `start` says) falls in;
  // null when there is none.
  const Stretch *In(double value, double Stretch::*start) const;

  std::vector<Stretch> stretches_;
};

} // namespace cantalo
