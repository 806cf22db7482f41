#pragma once

#include "settings/displayoptions.h"

namespace cantalo::testing {

// Display options whose every field holds a value no default has, so that
// any change to a field shows. The startup directory is "/songs".
inline DisplayOptions NoDefaultOptions() {
  DisplayOptions options;
  options.font = SongFont{"Other", Decimal4{12345}, true, true};
  options.fontColor = options.ballColor = options.highlightColor =
      options.backColor = 7;
  options.showBall = false;
  options.useBitmap = true;
  options.bitmapFile = "/pictures/stage.bmp";
  options.startPath = "/songs";
  options.numLines = 4;
  options.vertJust = 2;
  return options;
}

} // namespace cantalo::testing
