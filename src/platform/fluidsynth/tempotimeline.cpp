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

double TempoTimeline::MsAt(double tick) const {
  if (stretches_.empty()) {
    return 0;
  }
  tick = std::max(tick, 0.0);
  const auto after = std::upper_bound(
      stretches_.begin(), stretches_.end(), tick,
      [](double value, const Stretch &stretch) { return value < stretch.tick; });
  const Stretch &in = *std::prev(after);
  return in.ms + (tick - in.tick) * in.msPerTick;
}

double TempoTimeline::TickAt(double ms) const {
  if (stretches_.empty()) {
    return 0;
  }
  ms = std::max(ms, 0.0);
  const auto after = std::upper_bound(
      stretches_.begin(), stretches_.end(), ms,
      [](double value, const Stretch &stretch) { return value < stretch.ms; });
  const Stretch &in = *std::prev(after);
  return in.tick + (ms - in.ms) / in.msPerTick;
}

} // namespace cantalo
