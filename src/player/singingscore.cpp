#include "player/singingscore.h"

#include <algorithm>
#include <utility>

namespace cantalo {

namespace {

// At 10 ms a frame: five seconds wait at most for a tick.
constexpr std::size_t kMostWaiting = 500;
// The trace keeps five seconds too.
constexpr std::size_t kMostTraced = 500;
// How far (song-pointer units) the heard Position may step back without a
// seek: the device turns its latency and the lyric offset into ticks at the
// tempo in force, so a tempo change can move it back a little.
constexpr std::int32_t kSeekBackSlack = 2;

} // namespace

SingingScore::SingingScore(const SyllableArray &syllables,
                           const TempoMap &tempoMap, std::int16_t division,
                           std::vector<MelodyNote> melody)
    : syllables_(syllables), division_(division), melody_(std::move(melody)),
      scorer_(syllables, melody_), clock_(tempoMap, division) {}

void SingingScore::AddSung(SteadyTime captured, std::optional<double> midi) {
  const std::lock_guard lock(mutex_);
  if (waiting_.size() >= kMostWaiting) {
    waiting_.erase(waiting_.begin());
  }
  waiting_.push_back({captured, midi});
}

void SingingScore::Tick(SteadyTime now, std::int32_t position,
                        double tempoFactor, int key, bool playing) {
  std::vector<Waiting> frames;
  {
    const std::lock_guard lock(mutex_);
    frames.swap(waiting_);
  }
  if (!playing) {
    // Sung while the song stands still: not held against anything.
    clock_.Reset();
    return;
  }
  if (position_ >= 0 && position < position_ - kSeekBackSlack) {
    // Frames captured before the seek would be timed from the new place.
    SoughtBack(position);
    frames.clear();
  }
  position_ = position;
  clock_.Observe(now, position, tempoFactor);
  if (key != key_) {
    key_ = key;
    scorer_.SetKeyShift(key);
  }
  for (const Waiting &frame : frames) {
    const std::optional<double> tick = clock_.TickAt(frame.captured);
    if (!tick) {
      continue;
    }
    scorer_.AddFrame(*tick, frame.midi);
    if (frame.midi) {
      bool hit = false;
      for (const MelodyNote &note : melody_) {
        if (note.startTick > *tick) {
          break;
        }
        if (*tick < note.endTick &&
            PitchMatches(*frame.midi, note.key + key_)) {
          hit = true;
        }
      }
      if (trace_.size() >= kMostTraced) {
        trace_.pop_front();
      }
      trace_.push_back({*tick, *frame.midi, hit});
    }
  }
  // A line ends when the song heard passes into the next.
  if (const std::optional<double> heard = clock_.TickAt(now)) {
    const int line = LineAt(*heard);
    if (line >= 0) {
      LineReached(line);
    }
  }
}

int SingingScore::LineAt(double tick) const {
  int found = -1;
  int low = syllables_.Lower() + 1;
  int high = syllables_.Upper() - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    if (syllables_[middle].tick <= tick) {
      found = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return found < 0 ? -1 : scorer_.LineOf(found);
}

void SingingScore::LineReached(int line) {
  if (line != line_ && line_ >= 0) {
    finished_.push_back({line_, scorer_.LineScore(line_)});
  }
  line_ = line;
}

void SingingScore::SetMelody(std::vector<MelodyNote> melody) {
  melody_ = std::move(melody);
  scorer_ = Scorer(syllables_, melody_, key_);
  trace_.clear();
  line_ = -1;
  ended_ = false;
}

void SingingScore::SoughtBack(std::int32_t position) {
  const double tick = static_cast<double>(position) * division_ / 4;
  scorer_.ForgetFrom(tick);
  while (!trace_.empty() && trace_.back().tick >= tick) {
    trace_.pop_back();
  }
  // The line left is not finished; the one gone back to is sung again.
  line_ = -1;
  ended_ = false;
  clock_.Reset();
}

void SingingScore::SongEnded() {
  if (line_ >= 0) {
    finished_.push_back({line_, scorer_.LineScore(line_)});
  }
  line_ = -1;
  ended_ = true;
}

std::vector<LineScored> SingingScore::TakeLinesScored() {
  return std::exchange(finished_, {});
}

} // namespace cantalo
