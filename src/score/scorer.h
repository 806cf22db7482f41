#pragma once

// The singer's score: sung pitches held against the guide melody's notes.
// A pitch matches a note when it lies within a semitone of it in any octave
// (many singers sing an octave from the written line). Each syllable gets
// the share of its sung time that matched; each line and the whole song a
// score from 0 to 10,000. Times are song ticks, so the tempo factor and the
// device's latency are the caller's to take out before a pitch comes in.
#include "song/song.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cantalo {

// One note of the guide melody, in song ticks, its key as the song has it.
struct MelodyNote {
  std::int32_t startTick = 0;
  std::int32_t endTick = 0;
  int key = 60;
  friend bool operator==(const MelodyNote &, const MelodyNote &) = default;
};

inline constexpr int kMaxScore = 10000;

// A score as it is shown, its thousands grouped: 7900 as "7,900".
std::string ScoreText(int score);

// Whether `sung` (a MIDI note number with a fraction) is within a semitone
// of `key` in some octave.
bool PitchMatches(double sung, int key);

class Scorer {
public:
  // `syllables` as the song reader gives them (sentinels at both ends);
  // `melody` the guide channel's notes; `keyShift` the player's key
  // setting, which moves the notes the singer is to sing.
  Scorer(const SyllableArray &syllables, std::vector<MelodyNote> melody,
         int keyShift = 0);

  // A frame of the singer at song tick `tick`: a pitch, or none (silence,
  // breath, noise). Frames come in time order, evenly in real time.
  void AddFrame(double tick, std::optional<double> midi);
  // Starts again from nothing (a new play from the top).
  void Reset();
  // The song went back to `tick`: what was sung from the syllable it falls
  // in onwards is forgotten, to be sung again (and counted once).
  void ForgetFrom(double tick);
  // The key setting changed: notes from now on are held against it.
  void SetKeyShift(int keyShift) { keyShift_ = keyShift; }

  // The share (0 to 1) of syllable `index`'s melody time that matched; 0 for
  // a syllable with no melody note under it or not sung yet.
  double SyllableShare(int index) const;
  // The score of the line that syllable `index` belongs to (from its
  // LineStart or ParagraphStart to the next), and of the whole song so far:
  // the matched share of the melody time sung in them, times 10,000. The
  // microphone's frames come whether anyone sings or not, so time left
  // silent counts as missed.
  int LineScore(int index) const;
  int SongScore() const;
  // The first syllable of the line that syllable `index` belongs to.
  int LineOf(int index) const;

private:
  struct Tally {
    int due = 0;     // frames with a melody note under them
    int matched = 0; // of those, frames whose pitch matched
  };
  // The syllable a tick falls in: the last one at or before it.
  int SyllableAt(double tick) const;
  // Whether a melody note sounds at `tick`, and whether `midi` matches one
  // of those sounding.
  void Judge(double tick, std::optional<double> midi, bool &due,
             bool &matched) const;

  std::vector<std::int32_t> syllableTicks_;
  std::vector<int> lineStarts_;
  std::vector<MelodyNote> melody_;
  std::vector<Tally> tallies_;
  // The longest note, to bound the search for the notes sounding at a tick.
  std::int32_t longestNote_ = 0;
  int keyShift_ = 0;
};

} // namespace cantalo
