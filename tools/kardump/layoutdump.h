#pragma once

#include "jsonwriter.h"

#include "song/song.h"

#include <cstdint>
#include <string_view>

namespace cantalo::kardump {

// What --layout, --lines and --just ask for: a fixed-metrics surface
// (pixels; every character `charWidth` wide, lines `lineHeight` high) and the
// page's line limit and justification.
struct LayoutRequest {
  double width = 0;
  double height = 0;
  double charWidth = 0;
  double lineHeight = 0;
  std::int16_t numLines = -1; // Auto
  std::int16_t vertJust = 0;  // Top
};

// Reads "WIDTH,HEIGHT,CHARWIDTH,LINEHEIGHT" (numbers, none negative) into
// `request`; false when the text is not that.
bool ParseLayoutSize(std::string_view text, LayoutRequest &request);

// Reads a 16-bit integer; false when the text is not one.
bool ParseInt16(std::string_view text, std::int16_t &value);

// The "layout" member: the song laid out as the player does when it loads
// it (source lines, display lines wrapped from syllable 0, the syllables'
// kinds after the wrap marks), the page's top and the page composed from
// every display line in turn.
void WriteLayout(JsonWriter &json, const LayoutRequest &request,
                 const SyllableArray &syllables);

} // namespace cantalo::kardump
