// The pitch line's layout: the melody's bars over the span around the tick
// heard, the sung points folded into the octave of the note they answer.
#include "player/pitchline.h"

#include <gtest/gtest.h>

namespace cantalo {
namespace {

// A band 600 × 170 pixels over 600 ticks (100 behind, 500 ahead): a pixel
// a tick; the melody spans 60 to 64, so the band shows 12 + 2 × 2 + 1 = 17
// semitones, 10 pixels each, from 53.5 up.
struct PitchLineLayout : ::testing::Test {
  std::vector<MelodyNote> melody = {
      {0, 100, 60}, {100, 200, 62}, {200, 300, 64}, {900, 1000, 60}};
  PitchLineSpan span{100, 500};

  PitchLinePicture At(double heard, const std::deque<SungPoint> &trace = {},
                      int key = 0) const {
    return LayOutPitchLine(melody, trace, heard, key, span, 600, 170);
  }
};

TEST_F(PitchLineLayout, BarsStandAtTheirTimesAndPitchesAroundTheTickHeard) {
  const PitchLinePicture picture = At(150);
  EXPECT_DOUBLE_EQ(picture.nowX, 100);
  // The first note ended 50 ticks ago, half of it still shown; the last
  // starts after the span.
  ASSERT_EQ(picture.bars.size(), 3u);
  struct Case {
    double left, right, top;
    bool sounding;
  };
  const Case cases[] = {
      {0, 50, 170 - (60 + 0.5 - 53.5) * 10, false},
      {50, 150, 170 - (62 + 0.5 - 53.5) * 10, true},
      {150, 250, 170 - (64 + 0.5 - 53.5) * 10, false},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(picture.bars[i].left, cases[i].left);
    EXPECT_DOUBLE_EQ(picture.bars[i].right, cases[i].right);
    EXPECT_DOUBLE_EQ(picture.bars[i].top, cases[i].top);
    EXPECT_DOUBLE_EQ(picture.bars[i].height, 10);
    EXPECT_EQ(picture.bars[i].sounding, cases[i].sounding);
  }
}

TEST_F(PitchLineLayout, TheKeySettingMovesTheBarsAndTheBand) {
  const PitchLinePicture plain = At(150);
  const PitchLinePicture moved = At(150, {}, 3);
  ASSERT_EQ(moved.bars.size(), plain.bars.size());
  // The band moves with the notes: they keep their places in it.
  EXPECT_DOUBLE_EQ(moved.bars[1].top, plain.bars[1].top);
}

TEST_F(PitchLineLayout, SungPointsAreFoldedIntoTheOctaveOfTheirNote) {
  const std::deque<SungPoint> trace = {
      {20, 60.0, true},       // before the span: not drawn
      {60, 60 - 24.0, true},  // two octaves down on the first note
      {120, 62 + 12.3, true}, // an octave up on the second
      {140, 62 - 7.0, false}, // a fifth below: nearer as a fourth above
      {160, 90.0, false},     // after the tick heard: not yet drawn
  };
  const PitchLinePicture picture = At(150, trace);
  ASSERT_EQ(picture.trace.size(), 3u);
  const auto yOf = [](double pitch) { return 170 - (pitch - 53.5) * 10; };
  EXPECT_DOUBLE_EQ(picture.trace[0].x, 10);
  EXPECT_DOUBLE_EQ(picture.trace[0].y, yOf(60));
  EXPECT_TRUE(picture.trace[0].hit);
  EXPECT_DOUBLE_EQ(picture.trace[1].x, 70);
  EXPECT_NEAR(picture.trace[1].y, yOf(62.3), 1e-9);
  EXPECT_NEAR(picture.trace[2].y, yOf(67), 1e-9);
  EXPECT_FALSE(picture.trace[2].hit);
}

TEST_F(PitchLineLayout, NothingIsDrawnWithoutAMelodyOrRoom) {
  EXPECT_TRUE(LayOutPitchLine({}, {{10, 60, true}}, 10, 0, span, 600, 170)
                  .bars.empty());
  EXPECT_TRUE(LayOutPitchLine(melody, {}, 10, 0, span, 0, 170).bars.empty());
  // Far out of the band's range: drawn inside it.
  const PitchLinePicture picture = LayOutPitchLine(
      {{0, 1000, 60}}, {{10, 60.5 + 1000, false}}, 20, 0, span, 600, 170);
  ASSERT_EQ(picture.trace.size(), 1u);
  EXPECT_GE(picture.trace[0].y, 0);
  EXPECT_LE(picture.trace[0].y, 170);
}

} // namespace
} // namespace cantalo
