#pragma once

#include "song/song.h"
#include "song/songchannels.h"

#include <optional>
#include <vector>

namespace cantalo {

// How well a channel's note onsets match the lyric syllables' ticks. A
// syllable is matched when the channel has a note-on within the tolerance
// of its tick, and an onset when a syllable lies within the tolerance of
// it. Ticks are counted once each, however many syllables or notes share
// them.
struct MelodyScore {
  int channel = 0;
  // Matched syllable ticks / syllable ticks.
  double recall = 0;
  // Matched onset ticks / onset ticks.
  double precision = 0;
  // 2 x recall x precision / (recall + precision); 0 when both are 0.
  double score = 0;
  int onsets = 0;
};

// A note-on counts for a syllable within this many ticks of it: a 128th
// note, division / 32, at least 1.
int MelodyTolerance(int division);

// The score below which no channel is taken for the melody.
inline constexpr double kMelodyThreshold = 0.5;

// The scores of every channel but the drums (channel 10) that has notes,
// best first: by score, then by recall, then by fewer onsets, then by the
// lower channel. Empty without syllables (the sentinels do not count).
std::vector<MelodyScore> MelodyScores(const SongChannels &song,
                                      const SyllableArray &syllables,
                                      int division);

// The channel that carries the melody the lyrics are sung to: the one an
// XF Guide Track event names when it has notes, else the best of
// MelodyScores, when its score reaches kMelodyThreshold; none otherwise.
std::optional<int> FindMelodyChannel(const SongChannels &song,
                                     const SyllableArray &syllables,
                                     int division);

} // namespace cantalo
