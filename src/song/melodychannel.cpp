/*
 * Finds the channel whose notes fall where the syllables do. MelodyScores compares two sorted
 * lists of distinct ticks in both directions through Matched, and FindMelodyChannel takes the best
 * score unless the file itself names a channel that plays.
 */
#include "song/melodychannel.h"

#include <algorithm>

namespace cantalo {

namespace {

constexpr int kDrumChannel = 9;

// How many of `ticks` have one of `others` (sorted) within `tolerance`.
int Matched(const std::vector<std::int32_t> &ticks,
            const std::vector<std::int32_t> &others, int tolerance) {
  int matched = 0;
  for (const std::int32_t tick : ticks) {
    // The first tick not below the window's lower edge is the only one to test: if it lies past
    // the upper edge, so do all later ones. The sums are made in 64 bits so that ticks near the
    // 32-bit limits cannot overflow.
    const auto near = std::lower_bound(
        others.begin(), others.end(), std::int64_t{tick} - tolerance,
        [](std::int32_t other, std::int64_t low) { return other < low; });
    if (near != others.end() && *near <= std::int64_t{tick} + tolerance) {
      ++matched;
    }
  }
  return matched;
}

} // namespace

// 480 ticks per quarter give 15; a division below 32 would give 0 and is raised to 1.
int MelodyTolerance(int division) { return std::max(1, division / 32); }

std::vector<MelodyScore> MelodyScores(const SongChannels &song,
                                      const SyllableArray &syllables,
                                      int division) {
  std::vector<MelodyScore> scores;
  std::vector<std::int32_t> ticks;
  // Syllables 1..N; 0 and N + 1 are the sentinels.
  for (int s = 1; s < syllables.Upper(); ++s) {
    ticks.push_back(syllables[s].tick);
  }
  // Sorting serves both unique, which drops only neighbouring duplicates, and the binary search in
  // Matched.
  std::sort(ticks.begin(), ticks.end());
  ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
  if (ticks.empty()) {
    return scores;
  }
  const int tolerance = MelodyTolerance(division);
  for (const SongChannel &channel : song.channels) {
    if (channel.channel == kDrumChannel || channel.onsets.empty()) {
      continue;
    }
    MelodyScore score;
    score.channel = channel.channel;
    score.onsets = static_cast<int>(channel.onsets.size());
    score.recall =
        static_cast<double>(Matched(ticks, channel.onsets, tolerance)) /
        static_cast<double>(ticks.size());
    score.precision =
        static_cast<double>(Matched(channel.onsets, ticks, tolerance)) /
        static_cast<double>(channel.onsets.size());
    const double sum = score.recall + score.precision;
    // Recall 0.8 with precision 0.4 gives 0.64 / 1.2, about 0.53, just over the threshold. A
    // channel that matches nothing would divide by zero, so it gets 0.
    score.score = sum > 0 ? 2 * score.recall * score.precision / sum : 0;
    scores.push_back(score);
  }
  std::sort(scores.begin(), scores.end(),
            [](const MelodyScore &a, const MelodyScore &b) {
              if (a.score != b.score) {
                return a.score > b.score;
              }
              if (a.recall != b.recall) {
                return a.recall > b.recall;
              }
              if (a.onsets != b.onsets) {
                return a.onsets < b.onsets;
              }
              // Channels are distinct, so this last key leaves no ties and the order is the same
              // on every run.
              return a.channel < b.channel;
            });
  return scores;
}

std::optional<int> FindMelodyChannel(const SongChannels &song,
                                     const SyllableArray &syllables,
                                     int division) {
  // An XF song names its melody; it stands when that channel plays.
  if (song.guideChannel &&
      song.channels[static_cast<std::size_t>(*song.guideChannel)].noteCount >
          0) {
    return song.guideChannel;
  }
  const std::vector<MelodyScore> scores =
      MelodyScores(song, syllables, division);
  if (scores.empty() || scores.front().score < kMelodyThreshold) {
    return std::nullopt;
  }
  return scores.front().channel;
}

} // namespace cantalo
