// Live scoring: pitches timed on the steady clock, turned into the ticks
// heard through the device's position, held against the melody per line.
#include "player/singingscore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace cantalo {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::int16_t kDivision = 96;

// Two lines of two syllables at 120 beats a minute (a tick 5.2 ms), each
// syllable under one melody note a quarter long.
struct ScoreLive : ::testing::Test {
  ScoreLive() {
    syllables.Append({kSentinelText, ParagraphStart, 0});
    syllables.Append({"one ", LineStart, 96});
    syllables.Append({"two", Joined, 192});
    syllables.Append({"three ", LineStart, 384});
    syllables.Append({"four", Joined, 480});
    syllables.Append({kSentinelText, ParagraphStart, 2000});
    tempo.Append({500000, 0});
  }

  // The tick heard `ms` into the song, at the tempo factor.
  double TickAt(int ms) const { return ms * 96.0 / 500.0 * factor; }
  const MelodyNote *NoteAt(double tick) const {
    for (const MelodyNote &note : melody) {
      if (note.startTick <= tick && tick < note.endTick) {
        return &note;
      }
    }
    return nullptr;
  }

  // Plays `ms` milliseconds of the song from `fromMs` into it: a status
  // tick every millisecond with the position the device reads, and every
  // 10 ms a frame captured 3 ms before, sung as `sing` says at the tick
  // heard when it was captured. The steady clock runs on across calls.
  void Play(SingingScore &score, int ms,
            const std::function<std::optional<double>(double tick)> &sing,
            int key = 0, int fromMs = 0) {
    for (int t = 1; t <= ms; ++t) {
      const auto now = start + std::chrono::milliseconds(elapsedMs + t);
      const int songMs = fromMs + t;
      if (t % 10 == 0) {
        score.AddSung(now - 3ms, sing(TickAt(songMs - 3)));
      }
      score.Tick(now, static_cast<std::int32_t>(TickAt(songMs) * 4 / kDivision),
                 factor, key, true);
    }
    elapsedMs += ms;
  }
  // Sings each note right, an octave down.
  static std::optional<double> Right(const MelodyNote *note) {
    return note ? std::optional<double>(note->key - 12) : std::nullopt;
  }

  SyllableArray syllables;
  TempoMap tempo;
  std::vector<MelodyNote> melody = {
      {96, 192, 60}, {192, 288, 62}, {384, 480, 64}, {480, 576, 65}};
  double factor = 1.0;
  int elapsedMs = 0;
  const std::chrono::steady_clock::time_point start =
      std::chrono::steady_clock::time_point{} + 100s;
};

TEST_F(ScoreLive, EachLineScoredWhenTheSongPassesItsEnd) {
  SingingScore score(syllables, tempo, kDivision, melody);
  // The first line an octave down and right, the second a tritone off.
  Play(score, 4000, [this](double tick) -> std::optional<double> {
    const MelodyNote *note = NoteAt(tick);
    if (note == nullptr) {
      return std::nullopt;
    }
    return note->startTick < 384 ? note->key - 12 + 0.2 : note->key + 6;
  });
  const auto lines = score.TakeLinesScored();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].firstSyllable, 1);
  EXPECT_GE(lines[0].score, 9500);
  score.SongEnded();
  const auto last = score.TakeLinesScored();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].firstSyllable, 3);
  EXPECT_LE(last[0].score, 500);
  EXPECT_NEAR(score.SongScore(), 5000, 500);
  EXPECT_TRUE(score.Ended());
  EXPECT_THAT(score.TakeLinesScored(), IsEmpty());
  // The trace holds the sung frames, the first line's as hits.
  ASSERT_FALSE(score.Trace().empty());
  EXPECT_TRUE(score.Trace().front().hit);
  EXPECT_FALSE(score.Trace().back().hit);
}

TEST_F(ScoreLive, TheTempoFactorAndTheKeyAreFollowed) {
  factor = 1.5;
  SingingScore score(syllables, tempo, kDivision, melody);
  // Sung two semitones up, as the key setting moves the music.
  Play(
      score, 3000,
      [this](double tick) -> std::optional<double> {
        const MelodyNote *note = NoteAt(tick);
        return note ? std::optional<double>(note->key + 2) : std::nullopt;
      },
      2);
  score.SongEnded();
  EXPECT_GE(score.SongScore(), 9500);
  EXPECT_EQ(score.Key(), 2);
}

TEST_F(ScoreLive, SilenceScoresNothingAndFramesWhileStoppedAreDropped) {
  SingingScore score(syllables, tempo, kDivision, melody);
  score.AddSung(start, 60.0);
  score.Tick(start + 1ms, 0, 1.0, 0, false);
  EXPECT_FALSE(score.HeardTick(start + 1ms));
  Play(score, 4000, [](double) { return std::nullopt; });
  score.SongEnded();
  EXPECT_EQ(score.SongScore(), 0);
  EXPECT_TRUE(score.Trace().empty());
}

// A seek back (or a play from the top) forgets what was sung from there on:
// the part sung again counts once, as sung the second time.
TEST_F(ScoreLive, WhatIsSungAgainAfterASeekBackCountsOnce) {
  SingingScore score(syllables, tempo, kDivision, melody);
  const auto right = [this](double tick) { return Right(NoteAt(tick)); };
  Play(score, 3100, right); // both lines right, into the closing rest
  EXPECT_GE(score.SongScore(), 9500);
  const double lastTraced = score.Trace().back().tick;
  // Back to the second line (tick 384 at 2000 ms), sung again in silence.
  Play(
      score, 1100, [](double) { return std::nullopt; }, 0, 2000);
  const auto lines = score.TakeLinesScored();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().firstSyllable, 1);
  EXPECT_GE(lines.front().score, 9500);
  score.SongEnded();
  const auto last = score.TakeLinesScored();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].firstSyllable, 3);
  EXPECT_EQ(last[0].score, 0); // not the right first singing's 10,000
  EXPECT_NEAR(score.SongScore(), 5000, 300);
  // The trace forgets the points after the place gone back to.
  ASSERT_FALSE(score.Trace().empty());
  EXPECT_LT(score.Trace().back().tick, lastTraced);
  EXPECT_LT(score.Trace().back().tick, 384);

  // From the top once more, all right: the earlier singing is gone.
  Play(score, 3100, right, 0, 0);
  score.SongEnded();
  EXPECT_GE(score.SongScore(), 9500);
  EXPECT_TRUE(score.Ended());
}

// Another guide melody picked: scoring starts again against it.
TEST_F(ScoreLive, AMelodyPickedAnewIsScoredFromThen) {
  SingingScore score(syllables, tempo, kDivision, melody);
  Play(score, 3100, [this](double tick) { return Right(NoteAt(tick)); });
  ASSERT_GE(score.SongScore(), 9500);
  // The same notes a tritone up: what was sung matched the old ones.
  std::vector<MelodyNote> other = melody;
  for (MelodyNote &note : other) {
    note.key += 6;
  }
  score.SetMelody(other);
  EXPECT_EQ(score.SongScore(), 0);
  EXPECT_TRUE(score.Trace().empty());
  EXPECT_EQ(score.Melody(), other);
  Play(
      score, 3100,
      [this](double tick) {
        const MelodyNote *note = NoteAt(tick);
        return note ? std::optional<double>(note->key + 6) : std::nullopt;
      },
      0, 0);
  EXPECT_GE(score.SongScore(), 9500);
}

// The heard position stepping back a little (the device's shift at a tempo
// change) is no seek: nothing is forgotten.
TEST_F(ScoreLive, ASmallStepBackIsNoSeek) {
  SingingScore score(syllables, tempo, kDivision, melody);
  Play(score, 3100, [this](double tick) { return Right(NoteAt(tick)); });
  const double lastTraced = score.Trace().back().tick;
  ASSERT_GT(lastTraced, 570);
  // Two sixteenths back (tick 547 at 2850 ms).
  Play(
      score, 10, [](double) { return std::nullopt; }, 0, 2850);
  EXPECT_EQ(score.Trace().back().tick, lastTraced);
  EXPECT_GE(score.SongScore(), 9500);
}

} // namespace
} // namespace cantalo
