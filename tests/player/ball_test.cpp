#include "playerrig.h"

#include "player/ball.h"
#include "player/songsound.h"
#include "testkit/fakesongadjustments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace cantalo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// "Twin" at tick 0 highlighted at 1000 ms (the ball's anchor is then 70, the
// pair "Twinkle " 80 wide), "kle " at tick `next`. The ball rests at y 14,
// reaches 5 at the top of its hop.
struct BallCase {
  const char *name;
  std::int32_t next;              // tick of the next syllable
  std::vector<TempoEntry> tempos; // of the song
  std::int32_t elapsed;           // ms after the highlight
  std::int32_t position;          // the device's
  std::int16_t x;
  std::int16_t y;
};

TEST(MoveBall, FollowsTheGapFromTheTempoMapAndTheClock) {
  const std::vector<TempoEntry> one = {{500000, 0}};
  const std::vector<TempoEntry> two = {{500000, 0}, {250000, 960}};
  const BallCase cases[] = {
      // 500 ms: one arc, at its highest half way.
      {"half a beat", 480, one, 250, 2, 90, 5},
      {"start of the arc", 480, one, 0, 0, 70, 14},
      // 1.9 beats, 950 ms: still one arc.
      {"1.9 beats, a fifth", 912, one, 190, 1, 78, 9},
      {"1.9 beats, half", 912, one, 475, 3, 90, 5},
      {"1.9 beats, the end", 912, one, 950, 6, 110, 14},
      // 2.5 beats: a bounce in place over the first beat, then the arc
      // over the final 1.5 beats (500 to 1250 ms).
      {"2.5 beats, bounce", 1200, one, 250, 2, 70, 5},
      {"2.5 beats, arc starts", 1200, one, 500, 4, 70, 14},
      {"2.5 beats, arc half", 1200, one, 875, 7, 90, 5},
      {"2.5 beats, arc ends", 1200, one, 1250, 9, 110, 14},
      // 3 beats: two bounces, then the arc over the last beat.
      {"3 beats, first bounce", 1440, one, 250, 2, 70, 5},
      {"3 beats, second bounce", 1440, one, 750, 6, 70, 5},
      {"3 beats, arc half", 1440, one, 1250, 10, 90, 5},
      // 500000 us to tick 960, then 250000: d = 1250 ms, L = 3 beats, the
      // final stretch 250 ms. Before position 8 the bounces take 500 ms
      // beats; after it 250 ms beats counted from 1000 ms.
      {"two tempos, first bounce", 1440, two, 250, 2, 70, 5},
      {"two tempos, before entry 2", 1440, two, 875, 7, 70, 8},
      {"two tempos, past entry 2", 1440, two, 875, 8, 70, 5},
      {"two tempos, the arc", 1440, two, 1100, 8, 86, 5},
  };
  for (const BallCase &c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    SongSpec plan;
    plan.tempos = c.tempos;
    plan.syllables = {{"Twin", ParagraphStart, 0}, {"kle ", Joined, c.next}};
    rig.Load(plan);
    rig.device.PressPlay();
    rig.Tick(1000, 0);
    rig.Clear();
    rig.Tick(1000 + c.elapsed, c.position);
    EXPECT_EQ(rig.state.ball.x, c.x);
    EXPECT_EQ(rig.state.ball.y, c.y);
    EXPECT_EQ(rig.surface.CurrentX(), 90); // left as the highlight set it
  }
}

// The tempo control's factor divides every duration of the gap: the gap of
// one beat, 500 ms at the song's tempo, is 250 ms at 200 % and 1000 ms at
// 50 %; 2.5 beats at 200 % bounce once in 250 ms, then arc over 375 ms.
TEST(MoveBall, TheTempoFactorScalesTheGapsDurations) {
  struct Case {
    const char *name;
    double factor;
    std::int32_t next;
    std::int32_t elapsed;
    std::int32_t position;
    std::int16_t x;
    std::int16_t y;
  };
  const Case cases[] = {
      {"100 %, half way", 1.0, 480, 250, 2, 90, 5},
      {"100 %, the end", 1.0, 480, 500, 4, 110, 14},
      {"200 %, half way", 2.0, 480, 125, 2, 90, 5},
      {"200 %, the end", 2.0, 480, 250, 4, 110, 14},
      {"200 %, past the end", 2.0, 480, 400, 4, 110, 14},
      {"50 %, a quarter", 0.5, 480, 250, 1, 80, 8},
      {"50 %, half way", 0.5, 480, 500, 2, 90, 5},
      {"50 %, the end", 0.5, 480, 1000, 4, 110, 14},
      {"2.5 beats at 200 %, bounce", 2.0, 1200, 125, 2, 70, 5},
      {"2.5 beats at 200 %, arc starts", 2.0, 1200, 250, 4, 70, 14},
      {"2.5 beats at 200 %, arc half", 2.0, 1200, 438, 7, 90, 5},
      {"2.5 beats at 200 %, arc ends", 2.0, 1200, 625, 10, 110, 14},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    SongSpec plan;
    plan.syllables = {{"Twin", ParagraphStart, 0}, {"kle ", Joined, c.next}};
    rig.Load(plan);
    rig.state.tempoFactor = c.factor;
    rig.device.PressPlay();
    rig.Tick(1000, 0);
    rig.Tick(1000 + c.elapsed, c.position);
    EXPECT_EQ(rig.state.ball.x, c.x);
    EXPECT_EQ(rig.state.ball.y, c.y);
  }
}

TEST(MoveBall, ADevicePastTheNextSyllableLeavesTheBallAsDrawn) {
  Rig rig;
  SongSpec plan;
  plan.syllables = {{"Twin", ParagraphStart, 0},
                    {"kle ", Joined, 480},
                    {"twin", Joined, 960}};
  rig.Load(plan);
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  rig.Clear();
  // Position 9 is past syllable 3 (8): 2 is highlighted, the ball stays.
  rig.Tick(1600, 9);
  EXPECT_THAT(rig.Ops(),
              ElementsAre("box 50,20 90,30 back", "print 50,20 'Twin'",
                          "box 90,20 130,30 high", "print 90,20 'kle '"));
  EXPECT_EQ(rig.state.ball.x, 70);
}

TEST(MoveBall, ResumingInTheMiddleOfAGapCountsFromTheResumption) {
  Rig rig;
  SongSpec plan;
  plan.syllables = {{"Twin", ParagraphStart, 0}, {"kle ", Joined, 480}};
  rig.Load(plan);
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  // Pause just after the highlight: the bar already stands on 1, no seek.
  rig.device.PressPause();
  EXPECT_EQ(rig.state.ball.timeMark, 0);
  EXPECT_EQ(rig.state.syllableIndex, 2);
  rig.device.PressPlay();
  rig.Tick(9000, 2);
  EXPECT_EQ(rig.state.ball.timeMark, 9000);
  EXPECT_EQ(rig.state.ball.x, 70);
  EXPECT_EQ(rig.state.ball.y, 14);
  rig.Tick(9250, 2);
  EXPECT_EQ(rig.state.ball.x, 90);
  EXPECT_EQ(rig.state.ball.y, 5);
}

// A gap of exactly two beats over forty tempo entries of the same tempo:
// summed in single precision the quarters came to 1.9999992 and the gap was
// taken for a one-arc gap; kept in double it is two beats, a bounce in place
// over the first beat and the arc over the second.
TEST(MoveBall, AGapOfTwoBeatsOverManyTempoEntriesIsTwoBeats) {
  Rig rig;
  SongSpec plan;
  plan.tempos.clear();
  for (std::int32_t tick = 0; tick < 960; tick += 24) {
    plan.tempos.push_back({500000, tick});
  }
  plan.syllables = {{"Twin", ParagraphStart, 0}, {"kle ", Joined, 960}};
  rig.Load(plan);
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  rig.Tick(1250, 2);
  EXPECT_EQ(rig.state.ball.x, 70); // in place, at the top of its bounce
  EXPECT_EQ(rig.state.ball.y, 5);
  rig.Tick(1750, 6);
  EXPECT_EQ(rig.state.ball.x, 90); // half way along the final arc
  EXPECT_EQ(rig.state.ball.y, 5);
}

// The tempo changed in the middle of a gap: the hop starts again from the
// change, as after a resumption, instead of jumping to where the new
// durations would put it.
TEST(MoveBall, ATempoChangeInAGapStartsTheHopAgain) {
  Rig rig;
  SongSpec plan;
  plan.syllables = {{"Twin", ParagraphStart, 0}, {"kle ", Joined, 960}};
  rig.Load(plan);
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  rig.Tick(1250, 2);
  EXPECT_EQ(rig.state.ball.timeMark, 1000);
  FakeSongAdjustments adjustments;
  SetPlayerTempo(rig.state, adjustments, 200);
  EXPECT_EQ(rig.state.ball.timeMark, 0);
  rig.Tick(1300, 2);
  EXPECT_EQ(rig.state.ball.timeMark, 1300);
  EXPECT_EQ(rig.state.ball.x, 70);
  EXPECT_EQ(rig.state.ball.y, 14);
  // The same factor again changes nothing.
  SetPlayerTempo(rig.state, adjustments, 200);
  EXPECT_EQ(rig.state.ball.timeMark, 1300);
}

TEST(MoveBall, BouncesJustAboveAPageAtTheBottom) {
  Rig rig;
  rig.options.numLines = 3;
  rig.options.vertJust = kJustBottom;
  SongSpec plan;
  plan.syllables = {{"Twin", ParagraphStart, 0}, {"kle ", Joined, 480}};
  rig.Load(plan);
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  // 200 less three lines of 10: the page stands at 170.
  EXPECT_EQ(rig.Ops()[1], "print 0,170 '     Twinkle'");
  EXPECT_EQ(rig.state.ball.y, 164);
  rig.Tick(1250, 2);
  EXPECT_EQ(rig.state.ball.y, 155); // its top at 170 - 20
}

TEST(MoveBall, AGapOfNoTimeOrATempoOfNoTimeRestsOverTheNextSyllable) {
  struct Case {
    const char *name;
    std::int16_t division;
    std::vector<TempoEntry> tempos;
    std::int32_t next;
    std::int16_t x; // 70 + h * 40
  };
  const Case cases[] = {
      {"same tick", 480, {{500000, 0}}, 0, 110},
      // One tick of 500 ms / 30000: d rounds to 0.
      {"under half a millisecond", 30000, {{500000, 0}}, 1, 110},
      {"0 us a quarter", 480, {{0, 0}}, 480, 110},
      // Three beats of no time: the final stretch has none either.
      {"0 us a quarter, long gap", 480, {{0, 0}}, 1440, 110},
      // Bouncing with beats of no time, before the final stretch.
      {"0 us bounces", 480, {{0, 0}, {500000, 480}}, 1440, 70},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    SongSpec plan;
    plan.division = c.division;
    plan.tempos = c.tempos;
    plan.syllables = {{"Twin", ParagraphStart, 0}, {"kle ", Joined, c.next}};
    rig.Load(plan);
    rig.device.PressPlay();
    rig.Tick(1000, 0);
    const auto &ball = rig.surface.ops.back();
    ASSERT_EQ(ball.kind, RecordingSurface::OpKind::Circle);
    EXPECT_EQ(ball.colour, kBallColour);
    // h = 1: at rest, at the end of its hop.
    EXPECT_EQ(rig.state.ball.y, 14);
    EXPECT_EQ(rig.state.ball.x, c.x);
  }
}

TEST(MoveBall, AfterTheEndItReturnsAtOnce) {
  Rig rig;
  rig.Load({.syllables = {{"Twin", ParagraphStart, 0}}});
  rig.state.syllableIndex = 3; // N + 2
  PlayerParts parts{rig.state,  rig.surface, rig.label,
                    rig.device, rig.clock,   rig.bar};
  MoveBall(parts);
  EXPECT_THAT(rig.Ops(), IsEmpty());
}

// One syllable loaded over a background picture 96 pixels wide and 25.5
// high.
void LoadOverThePicture(Rig &rig) {
  rig.options.useBitmap = true;
  rig.options.bitmapFile = "bg.bmp";
  rig.surface.pictures["bg.bmp"] = {
      std::make_shared<FakePicture>(2540, 674.6875), 0};
  rig.Load({.syllables = {{"Twin", ParagraphStart, 0}}});
}

TEST(EraseBall, PatchesThePictureUnderTheBallsSquareUpToItsEdge) {
  struct Case {
    std::int16_t x;
    std::vector<std::string> ops;
  };
  // A picture 96 pixels wide and 25.5 high; the ball's radius 5 at y 14.
  const Case cases[] = {
      {70, {"circle 70,14 r5 back", "picture 65,9 11x11 from 65,9 11x11"}},
      {93, {"circle 93,14 r5 back", "picture 88,9 9x11 from 88,9 9x11"}},
      {100, {"circle 100,14 r5 back", "picture 95,9 2x11 from 95,9 2x11"}},
      {101, {"circle 101,14 r5 back"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x);
    Rig rig;
    LoadOverThePicture(rig);
    BallState ball{0, 5, 0, c.x, 14};
    EraseBall(ball, rig.state.options, rig.state.bitmapSlots,
              rig.state.bitmapIndex, rig.surface);
    EXPECT_EQ(rig.Ops(), c.ops);
  }
  // Low enough to reach past the picture's height: 25.5 - 19 + 1 = 7.5.
  Rig rig;
  LoadOverThePicture(rig);
  EraseBall(BallState{0, 5, 0, 70, 24}, rig.state.options,
            rig.state.bitmapSlots, rig.state.bitmapIndex, rig.surface);
  EXPECT_THAT(rig.Ops(), ElementsAre("circle 70,24 r5 back",
                                     "picture 65,19 11x8 from 65,19 11x8"));
}

} // namespace
} // namespace cantalo::testing
