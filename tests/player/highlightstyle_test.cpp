#include "playerrig.h"

#include "player/highlight.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace cantalo::testing {
namespace {

using ::testing::ElementsAre;


// "Twinkle twinkle" / "Little star" in `style`, on a dark ground the yellow
// highlight stands out on, played to its first syllable at 1000 ms.
struct StyledRig : Rig {
  explicit StyledRig(HighlightStyle style, Colour back = kGround) {
    options.backColor = back;
    options.showBall = false;
    Load(Twinkle());
    state.player.highlightStyle = style;
    device.PressPlay();
    Tick(1000, 0);
  }
};

// Sung: no box; the syllable is printed in the highlight colour over a
// patch of ground where the page printed it (the slice printed and no more,
// so the next syllable's glyphs keep their first column), and the syllables
// before it on the line stay lit, so the line fills as it is sung.
TEST(SungText, LightsEachSyllableAndKeepsTheLineLit) {
  StyledRig rig(HighlightStyle::Sung);
  EXPECT_THAT(rig.Ops(),
              ElementsAre("cls", "print 0,20 '     Twinkle twinkle|     Little star'",
                          "box 50,20 89,29 ground",
                          "print 50,20 'Twin' lit from 50 to 90"));
  // The joined syllable: "Twin" is left lit, "kle " lit beside it.
  rig.Clear();
  rig.Tick(1500, 4);
  EXPECT_THAT(rig.Ops(), ElementsAre("box 90,20 129,29 ground",
                                     "print 90,20 'kle ' lit from 90 to 130"));
  EXPECT_EQ(rig.surface.CurrentX(), 130); // the highlight edge, as with boxes
  // The page turn: the new line starts unlit but for its first syllable.
  rig.Tick(2000, 8);
  rig.Tick(2500, 12);
  rig.Clear();
  rig.Tick(3000, 16);
  EXPECT_THAT(rig.Ops(),
              ElementsAre("cls", "print 0,20 '     Little star'",
                          "box 50,20 79,29 ground",
                          "print 50,20 'Lit' lit from 50 to 80"));
}

// Wipe: the syllable fills from the left over its duration (here a beat,
// 500 ms), a slice a tick; the next syllable's due time finishes it.
TEST(SungText, WipeFillsTheSyllableOverItsDuration) {
  StyledRig rig(HighlightStyle::Wipe);
  EXPECT_THAT(rig.Ops(),
              ElementsAre("cls", "print 0,20 '     Twinkle twinkle|     Little star'"));
  rig.Clear();
  rig.Tick(1125, 1); // a quarter of "Twin"
  rig.Tick(1250, 2); // half
  EXPECT_THAT(rig.Ops(), ElementsAre("box 50,20 59,29 ground",
                                     "print 50,20 'Twin' lit from 50 to 60",
                                     "box 60,20 69,29 ground",
                                     "print 50,20 'Twin' lit from 60 to 70"));
  rig.Clear();
  rig.Tick(1500, 4); // "kle " is due: "Twin" fills to its end
  EXPECT_THAT(rig.Ops(), ElementsAre("box 70,20 89,29 ground",
                                     "print 50,20 'Twin' lit from 70 to 90"));
  rig.Clear();
  rig.Tick(2250, 6); // past its beat, "kle " is full
  EXPECT_THAT(rig.Ops(), ElementsAre("box 90,20 129,29 ground",
                                     "print 90,20 'kle ' lit from 90 to 130"));
  rig.Clear();
  rig.Tick(2300, 7); // nothing more to fill
  EXPECT_TRUE(rig.Ops().empty());
}

// A seek lights the syllables before the one sought on its line, and that
// one whole, in both styles; the box style is the page and one box.
TEST(SungText, ASeekLightsTheLineUpToTheSyllableSought) {
  for (HighlightStyle style : {HighlightStyle::Sung, HighlightStyle::Wipe}) {
    SCOPED_TRACE(std::string(HighlightStyleText(style)));
    StyledRig rig(style);
    rig.Clear();
    rig.bar.Drag(4);
    EXPECT_THAT(rig.Ops(),
                ElementsAre("cls",
                            "print 0,20 '     Twinkle twinkle|     Little star'",
                            "box 50,20 169,29 ground",
                            "print 50,20 'Twinkle twin' lit from 50 to 170",
                            "box 170,20 199,29 ground",
                            "print 170,20 'kle' lit from 170 to 200"));
    EXPECT_EQ(rig.surface.CurrentX(), 200);
  }
  StyledRig box(HighlightStyle::Box);
  box.Clear();
  box.bar.Drag(4);
  EXPECT_THAT(box.Ops(),
              ElementsAre("cls",
                          "print 0,20 '     Twinkle twinkle|     Little star'",
                          "box 170,20 200,30 high", "print 170,20 'kle'"));
}

// The lit text stays readable whatever the colours: yellow on the rig's
// light grey is outlined in black, one pixel round; in the box style white
// text on a yellow box is outlined as well. Colours far apart print plain.
TEST(SungText, TextTooCloseToItsGroundIsOutlined) {
  EXPECT_TRUE(TooClose(kHigh, kBack));
  EXPECT_TRUE(TooClose(0x00FFFFFF, kHigh));
  EXPECT_FALSE(TooClose(kHigh, kGround));
  EXPECT_FALSE(TooClose(kText, kHigh));
  EXPECT_TRUE(TooClose(kHigh, 0x8000000F)); // the button face, light grey

  StyledRig sung(HighlightStyle::Sung, kBack);
  const std::vector<std::string> ops = sung.Ops();
  ASSERT_EQ(ops.size(), 12u);
  EXPECT_EQ(ops[2], "box 50,20 89,29 back");
  EXPECT_EQ(ops[3], "print 49,19 'Twin' from 50 to 90"); // black outline
  EXPECT_EQ(ops[10], "print 51,21 'Twin' from 50 to 90");
  EXPECT_EQ(ops[11], "print 50,20 'Twin' lit from 50 to 90");

  Rig white;
  white.options.fontColor = 0x00FFFFFF;
  white.Load(Twinkle());
  white.device.PressPlay();
  white.Tick(1000, 0);
  const std::vector<std::string> boxed = white.Ops();
  ASSERT_GE(boxed.size(), 12u);
  EXPECT_EQ(boxed[2], "box 50,20 90,30 high");
  EXPECT_EQ(boxed[3], "print 49,19 'Twin'");
  EXPECT_EQ(white.surface.ops[11].fore, 0x00FFFFFFu);
  EXPECT_EQ(white.surface.CurrentX(), 90);
}

} // namespace
} // namespace cantalo::testing
