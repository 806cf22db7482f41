#include "settings/drawsampleoutput.h"

#include "platform/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cantalo {

void DrawSampleOutput(Surface &preview, DisplayOptions &options) {
  // 1. The background picture.
  if (!options.useBitmap) {
    preview.SetPicture(nullptr);
  } else if (!options.bitmapFile.empty()) {
    const LoadPictureResult loaded = preview.LoadPicture(options.bitmapFile);
    if (loaded.picture) {
      preview.SetPicture(loaded.picture);
    } else if (loaded.error == kErrFileNotFound ||
               loaded.error == kErrPathNotFound) {
      preview.SetPicture(nullptr);
      options.bitmapFile.clear();
    }
    // Any other failure keeps the picture the preview had.
  }

  // 2. Setting the background colour erases all earlier drawing.
  preview.SetBackColor(options.backColor);
  preview.SetForeColor(options.fontColor);

  // 3. One indent in, and the line centred on the preview's height.
  const double x = RoundToInt16(preview.TextWidth("     "));
  const double samHeight = preview.TextHeight("Sam");
  const double y =
      static_cast<double>(RoundToInt16(preview.ScaleHeight() - samHeight) / 2);

  // 4. The highlight box under "Sam".
  preview.Line(x, y, x + preview.TextWidth("Sam"), y + samHeight,
               options.highlightColor);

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
}

} // namespace cantalo
