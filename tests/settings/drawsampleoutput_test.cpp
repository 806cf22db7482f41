/*
 * Checks what DrawSampleOutput paints on a recording surface: the background, ball, phrase and
 * highlight, the fitting of a large font, and the bitmap behind them. A test prepares a surface
 * and a DisplayOptions record, makes the call, and then looks at the recorded ops, whose order
 * matters, or at the state left on the surface. The options are a variable of the test because the
 * call can change them: it empties bitmapFile when the file is gone.
 */
#include "settings/drawsampleoutput.h"
#include "testkit/recordingsurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cantalo {
namespace {

using testing::FakePicture;
using testing::RecordingSurface;
using Op = RecordingSurface::Op;
using OpKind = RecordingSurface::OpKind;

// A preview 131 pixels high whose font makes "Sam" 13 pixels high and five
// spaces 20 pixels wide (every character 4 wide, "A" 8).
RecordingSurface ExamplePreview() {
  RecordingSurface preview(255, 131, 4, 13);
  preview.SetCharWidth('A', 8);
  return preview;
}

// Gives each of the four colours its own value, so that an op painted with the wrong one fails its
// comparison.
DisplayOptions Colourful() {
  DisplayOptions options = DefaultDisplayOptions("/songs");
  options.fontColor = 0x0000FF;
  options.backColor = 0x00FF00;
  options.highlightColor = kYellow;
  options.ballColor = 0xFF0000;
  return options;
}

// Returns the first op of the kind, or null when none was drawn. The pointer leads into the
// surface's own list, so it should not be kept across another drawing call.
const Op *Find(const RecordingSurface &preview, OpKind kind) {
  for (const Op &op : preview.ops) {
    if (op.kind == kind) {
      return &op;
    }
  }
  return nullptr;
}

TEST(DrawSampleOutput, PlacesTheTextBoxAndBallAsInTheExample) {
  RecordingSurface preview = ExamplePreview();
  DisplayOptions options = Colourful();
  DrawSampleOutput(preview, options);

  // The count must stop the test when it is wrong, because the lines below index ops 0 to 3.
  ASSERT_EQ(preview.ops.size(), 4u);
  EXPECT_EQ(preview.ops[0].kind, OpKind::Cls);
  EXPECT_EQ(preview.ops[0].colour, 0x00FF00);

  const Op &box = preview.ops[1];
  EXPECT_EQ(box.kind, OpKind::Line);
  EXPECT_EQ(box.x1, 20);
  EXPECT_EQ(box.y1, 59); // (131 - 13) / 2
  EXPECT_EQ(box.x2, 32); // "Sam" is 12 wide
  EXPECT_EQ(box.y2, 72);
  EXPECT_EQ(box.colour, kYellow);

  const Op &ball = preview.ops[2];
  EXPECT_EQ(ball.kind, OpKind::Circle);
  // The ball's centre lies at half the indent of 20.
  EXPECT_EQ(ball.x1, 10);
  EXPECT_EQ(ball.y1, 55); // 59 - r
  EXPECT_EQ(ball.x2, 4);  // half of "A"
  EXPECT_EQ(ball.colour, 0xFF0000);
  EXPECT_EQ(ball.fill, 0xFF0000);

  const Op &text = preview.ops[3];
  EXPECT_EQ(text.kind, OpKind::Print);
  EXPECT_EQ(text.text, "Sample Output");
  EXPECT_EQ(text.x1, 20);
  EXPECT_EQ(text.y1, 59);
  EXPECT_EQ(text.fore, 0x0000FF);
  EXPECT_EQ(preview.BackColor(), 0x00FF00);
}

TEST(DrawSampleOutput, RoundsTheIndentAndHalvesTheHeightTowardZero) {
  struct Case {
    double charWidth, scaleHeight;
    double x, y, ballX;
  };
  // The indent is five characters wide and a half rounds to the even number: 4.5 gives 22.5 and so
  // 22, 4.3 gives 21.5 and also 22, 4.1 gives 20.5 and so 20. The ball takes half of the rounded
  // indent without rounding again, so 21 gives 10.5. The top drops its fraction: (132 - 13) / 2 is
  // 59.5 and becomes 59, and (12.5 - 13) / 2 is -0.25 and becomes 0, not -1.
  for (const Case &c : std::vector<Case>{{4.5, 131, 22, 59, 11},
                                         {4.3, 132, 22, 59, 11},
                                         {4.1, 130, 20, 58, 10},
                                         {4.2, 131, 21, 59, 10.5},
                                         {4, 12.5, 20, 0, 10}}) {
    RecordingSurface preview(255, c.scaleHeight, c.charWidth, 13);
    DisplayOptions options = Colourful();
    DrawSampleOutput(preview, options);
    const Op *box = Find(preview, OpKind::Line);
    const Op *ball = Find(preview, OpKind::Circle);
    ASSERT_TRUE(box && ball);
    EXPECT_EQ(box->x1, c.x) << c.charWidth;
    EXPECT_EQ(box->y1, c.y) << c.scaleHeight;
    EXPECT_EQ(ball->x1, c.ballX) << c.charWidth;
  }
}

// A preview whose measures grow with the font's size (8 points: the example
// preview's), and that notes the size the phrase is printed in.
class SizedPreview final : public RecordingSurface {
public:
  SizedPreview() : RecordingSurface(255, 131, 4, 13) {}
  double TextWidth(std::string_view text) const override {
    // At 16 points the factor is 2, so a character is 8 wide instead of 4.
    return RecordingSurface::TextWidth(text) * Font().size / 8;
  }
  double TextHeight(std::string_view text) const override {
    return RecordingSurface::TextHeight(text) * Font().size / 8;
  }
  void Print(std::string_view text) override {
    // Noted while printing, because the font is back at its first size when the draw returns.
    printedSize = Font().size;
    printedWidth = TextWidth(text);
    RecordingSurface::Print(text);
  }
  double printedSize = 0;
  double printedWidth = 0;
};

TEST(DrawSampleOutput, ShowsTheWholePhraseAtASizeTooLargeForThePreview) {
  struct Case {
    double size;
    bool shrunk;
  };
  // At 28 points a character is 14 wide, so the indent of 70 and the 13 characters' 182 end at
  // 252, inside the width of 255. At 36 points they would end at 90 + 234 = 324, so the font has
  // to shrink.
  for (const Case c : {Case{8, false}, Case{28, false}, Case{36, true},
                       Case{72, true}, Case{400, true}}) {
    SizedPreview preview;
    preview.SetFont({"Sans", c.size, true, false});
    DisplayOptions options = Colourful();
    DrawSampleOutput(preview, options);
    const Op *text = Find(preview, OpKind::Print);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(preview.printedSize < c.size, c.shrunk) << c.size;
    EXPECT_LE(text->x1 + preview.printedWidth, preview.ScaleWidth()) << c.size;
    // For a circle y1 is the centre and x2 the radius, so this keeps the ball's top from rising
    // above the surface.
    EXPECT_GE(Find(preview, OpKind::Circle)->y1 -
                  Find(preview, OpKind::Circle)->x2,
              0)
        << c.size;
    // Shrunk no more than a step past what fits.
    EXPECT_GT(text->x1 + preview.printedWidth * (preview.printedSize + 0.5) /
                             preview.printedSize,
              c.shrunk ? 0.9 * preview.ScaleWidth() : 0)
        << c.size;
    // The surface must get its own size back, or a later draw would start from the shrunk font.
    EXPECT_EQ(preview.Font().size, c.size) << c.size;
  }
}

TEST(DrawSampleOutput, DrawsNoBallWhenItIsOff) {
  RecordingSurface preview = ExamplePreview();
  DisplayOptions options = Colourful();
  options.showBall = false;
  DrawSampleOutput(preview, options);
  EXPECT_EQ(Find(preview, OpKind::Circle), nullptr);
  // The phrase is still printed, so the missing circle does not come from a draw that ended early.
  EXPECT_NE(Find(preview, OpKind::Print), nullptr);
}

TEST(DrawSampleOutput, ShowsTheBitmapOnlyWhenItIsOn) {
  RecordingSurface preview = ExamplePreview();
  auto picture = std::make_shared<FakePicture>(1000, 1000);
  // The table gives for a path the picture to hand out and the error number, 0 for a load that
  // succeeds.
  preview.pictures["/pictures/stage.bmp"] = {picture, 0};
  DisplayOptions options = Colourful();
  options.bitmapFile = "/pictures/stage.bmp";

  options.useBitmap = true;
  DrawSampleOutput(preview, options);
  EXPECT_EQ(preview.Picture(), picture);

  // The second draw uses the same surface, so it shows that switching the bitmap off removes a
  // picture already there, while the file name is kept.
  options.useBitmap = false;
  DrawSampleOutput(preview, options);
  EXPECT_EQ(preview.Picture(), nullptr);
  EXPECT_EQ(options.bitmapFile, "/pictures/stage.bmp");
}

TEST(DrawSampleOutput, DropsABitmapWhoseFileOrPathIsGone) {
  for (int error : {kErrFileNotFound, kErrPathNotFound}) {
    RecordingSurface preview = ExamplePreview();
    // A picture is set beforehand, so that finding none afterwards proves it was removed.
    preview.SetPicture(std::make_shared<FakePicture>(10, 10));
    preview.pictures["/gone/stage.bmp"] = {nullptr, error};
    DisplayOptions options = Colourful();
    options.useBitmap = true;
    options.bitmapFile = "/gone/stage.bmp";
    DrawSampleOutput(preview, options);
    EXPECT_EQ(preview.Picture(), nullptr) << error;
    EXPECT_EQ(options.bitmapFile, "") << error;
    EXPECT_TRUE(options.useBitmap);
  }
}

TEST(DrawSampleOutput, KeepsThePictureOnAnyOtherLoadFailure) {
  RecordingSurface preview = ExamplePreview();
  auto earlier = std::make_shared<FakePicture>(10, 10);
  preview.SetPicture(earlier);
  preview.pictures["/pictures/notes.txt"] = {nullptr, kErrInvalidPicture};
  DisplayOptions options = Colourful();
  options.useBitmap = true;
  options.bitmapFile = "/pictures/notes.txt";
  DrawSampleOutput(preview, options);
  // Unlike a missing file, a file that is no picture changes neither the surface's picture nor the
  // name.
  EXPECT_EQ(preview.Picture(), earlier);
  EXPECT_EQ(options.bitmapFile, "/pictures/notes.txt");
}

TEST(DrawSampleOutput, KeepsThePictureWhenBitmapIsOnWithoutAFile) {
  RecordingSurface preview = ExamplePreview();
  auto earlier = std::make_shared<FakePicture>(10, 10);
  preview.SetPicture(earlier);
  DisplayOptions options = Colourful();
  // Only the switch is set and bitmapFile stays as the defaults gave it. The draw must then leave
  // the picture alone, not clear it as it does with the switch off.
  options.useBitmap = true;
  DrawSampleOutput(preview, options);
  EXPECT_EQ(preview.Picture(), earlier);
}

// The preview shows the player's highlight style: Sung prints "Sam" in the
// highlight colour with no box; Wipe the same and the "p" half filled.
TEST(DrawSampleOutput, ShowsTheSungAndWipeHighlightStyles) {
  for (const HighlightStyle style :
       {HighlightStyle::Sung, HighlightStyle::Wipe}) {
    SCOPED_TRACE(std::string(HighlightStyleText(style)));
    RecordingSurface preview = ExamplePreview();
    DisplayOptions options = Colourful();
    DrawSampleOutput(preview, options, style);
    for (const Op &op : preview.ops) {
      EXPECT_NE(op.kind, OpKind::Line); // no box
    }
    // The highlight comes after the first three ops, so "Sam" is op 3, and Wipe adds a fifth op
    // for the "p".
    const std::size_t expected = style == HighlightStyle::Wipe ? 5u : 4u;
    ASSERT_EQ(preview.ops.size(), expected);
    const Op &lit = preview.ops[3];
    EXPECT_EQ(lit.text, "Sam");
    EXPECT_EQ(lit.x1, 20);
    EXPECT_EQ(lit.fore, kYellow);
    if (style == HighlightStyle::Wipe) {
      const Op &half = preview.ops[4];
      EXPECT_EQ(half.text, "p");
      EXPECT_TRUE(half.clipped);
      // The "p" begins where "Sam" ends, at 20 + 3 * 4 = 32, and half of its width of 4 puts the
      // right edge at 34.
      EXPECT_EQ(half.sourceX, 32);
      EXPECT_EQ(half.x2, 34);
    }
    // The text colour must be back after the highlight colour was used for "Sam".
    EXPECT_EQ(preview.ForeColor(), 0x0000FFu);
  }
}

} // namespace
} // namespace cantalo
