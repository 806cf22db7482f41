#pragma once

#include "platform/surface.h"
#include "player/playerparts.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace cantalo {

// Whether two colours are too close to tell text in one from a ground in
// the other: a contrast ratio under 2 between their luminances. A system
// colour counts as the light grey of a button face.
bool TooClose(Colour a, Colour b);

// The ground that text in the highlight colour stands on outside a box: the
// back colour, unknown over a picture.
std::optional<Colour> SungGround(const PlayerState &state);

// Prints `text` at (x, y) in `colour`. When `ground` is too close to it the
// glyphs are first outlined, one pixel round, in black or white, whichever
// stands further from `colour`. With `clip` only that slice across is drawn.
// The print position is left after the text; the fore colour as it was.
void PrintReadable(Surface &surface, std::string_view text, double x, double y,
                   Colour colour, std::optional<Colour> ground,
                   std::optional<std::pair<double, double>> clip = {});

// The background again under the box from (left, top), `width` by `height`
// pixels: a box in the back colour and the background picture's patch, as
// far as the picture reaches.
void RestoreBackground(PlayerParts &parts, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height);
// Only the picture's patch of RestoreBackground (nothing without a picture).
void PatchPicture(PlayerParts &parts, std::int32_t left, std::int32_t top,
                  std::int32_t width, std::int32_t height);

// Lights syllable `s` (its shown text `text`, its height that of
// `heightText`) in the chosen style and leaves the print position on the
// highlight edge. Box: a box from `boxLeft` in the highlight colour, the text
// over it in its own colour. Sung: the text in the highlight colour where the
// page printed it, at `exactLeft`. Wipe: the same, filling from the left over
// the syllable's duration (WipeTick).
void LightSyllable(PlayerParts &parts, int s, std::string_view text,
                   std::string_view heightText, double boxLeft,
                   double exactLeft, double top);

// Sung and Wipe: the syllable lit last is done (a Wipe still filling is
// filled to its end).
void FinishLit(PlayerParts &parts);

// Sung and Wipe: `text` (syllables sung before) lit at once at `exactLeft`.
void PrintSung(PlayerParts &parts, std::string_view text, double exactLeft,
               double top);

// Wipe: the syllable lit last fills on to where the clock has come.
void WipeTick(PlayerParts &parts);

} // namespace cantalo
