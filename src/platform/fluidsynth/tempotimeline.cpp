/*
 * Turns tempo changes into stretches of constant tempo, each starting where the last one ends, so
 * converting either way is one search and one linear step.
 */
#include "platform/fluidsynth/tempotimeline.h"

#include <algorithm>

namespace cantalo {

namespace {

constexpr double kDefaultUsPerQuarter = 500000;

} // namespace

TempoTimeline::TempoTimeline(const std::vector<TempoChange> &tempos,
                             int division) {
  const double perQuarter = std::max(division, 1);
  Stretch stretch{0, 0, kDefaultUsPerQuarter / 1000.0 / perQuarter};
  for (const TempoChange &change : tempos) {
    const auto tick = static_cast<double>(std::max<std::int64_t>(change.tick, 0));
    // A change at tick 0 replaces the default tempo without leaving an empty stretch. With 480
    // ticks a quarter, a change at tick 480 closes a stretch of 500 ms.
    if (tick > stretch.tick) {
      stretches_.push_back(stretch);
      stretch.ms += (tick - stretch.tick) * stretch.msPerTick;
      stretch.tick = tick;
    }
    // Several changes at one tick: the last holds.
    stretch.msPerTick = change.usPerQuarter / 1000.0 / perQuarter;
  }
  stretches_.push_back(stretch);
}

const TempoTimeline::Stretch *TempoTimeline::In(double value,
                                                double Stretch::*start) const {
  if (stretches_.empty()) {
    return nullptr;
  }
  // Finds the first stretch that starts after the value; the one before it holds the value. It
  // exists because the first starts at 0 and callers clamp to 0.
  const auto after = std::upper_bound(
      stretches_.begin(), stretches_.end(), value,
      [start](double at, const Stretch &stretch) {
        return at < stretch.*start;
      });
  return &*std::prev(after);
}

double TempoTimeline::MsAt(double tick) const {
  tick = std::max(tick, 0.0);
  const Stretch *in = In(tick, &Stretch::tick);
  return in != nullptr ? in->ms + (tick - in->tick) * in->msPerTick : 0;
}

double TempoTimeline::TickAt(double ms) const {
  ms = std::max(ms, 0.0);
  const Stretch *in = In(ms, &Stretch::ms);
  return in != nullptr ? in->tick + (ms - in->ms) / in->msPerTick : 0;
}

} // namespace cantalo
