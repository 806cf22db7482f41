#include "playerrig.h"

#include "player/countin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace cantalo::testing {
namespace {

// "Twinkle" then, ten beats later, "Little": a page whose first syllable
// comes after a long gap. 500000 µs a quarter until tick 3840, then 250000.
SongSpec LongGap() {
  SongSpec plan;
  plan.tempos = {{500000, 0}, {250000, 3840}};
  plan.syllables = {{"Twin", ParagraphStart, 0},
                    {"kle", Joined, 480},
                    {"Lit", LineStart, 480 + 10 * 480},
                    {"tle", Joined, 5760}};
  return plan;
}

// The song's time of `tick` in ms at the song's own tempo, from its map.
double SongMs(std::int32_t tick) {
  return tick <= 3840 ? tick / 480.0 * 500 : 4000 + (tick - 3840) / 480.0 * 250;
}

// Before the page's first syllable after the long gap, the last four beats
// are counted down (4, 3, 2, 1 dots), each shown from the beat's start by
// the song's tempo map: at 150 % every count comes at two thirds of the
// time, the tempo change inside the count included.
TEST(CountIn, CountsTheLastBeatsByTheTempoMapAt100And150Percent) {
  for (const double factor : {1.0, 1.5}) {
    SCOPED_TRACE(factor);
    Rig rig;
    rig.options.showBall = false;
    rig.Load(LongGap());
    rig.state.player.countIn = CountInChoice::On;
    rig.state.tempoFactor = factor;
    rig.device.length = 1000;
    rig.device.PressPlay();
    std::map<int, std::int32_t> firstShown;
    for (std::int32_t ms = 0; ms <= 5600; ++ms) {
      // The device's position at `ms`: the song's tick there, in sixteenths.
      std::int32_t tick = 0;
      while (SongMs(tick + 1) / factor <= ms) {
        ++tick;
      }
      rig.Tick(1000 + ms, tick * 4 / 480);
      if (rig.state.syllableIndex == 3 &&
          !firstShown.count(rig.state.countIn.beatsShown)) {
        firstShown[rig.state.countIn.beatsShown] = ms;
      }
    }
    // The beats begin at ticks 3360, 3840, 4320 and 4800.
    const std::pair<int, std::int32_t> beats[] = {
        {4, 3360}, {3, 3840}, {2, 4320}, {1, 4800}};
    for (const auto &[left, tick] : beats) {
      ASSERT_TRUE(firstShown.count(left)) << left;
      EXPECT_NEAR(firstShown[left], SongMs(tick) / factor, 1.0) << left;
    }
    EXPECT_GT(rig.state.syllableIndex, 3); // "Lit" came, the count went
    EXPECT_EQ(rig.state.countIn.beatsShown, 0);
  }
}

// The dots stand where the ball starts over the page, in the highlight
// colour; a beat less erases the last one. A long instrumental gap draws
// its progress line above the page as it goes.
TEST(CountIn, DrawsADotABeatWhereTheBallStartsAndAProgressLine) {
  Rig rig;
  rig.options.showBall = false;
  rig.Load(LongGap());
  rig.state.player.countIn = CountInChoice::On;
  rig.device.length = 1000;
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  rig.Tick(1500, 4);
  rig.Clear();
  rig.Tick(2000, 8); // a fifth of the gap
  EXPECT_THAT(rig.Ops(), ::testing::ElementsAre("box 50,1 80,2 high"));
  rig.Clear();
  rig.Tick(5000, 28); // four beats left
  std::vector<std::string> ops = rig.Ops();
  ASSERT_GE(ops.size(), 4u);
  EXPECT_EQ(ops[0], "circle 25,14 r5 high");
  EXPECT_EQ(ops[3], "circle 70,14 r5 high");
  rig.Clear();
  rig.Tick(5500, 32); // three: the fourth dot erased
  ops = rig.Ops();
  EXPECT_EQ(ops.front(), "circle 25,14 r5 back");
  EXPECT_THAT(ops, ::testing::Contains("circle 55,14 r5 high"));
  EXPECT_THAT(ops, ::testing::Not(::testing::Contains("circle 70,14 r5 high")));
}

// Off by default without the singers' screen: nothing is drawn in the gap
// but what the design draws; on by default with it.
TEST(CountIn, RunsByDefaultOnlyWithTheSingersScreen) {
  for (const bool singers : {false, true}) {
    Rig rig;
    rig.options.showBall = false;
    rig.Load(LongGap());
    rig.state.singersScreenOpen = singers;
    rig.device.length = 1000;
    rig.device.PressPlay();
    rig.Tick(1000, 0);
    rig.Tick(1500, 4);
    rig.Clear();
    rig.Tick(5000, 28);
    EXPECT_EQ(rig.Ops().empty(), !singers) << singers;
  }
  // A short gap (two beats) has no count-in.
  Rig rig;
  rig.Load(Twinkle());
  EXPECT_EQ(CountInBeatsLeft(rig.state, 5, 1900), 0);
}

// A song whose second line, `next`, comes ten beats after the first.
SongSpec GapBefore(const std::string &next) {
  SongSpec plan;
  plan.syllables = {{"Twin", ParagraphStart, 0},
                    {"kle", Joined, 480},
                    {next, LineStart, 480 + 10 * 480},
                    {"end", LineStart, 5760}};
  return plan;
}

// Through a long gap the first words of the line after it stand under the
// progress line, in the highlight colour: as many whole words as fill half
// the room (150 pixels here), at least one, and "..." when the line goes on.
TEST(CountIn, ShowsTheFirstWordsOfTheNextLineThroughALongGap) {
  struct Case {
    std::string next;
    std::string words;
  };
  const Case cases[] = {
      {"Little", "Little"},
      {"Up above the world so high", "Up above the..."},
      {"Twinkle twinkle little", "Twinkle twinkle..."},
      {"Supercalifragilisticexpialidocious",
       "Supercalifragilisticexpialidocious"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.next);
    Rig rig;
    rig.options.showBall = false;
    rig.Load(GapBefore(c.next));
    rig.state.player.countIn = CountInChoice::On;
    rig.device.length = 1000;
    rig.device.PressPlay();
    rig.Tick(1000, 0);
    rig.Clear();
    rig.Tick(1500, 4); // "kle": the gap begins
    // The progress line's row is 1 and 2; the words start under it.
    EXPECT_THAT(rig.Ops(),
                ::testing::Contains("print 50,4 '" + c.words + "' lit"));
    rig.Clear();
    rig.Tick(2000, 8);
    EXPECT_THAT(rig.Ops(), ::testing::ElementsAre("box 50,1 80,2 high"))
        << "drawn once";
  }
}

// Before the first line, which already heads the page, and without the
// count-in, no words are shown.
TEST(CountIn, ShowsNoWordsBeforeTheFirstLineOrWhenOff) {
  for (const bool on : {true, false}) {
    Rig rig;
    rig.options.showBall = false;
    SongSpec plan = GapBefore("Little");
    plan.syllables[0].tick = 10 * 480; // a long intro as well
    plan.syllables[1].tick = 10 * 480 + 240;
    plan.syllables[2].tick = 20 * 480;
    plan.syllables[3].tick = 21 * 480;
    rig.Load(plan);
    rig.state.player.countIn = on ? CountInChoice::On : CountInChoice::Off;
    rig.device.length = 1000;
    rig.device.PressPlay();
    for (int position = 0; position < 40; ++position) {
      rig.Tick(1000 + position * 100, position);
    }
    for (const std::string &op : rig.Ops()) {
      EXPECT_THAT(op, ::testing::Not(::testing::HasSubstr("Little' lit")));
    }
    rig.Clear();
    rig.Tick(5200, 44); // "kle" and the long gap after it
    rig.Tick(5300, 45);
    EXPECT_EQ(::testing::Matches(
                  ::testing::Contains("print 50,4 'Little' lit"))(rig.Ops()),
              on);
  }
}

// The ball bouncing over the words takes some of them with its erase: that
// slice of the words is drawn again, clipped to the ball's square, and the
// ball over it.
TEST(CountIn, TheBallPassingOverTheWordsLeavesThemWhole) {
  Rig rig;
  rig.Load(GapBefore("Little"));
  rig.state.player.countIn = CountInChoice::On;
  rig.device.length = 1000;
  rig.device.PressPlay();
  rig.Tick(1000, 0);
  rig.Tick(1500, 4);
  bool mended = false;
  for (std::int32_t ms = 1600; ms < 3000 && !mended; ms += 50) {
    rig.Clear();
    rig.Tick(ms, 4 + (ms - 1500) / 125);
    const std::vector<std::string> ops = rig.Ops();
    const auto print =
        std::find_if(ops.begin(), ops.end(), [](const std::string &op) {
          return op.rfind("print 50,4 'Little' lit from ", 0) == 0;
        });
    if (print == ops.end()) {
      continue;
    }
    mended = true;
    // The slice's ground first, the ball last.
    EXPECT_TRUE(std::any_of(ops.begin(), print, [](const std::string &op) {
      return op.rfind("box ", 0) == 0 && op.find(",3 ") != std::string::npos &&
             op.find(" back") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(print, ops.end(), [](const std::string &op) {
      return op.rfind("circle ", 0) == 0 &&
             op.find(" ball") != std::string::npos;
    }));
  }
  EXPECT_TRUE(mended);
}

} // namespace
} // namespace cantalo::testing
