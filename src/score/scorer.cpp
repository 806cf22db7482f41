/*
 * Counts for each syllable the frames in which a melody note was due and those that matched it,
 * and makes scores from the counts. AddFrame() finds the syllable, asks Judge() about the melody
 * and adds to the tally. Line and song scores sum the tallies, so long syllables weigh more.
 * Indices passed in are the syllable array's, one above the tally's place, which needs an array
 * starting at 0.
 */
#include "score/scorer.h"

#include <algorithm>
#include <cmath>

namespace cantalo {

std::string ScoreText(int score) {
  const std::string digits = std::to_string(score);
  const std::size_t sign = score < 0 ? 1 : 0;
  std::string text = digits.substr(0, sign);
  for (std::size_t at = sign; at < digits.size(); ++at) {
    // 12345 gets its comma before the third digit, where three remain: "12,345". The sign is kept
    // apart so that -100 does not become "-,100".
    if (at > sign && (digits.size() - at) % 3 == 0) {
      text += ',';
    }
    text += digits[at];
  }
  return text;
}

bool PitchMatches(double sung, int key) {
  // Octaves do not count: 71.5 against key 60 is 11.5 apart, thus 0.5 from the next octave, and
  // matches; 62 is 2 apart and does not.
  const double apart = std::fmod(std::abs(sung - key), 12.0);
  return std::min(apart, 12.0 - apart) <= 1.0;
}

Scorer::Scorer(const SyllableArray &syllables, std::vector<MelodyNote> melody,
               int keyShift)
    : melody_(std::move(melody)), keyShift_(keyShift) {
  // The sentinels are left out: the first stands before the song, the last
  // after it.
  for (int i = syllables.Lower() + 1; i < syllables.Upper(); ++i) {
    syllableTicks_.push_back(syllables[i].tick);
    const auto kind = syllables[i].kind;
    // The first syllable opens a line whatever its kind.
    if (lineStarts_.empty() || kind == LineStart || kind == ParagraphStart) {
      lineStarts_.push_back(i);
    }
  }
  std::sort(melody_.begin(), melody_.end(),
            [](const MelodyNote &a, const MelodyNote &b) {
              return a.startTick < b.startTick;
            });
  for (const MelodyNote &note : melody_) {
    // Limits how far back Judge() has to look.
    longestNote_ = std::max(longestNote_, note.endTick - note.startTick);
  }
  tallies_.assign(syllableTicks_.size(), {});
}

void Scorer::Reset() { tallies_.assign(syllableTicks_.size(), {}); }

void Scorer::ForgetFrom(double tick) {
  // The syllable sung at the tick is cleared whole, with its earlier frames; a tick before the
  // first syllable clears everything.
  const auto from = static_cast<std::size_t>(std::max(0, SyllableAt(tick)));
  std::fill(tallies_.begin() + static_cast<std::ptrdiff_t>(from),
            tallies_.end(), Tally{});
}

int Scorer::SyllableAt(double tick) const {
  // Needs ascending ticks. For 100, 200, 200 a tick of 150 gives 0, 200 gives 2 and 50 gives -1.
  const auto after = std::upper_bound(
      syllableTicks_.begin(), syllableTicks_.end(), tick,
      [](double t, std::int32_t syllable) { return t < syllable; });
  return static_cast<int>(after - syllableTicks_.begin()) - 1;
}

void Scorer::Judge(double tick, std::optional<double> midi, bool &due,
                   bool &matched) const {
  due = false;
  matched = false;
  auto it = std::upper_bound(
      melody_.begin(), melody_.end(), tick,
      [](double t, const MelodyNote &note) { return t < note.startTick; });
  while (it != melody_.begin()) {
    --it;
    // Notes are sorted by start, so this one and those before it have all ended.
    if (tick - it->startTick > longestNote_) {
      break;
    }
    // The end tick is no longer part of the note. Where notes overlap, matching one is enough;
    // without a sung pitch the note is due but unmatched.
    if (tick < it->endTick) {
      due = true;
      if (midi && PitchMatches(*midi, it->key + keyShift_)) {
        matched = true;
        return;
      }
    }
  }
}

void Scorer::AddFrame(double tick, std::optional<double> midi) {
  const int at = SyllableAt(tick);
  if (at < 0) {
    return; // before the first syllable: the intro is not scored
  }
  bool due = false;
  bool matched = false;
  Judge(tick, midi, due, matched);
  // Singing in a rest counts neither for nor against.
  if (!due) {
    return;
  }
  Tally &tally = tallies_[static_cast<std::size_t>(at)];
  ++tally.due;
  tally.matched += matched ? 1 : 0;
}

double Scorer::SyllableShare(int index) const {
  const int at = index - 1;
  if (at < 0 || at >= static_cast<int>(tallies_.size())) {
    return 0;
  }
  const Tally &tally = tallies_[static_cast<std::size_t>(at)];
  return tally.due == 0 ? 0.0 : static_cast<double>(tally.matched) / tally.due;
}

int Scorer::LineOf(int index) const {
  const auto after =
      std::upper_bound(lineStarts_.begin(), lineStarts_.end(), index);
  return after == lineStarts_.begin() ? index : *(after - 1);
}

namespace {

int ScoreOf(long long due, long long matched) {
  if (due == 0) {
    return 0;
  }
  // 3 matched of 4 due gives three quarters of kMaxScore, rounded.
  return static_cast<int>(std::lround(static_cast<double>(matched) * kMaxScore /
                                      static_cast<double>(due)));
}

} // namespace

int Scorer::LineScore(int index) const {
  const int first = LineOf(index);
  const auto next =
      std::upper_bound(lineStarts_.begin(), lineStarts_.end(), first);
  // The last line runs to the last syllable, whose index equals the number of tallies, hence the +
  // 1 for an exclusive end.
  const int end =
      next == lineStarts_.end() ? static_cast<int>(tallies_.size()) + 1 : *next;
  long long due = 0;
  long long matched = 0;
  for (int i = first; i < end; ++i) {
    const int at = i - 1;
    if (at >= 0 && at < static_cast<int>(tallies_.size())) {
      due += tallies_[static_cast<std::size_t>(at)].due;
      matched += tallies_[static_cast<std::size_t>(at)].matched;
    }
  }
  return ScoreOf(due, matched);
}

int Scorer::SongScore() const {
  long long due = 0;
  long long matched = 0;
  for (const Tally &tally : tallies_) {
    due += tally.due;
    matched += tally.matched;
  }
  return ScoreOf(due, matched);
}

} // namespace cantalo
