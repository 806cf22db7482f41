#include "player/heardtick.h"

#include "player/songtime.h"

#include <algorithm>

namespace cantalo {

namespace {

// The first tick whose song-pointer position (tick * 4 / division, rounded
// down) is `position`.
std::int64_t FirstTickOf(std::int64_t position, std::int16_t division) {
  return (position * division + 3) / 4;
}

} // namespace

HeardTickClock::HeardTickClock(const TempoMap &tempoMap, std::int16_t division)
    : tempoMap_(tempoMap), division_(std::max<std::int16_t>(division, 1)) {}

double HeardTickClock::MicrosecondsAt(SteadyTime moment) const {
  const double elapsed =
      std::chrono::duration<double, std::micro>(moment - anchorTime_).count();
  return anchorMicroseconds_ + elapsed * tempoFactor_;
}

void HeardTickClock::Observe(SteadyTime now, std::int32_t position,
                             double tempoFactor) {
  position = std::max<std::int32_t>(position, 0);
  // The heard tick lies inside the position's sixteenth: the running
  // estimate is kept while it does, and brought to its nearer edge when it
  // does not (the first position, a seek, a stall, a late status tick).
  const double lower = static_cast<double>(
      MicrosecondsAtTick(tempoMap_, division_, FirstTickOf(position, division_)));
  const double upper = static_cast<double>(MicrosecondsAtTick(
      tempoMap_, division_, FirstTickOf(position + 1, division_)));
  double estimate = running_ ? MicrosecondsAt(now) : lower;
  if (running_ && position != position_ && position_ >= 0 &&
      (position < position_ || position > position_ + 1)) {
    // A jump: the new position's start is the best there is.
    estimate = lower;
  }
  anchorMicroseconds_ = std::clamp(estimate, lower, std::max(lower, upper - 1));
  anchorTime_ = now;
  tempoFactor_ = tempoFactor > 0 ? tempoFactor : 1;
  position_ = position;
  running_ = true;
}

void HeardTickClock::Reset() {
  running_ = false;
  position_ = -1;
}

std::optional<double> HeardTickClock::TickAt(SteadyTime moment) const {
  if (!running_) {
    return std::nullopt;
  }
  const double microseconds = std::max(0.0, MicrosecondsAt(moment));
  const auto whole = static_cast<std::int64_t>(microseconds);
  const std::int64_t tick = TickAtMicroseconds(tempoMap_, division_, whole);
  const auto from =
      static_cast<double>(MicrosecondsAtTick(tempoMap_, division_, tick));
  const auto to =
      static_cast<double>(MicrosecondsAtTick(tempoMap_, division_, tick + 1));
  const double fraction =
      to > from ? std::clamp((microseconds - from) / (to - from), 0.0, 1.0) : 0;
  return static_cast<double>(tick) + fraction;
}

} // namespace cantalo
