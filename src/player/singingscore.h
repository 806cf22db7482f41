#pragma once

// Live scoring while a song plays: the singer's pitches, each timed by its
// capture on the steady clock, turned into the song ticks heard at those
// moments and held against the guide melody. The pitches may come from any
// thread; everything else runs on the window's, on the device's status
// ticks.
#include "player/heardtick.h"
#include "score/scorer.h"
#include "song/song.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace cantalo {

// A line sung to its end: its first syllable and its score (0 to 10,000).
struct LineScored {
  int firstSyllable = 0;
  int score = 0;
  friend bool operator==(const LineScored &, const LineScored &) = default;
};

// One sung frame of the trace, for the pitch line.
struct SungPoint {
  double tick = 0;
  double midi = 0;
  bool hit = false;
};

class SingingScore {
public:
  using SteadyTime = std::chrono::steady_clock::time_point;

  SingingScore(const SyllableArray &syllables, const TempoMap &tempoMap,
               std::int16_t division, std::vector<MelodyNote> melody);

  // A frame of the singer, captured at `captured`: a pitch or none. Safe
  // from any thread; at most a few seconds of frames wait for the next tick.
  void AddSung(SteadyTime captured, std::optional<double> midi);

  // On each status tick: the device's heard Position, its tempo factor and
  // key, and whether it plays. The frames waiting are scored; a line whose
  // end the song has passed is reported by TakeLineScored. A Position more
  // than a few sixteenths before the last one heard is a seek back (or a
  // play from the top): what was sung from there on is forgotten, so that
  // singing it again counts once.
  void Tick(SteadyTime now, std::int32_t position, double tempoFactor, int key,
            bool playing);

  // The guide melody is another channel's now: the scoring starts again
  // against it (what was sung was held against the old one).
  void SetMelody(std::vector<MelodyNote> melody);

  // The music has ended: the line being sung is finished too.
  void SongEnded();
  bool Ended() const { return ended_; }

  // The lines finished since the last call, in order.
  std::vector<LineScored> TakeLinesScored();
  int SongScore() const { return scorer_.SongScore(); }
  // The song tick heard now; none while the device does not play.
  std::optional<double> HeardTick(SteadyTime now) const {
    return clock_.TickAt(now);
  }
  // The sung points of the last few seconds, oldest first.
  const std::deque<SungPoint> &Trace() const { return trace_; }
  const std::vector<MelodyNote> &Melody() const { return melody_; }
  std::int16_t Division() const { return division_; }
  int Key() const { return key_; }

private:
  struct Waiting {
    SteadyTime captured;
    std::optional<double> midi;
  };

  // The first syllable of the line that `tick` falls in; -1 before the
  // first syllable.
  int LineAt(double tick) const;
  // The song heard has come to `line`: the one before is finished.
  void LineReached(int line);
  // The song went back to song-pointer `position`.
  void SoughtBack(std::int32_t position);

  const SyllableArray &syllables_;
  std::int16_t division_;
  std::vector<MelodyNote> melody_;
  Scorer scorer_;
  HeardTickClock clock_;
  int key_ = 0;
  std::mutex mutex_;
  std::vector<Waiting> waiting_;
  std::deque<SungPoint> trace_;
  // The line the last scored frame fell in (its first syllable), -1 before.
  int line_ = -1;
  // The last Position heard while playing; -1 before.
  std::int32_t position_ = -1;
  std::vector<LineScored> finished_;
  bool ended_ = false;
};

} // namespace cantalo
