/*
 * Loads a short two-line song through the rig and checks what loading leaves behind: the wrapped
 * lines, the bar's range, the starting indexes, the ball's resting place and the outcome for a
 * background picture. Options, character widths and stored pictures are set on the rig before
 * Load, since the results are worked out from them there.
 */
#include "playerrig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace cantalo::testing {
namespace {

// The two Joined syllables continue the line before them, so four syllables make two lines,
// "Twinkle" and "Little".
SongSpec TwoLines() {
  SongSpec plan;
  plan.syllables = {{"Twin", ParagraphStart, 0},
                    {"kle", Joined, 480},
                    {"Lit", LineStart, 960},
                    {"tle", Joined, 1440}};
  return plan;
}

TEST(Load, PreparesTheLinesTheBarAndTheStartingValues) {
  Rig rig;
  rig.Load(TwoLines());
  EXPECT_EQ(rig.state.sourceLines.Count(), 2);
  EXPECT_EQ(rig.state.displayLines.Count(), 2);
  EXPECT_FALSE(rig.state.relayoutPending);
  EXPECT_EQ(rig.bar.Min(), 0);
  // Syllables 1 to 4 plus the trailing sentinel at 5; 0 is the top of the song.
  EXPECT_EQ(rig.bar.Max(), 5);
  EXPECT_EQ(rig.bar.Value(), 0);
  EXPECT_EQ(rig.bar.changes, 0);
  EXPECT_EQ(rig.state.syllableIndex, -1);
  EXPECT_EQ(rig.state.lineIndex, 0);
  EXPECT_EQ(rig.state.tempoIndex, 1);
  // Radius half an "A", anchor half the indent, resting on the top margin.
  EXPECT_EQ(rig.state.ball, (BallState{0, 5, 25, 25, 15}));
}

TEST(Load, TheBallsMeasuresRoundHalvesToEven) {
  Rig rig(400, 200, 4, 13);
  // Only "A" gets the odd width, so the radius falls on a half while spaces stay 4 wide. Rounding
  // halves up would give 5 and 21 instead of 4 and 22.
  rig.surface.SetCharWidth('A', 9);
  rig.Load(TwoLines());
  // 4.5 gives 4; the five-space indent is 20 wide; 26 - 4 = 22.
  EXPECT_EQ(rig.state.ball, (BallState{0, 4, 10, 10, 22}));
}

TEST(Load, TheBackgroundPicture) {
  struct Case {
    const char *name;
    bool useBitmap;
    int error; // what loading bg.bmp gives; -1: a picture
    BackgroundLoad result;
    // Whether both the switch and the file name outlive the load; a missing file or path clears
    // them, an unreadable picture does not.
    bool keepsOption;
  };
  const Case cases[] = {
      {"off", false, -1, BackgroundLoad::None, true},
      {"loaded", true, -1, BackgroundLoad::Loaded, true},
      {"file not found", true, kErrFileNotFound, BackgroundLoad::Dropped,
       false},
      {"path not found", true, kErrPathNotFound, BackgroundLoad::Dropped,
       false},
      {"not a picture", true, kErrInvalidPicture, BackgroundLoad::Failed, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.options.useBitmap = c.useBitmap;
    rig.options.bitmapFile = "bg.bmp";
    const auto picture = std::make_shared<FakePicture>(2540, 1270);
    rig.surface.pictures["bg.bmp"] = c.error < 0
                                         ? StoredPicture{picture, 0}
                                         : StoredPicture{nullptr, c.error};
    rig.Load(TwoLines());
    EXPECT_EQ(rig.background, c.result);
    // The "off" row keeps its options too, but its switch was false to begin with, hence both
    // conditions.
    EXPECT_EQ(rig.state.options.useBitmap, c.useBitmap && c.keepsOption);
    EXPECT_EQ(rig.state.options.bitmapFile, c.keepsOption ? "bg.bmp" : "");
    if (c.result == BackgroundLoad::Loaded) {
      EXPECT_EQ(rig.state.bitmapSlots.Count(), 1);
      EXPECT_EQ(rig.state.bitmapIndex, 1);
      EXPECT_EQ(rig.state.bitmapSlots[1].picture, picture);
      EXPECT_EQ(rig.surface.Picture(), picture);
    } else {
      EXPECT_EQ(rig.surface.Picture(), nullptr);
    }
  }
}

} // namespace
} // namespace cantalo::testing
