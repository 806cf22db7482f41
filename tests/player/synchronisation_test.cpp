#include "playerrig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace cantalo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(StatusTick, PlayingFromTheStartTurnsThePageAtSyllableOne) {
  Rig rig;
  rig.Load(Twinkle());
  rig.device.PressPlay();
  EXPECT_THAT(rig.Calls(), ElementsAre("UpdateInterval=1"));
  rig.Clear();

  ASSERT_TRUE(rig.Tick(1000, 0));
  EXPECT_THAT(rig.Ops(),
              ElementsAre("cls",
                          "print 0,20 '     Twinkle twinkle|     Little star'",
                          "box 50,20 90,30 high", "print 50,20 'Twin'",
                          "circle 25,15 r5 back", "circle 70,14 r5 ball"));
  EXPECT_THAT(rig.Calls(), IsEmpty());
  EXPECT_EQ(rig.state.syllableIndex, 2);
  EXPECT_EQ(rig.state.lineIndex, 1);
  EXPECT_EQ(rig.bar.Value(), 1);
  EXPECT_EQ(rig.surface.CurrentX(), 90);
  EXPECT_EQ(rig.surface.CurrentY(), 20);
  EXPECT_EQ(rig.state.ball, (BallState{1000, 5, 70, 70, 14}));
}

TEST(StatusTick, ANothingDueTickSetsTheBarAndDrawsOnlyTheBall) {
  Rig rig;
  rig.Load(Twinkle());
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  rig.Clear();
  ASSERT_TRUE(rig.Tick(1250, 2));
  // Half way through a 500 ms gap the ball is at its highest: its top on the
  // surface's top edge, a quarter of the pair's width on.
  EXPECT_THAT(rig.Ops(),
              ElementsAre("circle 70,14 r5 back", "circle 90,5 r5 ball"));
  EXPECT_EQ(rig.bar.Value(), 2);
  EXPECT_EQ(rig.state.syllableIndex, 2);
  EXPECT_EQ(rig.surface.CurrentX(), 90);
}

TEST(StatusTick, AJoinedSyllableRedrawsTwoBoxesAndTwoTexts) {
  Rig rig;
  rig.Load(Twinkle());
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  rig.Tick(1250, 2);
  rig.Clear();
  ASSERT_TRUE(rig.Tick(1500, 4));
  EXPECT_THAT(rig.Ops(),
              ElementsAre("box 50,20 90,30 back", "print 50,20 'Twin'",
                          "box 90,20 130,30 high", "print 90,20 'kle '",
                          "circle 90,5 r5 back", "circle 110,14 r5 ball"));
  EXPECT_EQ(rig.state.syllableIndex, 3);
  EXPECT_EQ(rig.surface.CurrentX(), 130);
  EXPECT_EQ(rig.state.ball.anchorX, 110);
  EXPECT_EQ(rig.state.ball.timeMark, 1500);
}

TEST(StatusTick, SyllablesAtOneTickFollowOnSuccessiveTicks) {
  Rig rig;
  SongSpec plan;
  plan.syllables = {{"Twin", ParagraphStart, 0},
                    {"kle ", Joined, 480},
                    {"twin", Joined, 480},
                    {"kle", Joined, 960}};
  rig.Load(plan);
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  rig.Clear();
  rig.Tick(1500, 4);
  // The gap from 2 to 3 lasts no time: the ball rests over syllable 3.
  EXPECT_THAT(rig.Ops(),
              ElementsAre("box 50,20 90,30 back", "print 50,20 'Twin'",
                          "box 90,20 130,30 high", "print 90,20 'kle '",
                          "circle 70,14 r5 back", "circle 150,14 r5 ball"));
  EXPECT_EQ(rig.state.syllableIndex, 3);
  rig.Clear();
  rig.Tick(1510, 4);
  EXPECT_THAT(rig.Ops(),
              ElementsAre("box 90,20 130,30 back", "print 90,20 'kle '",
                          "box 130,20 170,30 high", "print 130,20 'twin'",
                          "circle 150,14 r5 back", "circle 150,14 r5 ball"));
  EXPECT_EQ(rig.state.syllableIndex, 4);
}

// "I love you so" on a surface with room for "I love " only: " you" opens a
// WrapStart display line.
SongSpec Wrapped() {
  SongSpec plan;
  plan.syllables = {{"I", ParagraphStart, 0},
                    {" love", Joined, 480},
                    {" you", Joined, 960},
                    {" so", Joined, 1440}};
  return plan;
}

TEST(StatusTick, AWrapStartSyllableIsTrimmedWhenItTurnsThePageAndAfter) {
  Rig rig(200, 200);
  rig.options.showBall = false;
  rig.Load(Wrapped());
  ASSERT_EQ(rig.state.syllables[3].kind, WrapStart);
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  EXPECT_THAT(rig.Ops(),
              ElementsAre("cls", "print 0,20 '     I love |     you so'",
                          "box 50,20 60,30 high", "print 50,20 'I'"));
  rig.Clear();
  rig.Tick(1500, 4);
  EXPECT_THAT(rig.Ops(),
              ElementsAre("box 50,20 60,30 back", "print 50,20 'I'",
                          "box 60,20 110,30 high", "print 60,20 ' love'"));
  rig.Clear();
  rig.Tick(2000, 8);
  EXPECT_THAT(rig.Ops(),
              ElementsAre("cls", "print 0,20 '     you so'",
                          "box 50,20 80,30 high", "print 50,20 'you'"));
  EXPECT_EQ(rig.state.lineIndex, 2);
  EXPECT_EQ(rig.state.ball.anchorX, 65);
  rig.Clear();
  rig.Tick(2500, 12);
  EXPECT_THAT(rig.Ops(),
              ElementsAre("box 50,20 80,30 back", "print 50,20 'you'",
                          "box 80,20 110,30 high", "print 80,20 ' so'"));
  EXPECT_EQ(rig.state.ball.anchorX, 95);
}

TEST(StatusTick, TheEndABeatAfterTheLastSyllable) {
  Rig rig(200, 200);
  rig.Load(Wrapped());
  rig.device.PressPlay();
  for (int k = 0; k < 4; ++k) {
    rig.Tick(1000 + 500 * k, 4 * k);
  }
  EXPECT_EQ(rig.state.ball.x, 95);
  EXPECT_EQ(rig.state.ball.y, 14);
  rig.Clear();
  // The sentinel falls due: the last highlight goes, none is drawn, the
  // ticks stop and the ball is erased; the music goes on.
  ASSERT_TRUE(rig.Tick(3000, 16));
  EXPECT_THAT(rig.Ops(),
              ElementsAre("box 80,20 110,30 back", "print 80,20 ' so'",
                          "circle 95,14 r5 back"));
  EXPECT_THAT(rig.Calls(), ElementsAre("UpdateInterval=0"));
  EXPECT_EQ(rig.state.syllableIndex, 6);
  EXPECT_EQ(rig.bar.Value(), 5);
  EXPECT_EQ(rig.device.Mode(), SequencerMode::Playing);
  // A tick that still arrives only stops the ticks again.
  rig.Clear();
  rig.core->StatusUpdate(); // a tick already on its way
  EXPECT_THAT(rig.Ops(), IsEmpty());
  EXPECT_THAT(rig.Calls(), ElementsAre("UpdateInterval=0"));
  EXPECT_EQ(rig.state.syllableIndex, 6);
}

TEST(StatusTick, TempoChangesAreCaughtUpOneEntryPerTick) {
  Rig rig;
  SongSpec plan;
  plan.tempos = {{500000, 0}, {400000, 120}, {300000, 240}, {200000, 360}};
  plan.syllables = {{"Twin", ParagraphStart, 0}, {"kle", Joined, 1920}};
  rig.Load(plan);
  rig.device.PressPlay();
  std::vector<int> seen;
  for (int k = 0; k < 5; ++k) {
    rig.Tick(1000 + 10 * k, 4);
    seen.push_back(rig.state.tempoIndex);
  }
  EXPECT_THAT(seen, ElementsAre(2, 3, 4, 4, 4));
}

TEST(StatusTick, ATickThatFindsTheDeviceStoppedEndsTheSynchronisation) {
  // The music ends before the lyrics: the device stops by itself while the
  // ticks still run.
  Rig rig;
  rig.Load(Twinkle());
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  rig.Tick(1250, 2);
  rig.device.End();
  rig.Clear();
  const PlayerState before = rig.state;
  ASSERT_TRUE(rig.Tick(1300, 3));
  EXPECT_THAT(rig.Ops(), ElementsAre("circle 90,5 r5 back"));
  EXPECT_THAT(rig.Calls(), ElementsAre("UpdateInterval=0"));
  EXPECT_EQ(rig.state.syllableIndex, before.syllableIndex);
  EXPECT_EQ(rig.state.ball, before.ball);
  EXPECT_EQ(rig.bar.Value(), 2);
  EXPECT_EQ(rig.surface.CurrentX(), 90); // the highlight edge kept
  EXPECT_FALSE(rig.Tick(1400, 4));

  // Without the ball nothing is drawn.
  Rig plain;
  plain.options.showBall = false;
  plain.Load(Twinkle());
  plain.device.PressPlay();
  plain.Tick(1000, 0);
  plain.device.End();
  plain.Clear();
  plain.Tick(1300, 3);
  EXPECT_THAT(plain.Ops(), IsEmpty());
  EXPECT_THAT(plain.Calls(), ElementsAre("UpdateInterval=0"));
}

TEST(StatusTick, WhenTheLyricsHaveEndedAStoppedDeviceOnlyStopsTheTicks) {
  Rig rig(200, 200);
  rig.Load(Wrapped());
  rig.device.PressPlay();
  for (int k = 0; k < 5; ++k) {
    rig.Tick(1000 + 500 * k, 4 * k);
  }
  rig.device.End();
  rig.Clear();
  rig.core->StatusUpdate(); // a tick already on its way
  EXPECT_THAT(rig.Ops(), IsEmpty());
  EXPECT_THAT(rig.Calls(), ElementsAre("UpdateInterval=0"));
}

TEST(StatusTick, TheIndexTakenFromTheBarIsHeldToASyllable) {
  Rig rig;
  rig.Load(Twinkle());
  rig.device.PressPlay();
  // A bar standing on the sentinel (Play refuses to start there, but the
  // ticks may already run).
  rig.bar.SetValue(8);
  rig.state.syllableIndex = -1;
  rig.device.SetUpdateInterval(1);
  rig.device.mode = SequencerMode::Playing;
  rig.Clear();
  rig.Tick(2000, 0);
  EXPECT_EQ(rig.state.syllableIndex, 8);
  EXPECT_EQ(rig.bar.Value(), 8);
}

TEST(StatusTick, APageTurnHoldsTheLineAtTheLastDisplayLine) {
  // A drag dropped on the bar's own value, a resize while stopped, then
  // play: the wrap before play leaves lineIndex on the next syllable's line,
  // and the page turn at it would ask for the line after the last.
  Rig rig;
  rig.options.showBall = false;
  rig.Load(Twinkle());
  rig.device.PressPlay();
  for (int k = 0; k < 4; ++k) {
    rig.Tick(1000 + 500 * k, 4 * k);
  }
  rig.Tick(3000, 13); // nothing due: the bar goes to 5
  ASSERT_EQ(rig.bar.Value(), 5);
  ASSERT_EQ(rig.state.syllableIndex, 5);
  rig.bar.Drag(5);
  rig.Resize(400, 200);
  rig.device.PressPlay();
  EXPECT_EQ(rig.state.lineIndex, 2);
  rig.Clear();
  rig.Tick(4000, 16);
  EXPECT_EQ(rig.state.lineIndex, 2);
  EXPECT_EQ(rig.state.pageText, "     Little star");
  EXPECT_EQ(rig.Ops()[1], "print 0,20 '     Little star'");
}

TEST(StatusTick, TheLargestSongEndsAtIndex32768) {
  Rig rig;
  rig.options.showBall = false;
  SongSpec plan;
  plan.syllables.push_back({"a", ParagraphStart, 0});
  for (int k = 2; k <= kMaxSyllables; ++k) {
    plan.syllables.push_back({"a", LineStart, 480 * (k - 1)});
  }
  rig.Load(plan);
  ASSERT_EQ(rig.bar.Max(), 32767);
  rig.bar.Click(kMaxSyllables);
  rig.device.PressPlay();
  rig.Clear();
  const std::int32_t end = SongPointer(rig.state.syllables[32767].tick, 480);
  ASSERT_TRUE(rig.Tick(1000, end));
  EXPECT_EQ(rig.state.syllableIndex, 32768);
  EXPECT_THAT(rig.Calls(), ElementsAre("UpdateInterval=0"));
  rig.Clear();
  rig.core->StatusUpdate(); // a tick already on its way
  EXPECT_EQ(rig.state.syllableIndex, 32768);
  EXPECT_THAT(rig.Calls(), ElementsAre("UpdateInterval=0"));
  EXPECT_THAT(rig.Ops(), IsEmpty());
}

TEST(StatusTick, PictureIsPatchedUnderAnErasedBoxUpToItsWidth) {
  // A picture 96 x 25.5 pixels on a wider surface.
  Rig rig;
  rig.options.showBall = false;
  rig.options.useBitmap = true;
  rig.options.bitmapFile = "bg.bmp";
  rig.surface.pictures["bg.bmp"] = {
      std::make_shared<FakePicture>(2540, 674.6875), 0};
  rig.Load(Twinkle());
  ASSERT_EQ(rig.background, BackgroundLoad::Loaded);
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  rig.Clear();
  rig.Tick(1500, 4);
  // Inside the picture's width, cut at its height: 25.5 - 20 = 5.5 gives 6.
  EXPECT_EQ(rig.Ops()[1], "picture 50,20 41x7 from 50,20 41x7");
  rig.Clear();
  rig.Tick(2000, 8);
  // Straddling its width: up to 96.
  EXPECT_EQ(rig.Ops()[1], "picture 90,20 7x7 from 90,20 7x7");
  rig.Clear();
  rig.Tick(2500, 12);
  // Beyond it: no patch.
  EXPECT_THAT(rig.Ops(),
              ElementsAre("box 130,20 170,30 back", "print 130,20 'twin'",
                          "box 170,20 200,30 high", "print 170,20 'kle'"));
}

} // namespace
} // namespace cantalo::testing
