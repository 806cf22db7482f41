/*
 * Checks how the position bar, the play, pause and rewind buttons and a resize move a song about,
 * by comparing the device commands and drawing operations they leave behind. A bar change while
 * stopped seeks to the new value. While playing, it first stops the device and steps the bar back
 * by one, which runs the change handler again from inside itself, unless the new value equals
 * syllableIndex: ticks move the bar there too, so playback goes on. The closing tests cover the
 * fake bar's own rules and the core's registration as a listener.
 */
#include "playerrig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace cantalo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The five spaces of indent take 10 pixels each, which is why the first box of a line starts at x
// 50.
constexpr const char *kPage1 =
    "print 0,20 '     Twinkle twinkle|     Little star'";

// Playing, with syllables 1 to 3 highlighted: S = `syllableIndex` = 4 and the
// bar still on S - 1, just after the highlight. With `onS`, a tick with
// nothing due then moves the bar onto S.
void PlayToFour(Rig &rig, bool onS) {
  // Without the ball, the recorded operations hold just the page and the highlight.
  rig.options.showBall = false;
  rig.Load(Twinkle());
  rig.device.length = 40;
  rig.device.PressPlay();
  // Syllables lie 4 positions apart, so syllable n is due at 4 * (n - 1): the ticks at 0, 4 and 8
  // take syllables 1 to 3.
  for (int k = 0; k < 3; ++k) {
    rig.Tick(1000 + 500 * k, 4 * k);
  }
  if (onS) {
    // Position 9 is short of syllable 4 at 12, so nothing is highlighted and the bar alone moves.
    rig.Tick(2600, 9);
  }
  // A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_EQ(rig.state.syllableIndex, 4);
  ASSERT_EQ(rig.bar.Value(), onS ? 4 : 3);
  rig.Clear();
}

TEST(Seek, DownArrowDuringPlaybackOnSStopsAndSeeksToS) {
  Rig rig;
  PlayToFour(rig, true);
  rig.bar.Click(5);
  // The step back to S meets syllableIndex: the nested run returns at once,
  // and the outer run seeks to S, drawn once.
  EXPECT_THAT(rig.Calls(),
              ElementsAre("Command=Stop", "UpdateInterval=0", "From=12"));
  EXPECT_THAT(rig.Ops(), ElementsAre("cls", kPage1, "box 170,20 200,30 high",
                                     "print 170,20 'kle'"));
  EXPECT_EQ(rig.bar.Value(), 4);
  // After a seek, -1 means that the next tick must take its index from the bar.
  EXPECT_EQ(rig.state.syllableIndex, -1);
  EXPECT_EQ(rig.state.lineIndex, 1);
  EXPECT_EQ(rig.surface.CurrentX(), 200);
  // The ball's anchor is the middle of the highlighted box: (170 + 200) / 2.
  EXPECT_EQ(rig.state.ball.anchorX, 185);
  EXPECT_EQ(rig.state.ball.y, 14);
  EXPECT_EQ(rig.state.ball.timeMark, 0);
  EXPECT_EQ(rig.device.Mode(), SequencerMode::Stopped);
}

TEST(Seek, DownArrowJustAfterAHighlightLeavesPlaybackAlone) {
  Rig rig;
  PlayToFour(rig, false);
  // The bar goes from 3 to 4, which is syllableIndex, so the change looks like a tick's own move
  // and is ignored.
  rig.bar.Click(4);
  EXPECT_THAT(rig.Calls(), IsEmpty());
  EXPECT_THAT(rig.Ops(), IsEmpty());
  EXPECT_EQ(rig.state.syllableIndex, 4);
  EXPECT_EQ(rig.device.Mode(), SequencerMode::Playing);
}

TEST(Seek, UpArrowDuringPlaybackSeeksTwoBackTwice) {
  Rig rig;
  PlayToFour(rig, true);
  // The change to 3 stops the device and steps the bar to 2. Unlike the down arrow's step, 2 is
  // not syllableIndex, so the nested run seeks as well, and the outer run then repeats the same
  // seek.
  rig.bar.Click(3);
  EXPECT_THAT(rig.Calls(), ElementsAre("Command=Stop", "UpdateInterval=0",
                                       "From=4", "From=4"));
  const char *seekTwo[] = {"cls", kPage1, "box 90,20 130,30 high",
                           "print 90,20 'kle '"};
  EXPECT_THAT(rig.Ops(),
              ElementsAre(seekTwo[0], seekTwo[1], seekTwo[2], seekTwo[3],
                          seekTwo[0], seekTwo[1], seekTwo[2], seekTwo[3]));
  EXPECT_EQ(rig.bar.Value(), 2);
  // The next play starts at S - 2, and the first tick takes S - 1.
  rig.device.PressPlay();
  EXPECT_EQ(rig.device.position, 4);
  // The index becomes the bar's value plus one, because the seek has already highlighted syllable
  // 2. Syllable 3 is due at 8, so this tick draws no new highlight and the index stays at 3.
  rig.Tick(5000, 4);
  EXPECT_EQ(rig.state.syllableIndex, 3);
}

TEST(Seek, AThumbDragSeeksExactlyToTheValueDropped) {
  Rig rig;
  PlayToFour(rig, true);
  // The drag stops the device before the value changes, so the change finds it stopped and does
  // not step back. Syllable 6 lies at (6 - 1) * 4 = 20.
  rig.bar.Drag(6);
  EXPECT_THAT(rig.Calls(),
              ElementsAre("Command=Stop", "UpdateInterval=0", "From=20"));
  // Syllable 6 "tle " after "Lit" on the second line: the page from there.
  EXPECT_THAT(rig.Ops(),
              ElementsAre("cls", "print 0,20 '     Little star'",
                          "box 80,20 120,30 high", "print 80,20 'tle '"));
  EXPECT_EQ(rig.state.lineIndex, 2);
  EXPECT_EQ(rig.bar.Value(), 6);
}

TEST(Seek, ADragAlwaysStopsAndDropsWithoutAChangeOnItsOwnValue) {
  Rig rig;
  PlayToFour(rig, true);
  // Dropping on the same value runs no change, hence no seek and no drawing, but the scroll has
  // already stopped the device.
  rig.bar.Drag(4);
  EXPECT_THAT(rig.Calls(), ElementsAre("Command=Stop", "UpdateInterval=0"));
  EXPECT_THAT(rig.Ops(), IsEmpty());
  rig.Clear();
  rig.bar.Drag(4); // stopped already: it stops again
  EXPECT_THAT(rig.Calls(), ElementsAre("Command=Stop", "UpdateInterval=0"));
}

TEST(Pause, OnSEndsTheSeekAtSMinusTwo) {
  Rig rig;
  PlayToFour(rig, true);
  // The pause moves the bar from 4 to 3, and that change is still treated as one during playback:
  // it stops the device and steps on to 2, with the same double seek as the up arrow.
  rig.device.PressPause();
  EXPECT_THAT(rig.Calls(), ElementsAre("UpdateInterval=0", "Command=Stop",
                                       "UpdateInterval=0", "From=4", "From=4"));
  EXPECT_EQ(rig.bar.Value(), 2);
  EXPECT_EQ(rig.state.syllableIndex, -1);
  EXPECT_EQ(rig.device.Mode(), SequencerMode::Stopped);
}

TEST(Pause, JustAfterAHighlightHaltsWhereItIsAndPlayCarriesOn) {
  Rig rig;
  PlayToFour(rig, false);
  // The bar already stands on S - 1 = 3, so the pause changes no value and causes no seek. The
  // index stays at 4, which lets the next play go on without taking it from the bar.
  rig.device.PressPause();
  EXPECT_THAT(rig.Calls(), ElementsAre("UpdateInterval=0"));
  EXPECT_THAT(rig.Ops(), IsEmpty());
  EXPECT_EQ(rig.state.syllableIndex, 4);
  EXPECT_EQ(rig.device.Mode(), SequencerMode::Stopped);
  rig.device.PressPlay();
  rig.Clear();
  rig.Tick(9000, 12);
  // The highlight carries on from syllable 3's box.
  EXPECT_THAT(rig.Ops(),
              ElementsAre("box 130,20 170,30 back", "print 130,20 'twin'",
                          "box 170,20 200,30 high", "print 170,20 'kle'"));
}

TEST(Pause, BetweenAStartAndTheFirstTickAsksForMinusTwoAndGetsZero) {
  Rig rig;
  rig.options.showBall = false;
  rig.Load(Twinkle());
  rig.bar.Click(3);
  rig.device.PressPlay();
  ASSERT_EQ(rig.state.syllableIndex, -1);
  rig.Clear();
  // With the index at -1, one less is -2, which the bar holds at 0. The step back from 0 changes
  // nothing, so there is one seek and not two.
  rig.device.PressPause();
  EXPECT_EQ(rig.bar.Value(), 0);
  EXPECT_THAT(rig.Calls(), ElementsAre("UpdateInterval=0", "Command=Stop",
                                       "UpdateInterval=0", "From=0"));
  EXPECT_THAT(rig.Ops(), ElementsAre("cls", kPage1));
}

TEST(Seek, StepBackFromZeroDuringPlaybackAsksForMinusOneAndGetsZero) {
  // A pause before the first syllable is due: syllableIndex 1, the bar 1;
  // the pause moves it to 0, and the seek's step back holds at 0.
  Rig rig;
  rig.options.showBall = false;
  SongSpec plan = Twinkle();
  // Moving each syllable a beat later leaves nothing due at position 0, so the first tick sets the
  // index to 1 without going past it.
  for (auto &syllable : plan.syllables) {
    syllable.tick += 480;
  }
  rig.Load(plan);
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  ASSERT_EQ(rig.state.syllableIndex, 1);
  ASSERT_EQ(rig.bar.Value(), 1);
  rig.Clear();
  rig.device.PressPause();
  EXPECT_EQ(rig.bar.Value(), 0);
  EXPECT_THAT(rig.Calls(), ElementsAre("UpdateInterval=0", "Command=Stop",
                                       "UpdateInterval=0", "From=0"));
  EXPECT_THAT(rig.Ops(), ElementsAre("cls", kPage1));
  EXPECT_EQ(rig.state.syllableIndex, -1);
}

TEST(Seek, TheBoxStartsAtTheIndentPlusTheEarlierWidthsRoundedEachTime) {
  Rig rig;
  // "Twin" and "twin" have one i each and measure 40.5, so rounding after each syllable and
  // rounding the sum give different results.
  rig.surface.SetCharWidth('i', 10.5);
  rig.options.showBall = false;
  rig.Load(Twinkle());
  rig.bar.Click(4);
  // 50 + 40.5 gives 90 (halves to even), + 40 gives 130, + 40.5 gives 170;
  // the widths added up would give 171.
  EXPECT_EQ(rig.Ops()[2], "box 170,20 200,30 high");
  EXPECT_EQ(rig.state.ball.anchorX, 185);
}

TEST(Seek, ALineOpenerIsMeasuredWithoutItsLeadingSpacesAsThePageShowsIt) {
  Rig rig;
  rig.options.showBall = false;
  SongSpec plan;
  plan.syllables = {{" Twin", ParagraphStart, 0},
                    {"kle", Joined, 480},
                    {" Lit", LineStart, 960},
                    {"tle", Joined, 1440}};
  rig.Load(plan);
  // The page shows "Lit" without its space, so its box starts at 50 and is 30 wide; measured with
  // the space it would reach 90 and push "tle" along.
  rig.bar.Click(3);
  EXPECT_THAT(rig.Ops(),
              ElementsAre("cls", "print 0,20 '     Little'",
                          "box 50,20 80,30 high", "print 50,20 'Lit'"));
  rig.Clear();
  rig.bar.Click(2);
  // "kle" starts at 50 + 40, as the space before "Twin" is not counted either.
  EXPECT_EQ(rig.Ops()[2], "box 90,20 120,30 high");
  // The tick that follows erases exactly the box the seek drew.
  rig.bar.Click(3);
  rig.device.PressPlay();
  rig.Clear();
  rig.Tick(1000, 12);
  EXPECT_THAT(rig.Ops(),
              ElementsAre("box 50,20 80,30 back", "print 50,20 'Lit'",
                          "box 80,20 110,30 high", "print 80,20 'tle'"));
}

TEST(Seek, ToTheSentinelShowsTheLastLineAndPlayStartsNothing) {
  Rig rig;
  rig.options.showBall = false;
  rig.Load(Twinkle());
  rig.device.length = 40;
  // Value 8 is one past the last of the seven syllables. There is nothing to highlight, the
  // position set equals the device's length, and the index goes to 9 rather than -1, so play has
  // nothing to start.
  rig.bar.Click(8);
  EXPECT_THAT(rig.Ops(), ElementsAre("cls", "print 0,20 '     Little star'"));
  EXPECT_THAT(rig.Calls(), ElementsAre("From=40"));
  EXPECT_EQ(rig.state.syllableIndex, 9);
  EXPECT_EQ(rig.state.lineIndex, 2);
  rig.Clear();
  rig.device.PressPlay();
  EXPECT_THAT(rig.Calls(), IsEmpty());
  EXPECT_EQ(rig.device.UpdateInterval(), 0);
}

TEST(Seek, ToZeroShowsTheFirstPageAndTheFirstTickTakesSyllableOne) {
  Rig rig;
  rig.Load(Twinkle());
  rig.bar.Click(3);
  // A value that no seek would leave, so that the check below proves the ball was reset.
  rig.state.ball.x = 99;
  rig.Clear();
  rig.bar.Click(0);
  EXPECT_THAT(rig.Ops(), ElementsAre("cls", kPage1));
  EXPECT_THAT(rig.Calls(), ElementsAre("From=0"));
  EXPECT_EQ(rig.surface.CurrentX(), 50);
  EXPECT_EQ(rig.state.ball, (BallState{0, 5, 25, 25, 15}));
  EXPECT_EQ(rig.state.syllableIndex, -1);
  EXPECT_EQ(rig.state.lineIndex, 0);
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  EXPECT_EQ(rig.state.syllableIndex, 2);
  EXPECT_EQ(rig.state.lineIndex, 1);
}

TEST(Rewind, WithTheBarAtZeroResetsTheStateAndLeavesThePage) {
  Rig rig;
  rig.Load(Twinkle());
  rig.state.lineIndex = 1;
  rig.state.tempoIndex = 1;
  rig.state.ball = {77, 5, 60, 61, 3};
  // The bar is at 0 already and runs no change, so the rewind itself has to reset the state and
  // the position.
  rig.device.PressRewind();
  EXPECT_THAT(rig.Ops(), IsEmpty());
  EXPECT_THAT(rig.Calls(), ElementsAre("From=0"));
  EXPECT_EQ(rig.state.ball, (BallState{0, 5, 25, 25, 15}));
  EXPECT_EQ(rig.state.lineIndex, 0);
  EXPECT_EQ(rig.state.syllableIndex, -1);
}

TEST(Rewind, DuringPlaybackStopsAndSeeksToZero) {
  Rig rig;
  PlayToFour(rig, true);
  rig.device.PressRewind();
  // One From=0 belongs to the bar's seek, which also draws the page; the other is the rewind's
  // own, sent even when the bar does not move.
  EXPECT_THAT(rig.Calls(), ElementsAre("Command=Stop", "UpdateInterval=0",
                                       "From=0", "From=0"));
  EXPECT_THAT(rig.Ops(), ElementsAre("cls", kPage1));
  EXPECT_EQ(rig.bar.Value(), 0);
  EXPECT_EQ(rig.device.position, 0);
}

TEST(Play, AfterAResizeWrapsAnewEmptiesTheLabelAndDrawsThePage) {
  Rig rig;
  rig.options.showBall = false;
  rig.Load(Twinkle());
  rig.Resize(250, 200); // room for 15 characters
  EXPECT_TRUE(rig.state.relayoutPending);
  EXPECT_EQ(rig.label.caption, "Twinkle twinkle\rLittle star");
  rig.Resize(210, 200); // room for 11
  EXPECT_EQ(rig.label.caption, "Twinkle\rtwinkle\rLittle star");
  // The resize wraps the text for the label at once but leaves the display lines to the next play,
  // which relayoutPending asks for.
  ASSERT_EQ(rig.state.displayLines.Count(), 2); // still the old width's
  rig.Clear();
  rig.device.PressPlay();
  EXPECT_FALSE(rig.state.relayoutPending);
  EXPECT_EQ(rig.label.caption, "");
  EXPECT_EQ(rig.label.refreshes, 1);
  EXPECT_EQ(rig.state.displayLines.Count(), 3);
  EXPECT_THAT(
      rig.Ops(),
      ElementsAre("cls",
                  "print 0,20 '     Twinkle |     twinkle|     Little star'"));
  EXPECT_THAT(rig.Calls(), ElementsAre("From=0", "UpdateInterval=1"));
}

TEST(Resize, DuringPlaybackStopsAndStepsTheBarBack) {
  Rig rig;
  PlayToFour(rig, true);
  rig.state.ball.timeMark = 5;
  // The device is stopped before the bar moves, so the change to 3 is a plain seek to (3 - 1) * 4
  // = 8. A pause at the same point ends one syllable further back.
  rig.Resize(400, 200);
  // The bar goes from S to S - 1 = 3: a seek, the device already stopped.
  EXPECT_THAT(rig.Calls(),
              ElementsAre("Command=Stop", "UpdateInterval=0", "From=8"));
  EXPECT_EQ(rig.bar.Value(), 3);
  EXPECT_EQ(rig.state.ball.timeMark, 0);
  EXPECT_TRUE(rig.state.relayoutPending);
  EXPECT_EQ(rig.label.caption, "Twinkle twinkle\rLittle star");
}

TEST(Resize, BetweenAStartAndTheFirstTickHoldsTheBarAtZero) {
  Rig rig;
  rig.options.showBall = false;
  rig.Load(Twinkle());
  rig.device.PressPlay();
  // No tick has set the index yet, so it is -1 and the step back would go below the bar's range.
  rig.Resize(400, 200);
  EXPECT_EQ(rig.bar.Value(), 0);
  EXPECT_EQ(rig.device.Mode(), SequencerMode::Stopped);
}

TEST(Resize, WhileStoppedChangesNothingButTheLabel) {
  Rig rig;
  rig.Load(Twinkle());
  rig.Resize(400, 200);
  EXPECT_THAT(rig.Calls(), IsEmpty());
  EXPECT_THAT(rig.Ops(), IsEmpty());
  // The state's page text now holds the label's wording, with \r between the lines and no indent.
  EXPECT_EQ(rig.state.pageText, "Twinkle twinkle\rLittle star");
}

TEST(PositionBar, ClampsAndRunsChangeOnlyOnADifferentValue) {
  struct Case {
    int set;
    int value;
    int changes;
  };
  // The cases share one bar, so each starts from the value the one before left: 3 counts as a
  // change once, and 99 is held to 8, after which 8 changes nothing.
  const Case cases[] = {{-2, 0, 0}, {-1, 0, 0}, {3, 3, 1}, {3, 3, 0},
                        {99, 8, 1}, {8, 8, 0},  {0, 0, 1}};
  FakePositionBar bar;
  bar.SetMax(8);
  int before = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.set);
    bar.SetValue(c.set);
    EXPECT_EQ(bar.Value(), c.value);
    EXPECT_EQ(bar.changes - before, c.changes);
    before = bar.changes;
  }
}

TEST(PositionBar, ChangeRunsInsideTheSetterAlsoFromInsideChange) {
  struct StepBack final : PositionBarListener {
    FakePositionBar *bar = nullptr;
    std::vector<int> seen;
    void Scroll() override {}
    void Change() override {
      // Values are noted on entry and, negated, on exit. Setting 4 enters with 4, 3 and 2; the
      // innermost run then returns first, and each outer run finds the bar already at 2.
      seen.push_back(bar->Value());
      if (bar->Value() > 2) {
        bar->SetValue(bar->Value() - 1);
      }
      seen.push_back(-bar->Value());
    }
  } listener;
  FakePositionBar bar;
  listener.bar = &bar;
  bar.SetMax(8);
  bar.SetListener(&listener);
  bar.SetValue(4);
  EXPECT_THAT(listener.seen, ElementsAre(4, 3, 2, -2, -2, -2));
}

TEST(PlayerCore, RegistersWithTheDeviceAndTheBarForItsLifetime) {
  PlayerState state;
  RecordingSurface surface(400, 200);
  RecordingLabel label;
  FakeSequencer device;
  FakeClock clock;
  FakePositionBar bar;
  {
    PlayerCore core(state, surface, label, device, clock, bar);
    EXPECT_EQ(device.listener, &core);
    EXPECT_EQ(bar.Listener(), &core);
  }
  EXPECT_EQ(device.listener, nullptr);
  EXPECT_EQ(bar.Listener(), nullptr);
}

} // namespace
} // namespace cantalo::testing
