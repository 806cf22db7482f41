#include "settings/drawsampleoutput.h"

#include "platform/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cantalo {

namespace {

// The smallest size, in points, a phrase is shrunk to.
constexpr double kSmallestSize = 1;

// A phrase that would not fit the preview at the chosen size (its indent,
// its width, its height with the ball on top) is shown at a smaller size of
// the same font, so that a large size shows the whole phrase instead of
// "Sample O". Sizes go down in quarter points; a few steps settle it.
void FitThePhrase(Surface &preview, bool showBall) {
  SurfaceFont font = preview.Font();
  for (int step = 0; step < 8; ++step) {
    const double width = RoundToInt16(preview.TextWidth("     ")) +
                         preview.TextWidth("Sample Output");
    const double height =
        preview.TextHeight("Sam") + (showBall ? preview.TextWidth("A") : 0);
    const double room =
        std::min(preview.ScaleWidth() / width, preview.ScaleHeight() / height);
    if (room >= 1 || font.size <= kSmallestSize) {
      return;
    }
    font.size =
        std::max(kSmallestSize, std::min(font.size - 0.25,
                                         std::floor(font.size * room * 4) / 4));
    preview.SetFont(font);
  }
}

} // namespace

void DrawSampleOutput(Surface &preview, DisplayOptions &options,
                      HighlightStyle style) {
  // 1. The background picture.
  if (!options.useBitmap) {
    preview.SetPicture(nullptr);
  } else if (!options.bitmapFile.empty()) {
    PictureHandle picture;
    const Outcome loaded = preview.LoadPicture(options.bitmapFile, picture);
    if (picture) {
      preview.SetPicture(picture);
    } else if (loaded.Is(kErrFileNotFound) || loaded.Is(kErrPathNotFound)) {
      preview.SetPicture(nullptr);
      options.bitmapFile.clear();
    }
    // Any other failure keeps the picture the preview had.
  }

  // 2. Setting the background colour erases all earlier drawing.
  preview.SetBackColor(options.backColor);
  preview.SetForeColor(options.fontColor);

  const SurfaceFont chosen = preview.Font();
  FitThePhrase(preview, options.showBall);

  // 3. One indent in, and the line centred on the preview's height.
  const double x = RoundToInt16(preview.TextWidth("     "));
  const double samHeight = preview.TextHeight("Sam");
  const double y =
      static_cast<double>(RoundToInt16(preview.ScaleHeight() - samHeight) / 2);

  // 4. The highlight box under "Sam".
  if (style == HighlightStyle::Box) {
    preview.Line(x, y, x + preview.TextWidth("Sam"), y + samHeight,
                 options.highlightColor);
  }

  // 5. The ball resting on the top of the line, in the middle of the indent.
  if (options.showBall) {
    const double radius = preview.TextWidth("A") / 2;
    preview.SetFillColor(options.ballColor);
    preview.Circle(x / 2, y - radius, radius, options.ballColor);
  }

  // 6. The phrase.
  preview.SetCurrentX(x);
  preview.SetCurrentY(y);
  preview.Print("Sample Output");
  // The sung part in the highlight colour, as the player prints it.
  if (style != HighlightStyle::Box) {
    preview.SetForeColor(options.highlightColor);
    preview.SetCurrentX(x);
    preview.SetCurrentY(y);
    preview.Print("Sam");
    if (style == HighlightStyle::Wipe) {
      const double p = x + preview.TextWidth("Sam");
      preview.PrintClipped("p", p, p + preview.TextWidth("p") / 2);
    }
    preview.SetForeColor(options.fontColor);
  }
  preview.SetFont(chosen);
}

} // namespace cantalo
