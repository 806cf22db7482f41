#include "score/scorer.h"

#include <gtest/gtest.h>

namespace cantalo {
namespace {

// Syllables at the given ticks and kinds, with the sentinels.
SyllableArray
Syllables(std::initializer_list<std::pair<std::int32_t, std::int16_t>> items) {
  SyllableArray syllables;
  syllables.Append({kSentinelText, ParagraphStart, 0});
  for (const auto &[tick, kind] : items) {
    syllables.Append({"la", kind, tick});
  }
  syllables.Append({kSentinelText, ParagraphStart, 100000});
  return syllables;
}

// Two lines of two syllables, each under one melody note of 100 ticks.
struct ScoreOfTwoLines : ::testing::Test {
  SyllableArray syllables = Syllables(
      {{100, LineStart}, {200, Joined}, {300, LineStart}, {400, Joined}});
  std::vector<MelodyNote> melody = {
      {100, 200, 60}, {200, 300, 62}, {300, 400, 64}, {400, 500, 65}};

  // Frames every 10 ticks from `from` to `to` singing `midi`.
  static void Sing(Scorer &scorer, int from, int to,
                   std::optional<double> midi) {
    for (int tick = from; tick < to; tick += 10) {
      scorer.AddFrame(tick, midi);
    }
  }
};

TEST(PitchMatches, WithinASemitoneInAnyOctave) {
  struct Case {
    double sung;
    int key;
    bool matches;
  };
  for (const Case &c :
       {Case{60, 60, true}, Case{61, 60, true}, Case{59, 60, true},
        Case{61.2, 60, false}, Case{48, 60, true}, Case{72.9, 60, true},
        Case{35.5, 60, true}, Case{66, 60, false}, Case{54, 60, false},
        Case{58.9, 60, false}, Case{71, 60, true}}) {
    EXPECT_EQ(PitchMatches(c.sung, c.key), c.matches)
        << c.sung << " against " << c.key;
  }
}

TEST_F(ScoreOfTwoLines, SungRightOctaveDownIsFull) {
  Scorer scorer(syllables, melody);
  for (const MelodyNote &note : melody) {
    Sing(scorer, note.startTick, note.endTick, note.key - 12 + 0.3);
  }
  for (int i = 1; i <= 4; ++i) {
    EXPECT_DOUBLE_EQ(scorer.SyllableShare(i), 1.0) << i;
  }
  EXPECT_EQ(scorer.LineScore(2), kMaxScore);
  EXPECT_EQ(scorer.SongScore(), kMaxScore);
}

TEST_F(ScoreOfTwoLines, OfAWrongNoteSilenceAndHalfANote) {
  Scorer scorer(syllables, melody);
  Sing(scorer, 100, 200, 60);           // right
  Sing(scorer, 200, 300, 62 + 6);       // a tritone off
  Sing(scorer, 300, 350, 64);           // half right,
  Sing(scorer, 350, 400, std::nullopt); // half silent
  Sing(scorer, 400, 500, std::nullopt); // silent
  EXPECT_DOUBLE_EQ(scorer.SyllableShare(1), 1.0);
  EXPECT_DOUBLE_EQ(scorer.SyllableShare(2), 0.0);
  EXPECT_DOUBLE_EQ(scorer.SyllableShare(3), 0.5);
  EXPECT_DOUBLE_EQ(scorer.SyllableShare(4), 0.0);
  EXPECT_EQ(scorer.LineScore(1), 5000);
  EXPECT_EQ(scorer.LineScore(2), 5000); // any syllable of the line names it
  EXPECT_EQ(scorer.LineScore(4), 2500);
  EXPECT_EQ(scorer.SongScore(), 3750);
  EXPECT_EQ(scorer.LineOf(4), 3);
}

TEST_F(ScoreOfTwoLines, TheKeySettingMovesTheNotesToSing) {
  Scorer scorer(syllables, melody, 3);
  Sing(scorer, 100, 200, 60);     // the written note: now off by three
  Sing(scorer, 200, 300, 62 + 3); // the moved note
  EXPECT_DOUBLE_EQ(scorer.SyllableShare(1), 0.0);
  EXPECT_DOUBLE_EQ(scorer.SyllableShare(2), 1.0);
}

TEST_F(ScoreOfTwoLines, TimeWithoutMelodyAndBeforeTheLyricsIsNotScored) {
  // A rest in the melody under the second syllable.
  Scorer scorer(syllables, {{100, 150, 60}, {300, 400, 64}});
  Sing(scorer, 0, 100, std::nullopt); // the intro
  Sing(scorer, 100, 150, 60);
  Sing(scorer, 150, 300, std::nullopt); // the rest: nothing to sing
  EXPECT_DOUBLE_EQ(scorer.SyllableShare(1), 1.0);
  EXPECT_DOUBLE_EQ(scorer.SyllableShare(2), 0.0);
  EXPECT_EQ(scorer.LineScore(1), kMaxScore);
  EXPECT_EQ(scorer.SongScore(), kMaxScore);
  scorer.Reset();
  EXPECT_EQ(scorer.SongScore(), 0);
}

TEST_F(ScoreOfTwoLines, GoingBackForgetsFromTheSyllableGoneBackTo) {
  Scorer scorer(syllables, melody);
  for (const MelodyNote &note : melody) {
    Sing(scorer, note.startTick, note.endTick, note.key);
  }
  // Back into the third syllable: it and the fourth are forgotten, the
  // first line kept.
  scorer.ForgetFrom(350);
  EXPECT_DOUBLE_EQ(scorer.SyllableShare(2), 1.0);
  EXPECT_DOUBLE_EQ(scorer.SyllableShare(3), 0.0);
  EXPECT_EQ(scorer.LineScore(1), kMaxScore);
  EXPECT_EQ(scorer.LineScore(3), 0);
  Sing(scorer, 300, 400, std::nullopt); // sung again, silent this time
  Sing(scorer, 400, 500, 65);
  EXPECT_EQ(scorer.LineScore(3), 5000);
  EXPECT_EQ(scorer.SongScore(), 7500);
  // Before the first syllable: everything goes.
  scorer.ForgetFrom(0);
  EXPECT_EQ(scorer.SongScore(), 0);
}

TEST_F(ScoreOfTwoLines, AChordOnTheGuideChannelMatchesAnyOfItsNotes) {
  Scorer scorer(syllables, {{100, 200, 60}, {100, 200, 67}, {50, 1000, 40}});
  Sing(scorer, 100, 150, 67);
  Sing(scorer, 150, 200, 61);
  EXPECT_DOUBLE_EQ(scorer.SyllableShare(1), 1.0);
}

} // namespace
} // namespace cantalo
