#include "playerrig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace cantalo::testing {
namespace {

// Playing "Twinkle", syllables 1 to 3 highlighted and the bar on S = 4, with
// "keep playing" as given.
void PlayToFour(Rig &rig, bool keepPlaying) {
  rig.options.showBall = false;
  rig.Load(Twinkle());
  rig.state.player.keepPlaying = keepPlaying;
  rig.device.length = 40;
  rig.device.PressPlay();
  for (int k = 0; k < 3; ++k) {
    rig.Tick(1000 + 500 * k, 4 * k);
  }
  rig.Tick(2600, 9);
  ASSERT_EQ(rig.bar.Value(), 4);
  rig.Clear();
}

// Over the transport's cases during playback: with "keep playing" off every
// one ends stopped, as the design has it; on, a click or a drag on the bar
// goes through the same seek (the same page and From) and then plays on,
// while a pause or a rewind still stops.
TEST(KeepPlaying, OnPlaysOnAfterTheBarsSeeksAndOffStopsAsBefore) {
  struct Case {
    const char *name;
    std::function<void(Rig &)> act;
    int bar;           // where the bar stands after the seek
    bool playsOnWhenOn;
  };
  const Case cases[] = {
      {"down arrow on S", [](Rig &r) { r.bar.Click(5); }, 4, true},
      {"up arrow", [](Rig &r) { r.bar.Click(3); }, 2, true},
      {"thumb dragged", [](Rig &r) { r.bar.Drag(6); }, 6, true},
      {"pause", [](Rig &r) { r.device.PressPause(); }, 2, false},
      {"rewind", [](Rig &r) { r.device.PressRewind(); }, 0, false},
  };
  for (const Case &c : cases) {
    std::vector<std::string> firstOps;
    for (const bool keepPlaying : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (keepPlaying ? ", on" : ", off"));
      Rig rig;
      PlayToFour(rig, keepPlaying);
      c.act(rig);
      EXPECT_EQ(rig.bar.Value(), c.bar);
      const bool playing = keepPlaying && c.playsOnWhenOn;
      EXPECT_EQ(rig.device.Mode() == SequencerMode::Playing, playing);
      EXPECT_EQ(rig.device.UpdateInterval(), playing ? 1 : 0);
      // The seek drew the same either way.
      if (!keepPlaying) {
        firstOps = rig.Ops();
      } else {
        EXPECT_EQ(rig.Ops(), firstOps);
      }
      if (playing) {
        // The ticks carry on from the syllable after the one sought.
        rig.Tick(5000, 40);
        EXPECT_EQ(rig.state.syllableIndex, c.bar + 2);
      }
    }
  }
}

// Play at the end of the song: off, nothing starts (the bar stands on the
// trailing sentinel); on, the song starts again from the top.
TEST(KeepPlaying, PlayAtTheEndStartsTheSongAgainOnlyWhenOn) {
  for (const bool keepPlaying : {false, true}) {
    SCOPED_TRACE(keepPlaying);
    Rig rig;
    rig.options.showBall = false;
    rig.Load(Twinkle());
    rig.state.player.keepPlaying = keepPlaying;
    rig.device.length = 40;
    rig.bar.Drag(rig.state.syllables.Upper());
    rig.Clear();
    rig.device.PressPlay();
    if (!keepPlaying) {
      EXPECT_EQ(rig.device.UpdateInterval(), 0);
      EXPECT_EQ(rig.bar.Value(), rig.state.syllables.Upper());
      continue;
    }
    EXPECT_EQ(rig.device.UpdateInterval(), 1);
    EXPECT_EQ(rig.bar.Value(), 0);
    EXPECT_THAT(rig.Calls(), ::testing::Contains("From=0"));
    rig.Tick(1000, 0);
    EXPECT_EQ(rig.state.syllableIndex, 2); // syllable 1 lit again
  }
}

// A resize during playback stops the song and steps the bar back, as the
// design has it; once the window's size rests, the song plays on from
// there, the lines wrapped for the new size before the first tick. With no
// resize stopping it, nothing starts.
TEST(KeepPlaying, AfterAResizeTheSongPlaysOnFromWhereTheResizeLeftTheBar) {
  Rig rig;
  PlayToFour(rig, false);
  EXPECT_FALSE(rig.core->ResumeAfterResize());
  rig.Resize(300, 200);
  EXPECT_NE(rig.device.Mode(), SequencerMode::Playing);
  EXPECT_EQ(rig.bar.Value(), 3);
  EXPECT_TRUE(rig.state.relayoutPending);
  EXPECT_TRUE(rig.core->ResumeAfterResize());
  EXPECT_EQ(rig.device.Mode(), SequencerMode::Playing);
  EXPECT_EQ(rig.device.UpdateInterval(), 1);
  EXPECT_FALSE(rig.state.relayoutPending);
  EXPECT_FALSE(rig.core->ResumeAfterResize()); // once
  // A rewind after the resize and before it rests: nothing plays on.
  rig.Resize(400, 200);
  rig.device.PressRewind();
  EXPECT_FALSE(rig.core->ResumeAfterResize());
  EXPECT_NE(rig.device.Mode(), SequencerMode::Playing);
}

} // namespace
} // namespace cantalo::testing
