#pragma once

// The song tick being heard at a moment of the steady clock, so that a pitch
// the microphone captured at that moment is held against the melody note
// the singer heard then. The device's Position already reads the position
// being heard (its output latency and the user's lyric offset taken out),
// but only in song-pointer units, a sixteenth note each; between its
// changes the tick runs on at the song's tempo map times the tempo factor.
#include "song/song.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace cantalo {

class HeardTickClock {
public:
  using SteadyTime = std::chrono::steady_clock::time_point;

  HeardTickClock(const TempoMap &tempoMap, std::int16_t division);

  // What the device reads at `now` while it plays: its Position and tempo
  // factor. Called on each status tick; the more often, the closer the
  // ticks follow the device.
  void Observe(SteadyTime now, std::int32_t position, double tempoFactor);
  // The device stopped, paused or sought: nothing is heard until the next
  // Observe.
  void Reset();

  // The song tick heard at `moment` (a fraction of a tick too); none before
  // the first Observe since the last Reset.
  std::optional<double> TickAt(SteadyTime moment) const;

private:
  // Song microseconds at the song's own tempo at `moment`.
  double MicrosecondsAt(SteadyTime moment) const;

  const TempoMap &tempoMap_;
  std::int16_t division_;
  bool running_ = false;
  SteadyTime anchorTime_{};
  // Song microseconds at the song's own tempo at anchorTime_.
  double anchorMicroseconds_ = 0;
  double tempoFactor_ = 1;
  std::int32_t position_ = -1;
};

} // namespace cantalo
