#pragma once

#include "platform/colour.h"
#include "platform/pagelines.h"
#include "platform/surface.h"

#include <compare>
#include <cstdint>
#include <string>

namespace cantalo {

// A decimal number kept exactly to four fractional digits, held as a count
// of ten-thousandths. Font sizes in points are kept this way.
struct Decimal4 {
  static constexpr std::int64_t kScale = 10000;

  std::int64_t tenThousandths = 0;

  static constexpr Decimal4 FromWhole(std::int64_t whole) {
    return Decimal4{whole * kScale};
  }
  // Rounded to the nearest ten-thousandth, halves to even.
  static Decimal4 FromDouble(double value);
  double ToDouble() const {
    return static_cast<double>(tenThousandths) / static_cast<double>(kScale);
  }

  auto operator<=>(const Decimal4 &) const = default;
};

// The font of the lyric text. A window applies it to a surface by copying
// all four values (ToSurfaceFont); later changes to the record reach the
// surface only when the window applies it again.
struct SongFont {
  std::string name;
  Decimal4 size; // points
  bool bold = false;
  bool italic = false;

  bool operator==(const SongFont &) const = default;
};

// The display options a window works with. A new record holds empty texts,
// zeros and false, as a record created with its window does; the stored
// values (or the defaults of DefaultDisplayOptions) come from the reads. A
// stored text that cannot be converted leaves its field as it was.
struct DisplayOptions {
  SongFont font;
  Colour fontColor = 0;
  Colour ballColor = 0;
  Colour highlightColor = 0;
  Colour backColor = 0;
  bool showBall = false;
  bool useBitmap = false;
  std::string bitmapFile;    // full path; empty for none
  std::string startPath;     // the browser's startup directory
  std::int16_t numLines = 0; // -1 Auto, 1 to 9 a fixed count
  std::int16_t vertJust = 0; // 0 Top, 1 Center, 2 Bottom

  bool operator==(const DisplayOptions &) const = default;
};

// The defaults of every option, as read on a first run and as the options
// dialog's Reset sets them: "System" 8 points, plain, black text, button-face
// background, yellow highlight, black ball, ball shown, no bitmap, Auto lines,
// Top. `startPath` is the given text (the read default is the current
// directory; Reset keeps the dialog's own). The defaults are those of the
// settings table (optionssettings.h).
DisplayOptions DefaultDisplayOptions(std::string startPath = {});

// The surface font that draws `font`.
SurfaceFont ToSurfaceFont(const SongFont &font);

} // namespace cantalo
