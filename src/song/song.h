#pragma once

#include "song/indexedarray.h"

#include <cstdint>
#include <string>

namespace cantalo {

// How a syllable stands in the lyrics. WrapStart is never read from a file:
// line wrapping sets it on syllables that begin a wrapped line.
enum SyllableKind : std::int16_t {
  Joined = 0,
  LineStart = 1,
  ParagraphStart = 2,
  WrapStart = 3,
};

// One lyric event. `text` holds the file's bytes, one character per byte.
struct Syllable {
  std::string text;
  std::int16_t kind = Joined;
  std::int32_t tick = 0; // MIDI ticks from the start of track 2
  friend bool operator==(const Syllable &, const Syllable &) = default;
};

// One tempo change of track 0.
struct TempoEntry {
  std::int32_t usPerQuarter = 0; // microseconds per quarter note
  std::int32_t tick = 0;         // MIDI ticks from the start of track 0
  friend bool operator==(const TempoEntry &, const TempoEntry &) = default;
};

// Syllables 0..N+1, with a five-space sentinel at each end.
using SyllableArray = IndexedArray<Syllable, 0>;
// Tempo entries 1..M, in file order.
using TempoMap = IndexedArray<TempoEntry, 1>;

// The text of both syllable sentinels.
inline constexpr const char *kSentinelText = "     ";

// The most syllables and tempo entries a song may hold (16-bit indices).
inline constexpr int kMaxSyllables = 32766;
inline constexpr int kMaxTempoEntries = 32767;

} // namespace cantalo
