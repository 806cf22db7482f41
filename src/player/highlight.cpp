/*
 * Draws the syllable being sung as a box, as coloured text or as a gradual fill, and keeps text
 * legible where its colour is close to the ground behind it. Outside the box style, LightSyllable
 * records the syllable in the state's single lit record, and FillTo paints from that record, one
 * slice at a time. WipeTick advances the fill by the clock and FinishLit completes it. Since the
 * next LightSyllable or PrintSung overwrites the record, FinishLit has to come first, or a
 * syllable still filling stays partly lit.
 */
#include "player/highlight.h"

#include "platform/rounding.h"

#include <algorithm>
#include <cmath>

namespace cantalo {

namespace {

constexpr Colour kBlackColour = 0x00000000;
constexpr Colour kWhiteColour = 0x00FFFFFF;
// A button face's light grey, for a system colour the plain core cannot see.
constexpr Colour kSystemGrey = 0x00F0F0F0;

// Undoes the sRGB gamma of one 0 to 255 channel, giving linear light from 0 to 1, which the
// luminance weights need.
double Channel(std::uint32_t value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance, 0 (black) to 1 (white).
double Luminance(Colour colour) {
  // The top bit marks a system colour, whose low bits are not RGB. Otherwise red is the low byte
  // and blue the third, so the weights run from red upwards.
  const std::uint32_t rgb = (colour & 0x80000000u) != 0 ? kSystemGrey : colour;
  return 0.2126 * Channel(rgb & 0xFF) + 0.7152 * Channel((rgb >> 8) & 0xFF) +
         0.0722 * Channel((rgb >> 16) & 0xFF);
}

// The ratio runs from 1 (equal) to 21 (black on white) whichever colour comes first; the 0.05 also
// keeps the divisor above zero for black.
double Contrast(Colour a, Colour b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void PrintAt(Surface &surface, std::string_view text, double x, double y,
             const std::optional<std::pair<double, double>> &clip) {
  surface.SetCurrentX(x);
  surface.SetCurrentY(y);
  if (clip) {
    surface.PrintClipped(text, clip->first, clip->second);
  } else {
    surface.Print(text);
  }
}

// Milliseconds syllable `s` fills over in the Wipe style: up to the next
// syllable, at most a beat, at the tempo in force and the tempo factor.
double WipeMs(const PlayerState &state, int s) {
  // The last syllable has no next one to measure to; the 0 makes LightSyllable fill it at once.
  if (state.division <= 0 || state.tempoMap.Empty() ||
      s + 1 > state.syllables.Upper()) {
    return 0;
  }
  const std::int32_t ticks = std::clamp<std::int32_t>(
      state.syllables[s + 1].tick - state.syllables[s].tick, 0, state.division);
  const int entry =
      std::clamp<int>(state.tempoIndex, 1, state.tempoMap.Upper());
  // With 480 ticks a quarter, a next syllable 240 ticks on and 500000 microseconds a quarter, the
  // fill takes 250 ms, or 200 ms at a factor of 1.25.
  const double factor = state.tempoFactor > 0 ? state.tempoFactor : 1.0;
  return static_cast<double>(ticks) / state.division *
         state.tempoMap[entry].usPerQuarter / 1000.0 / factor;
}

// The Wipe's lit syllable filled to `to` pixels from its left.
void FillTo(PlayerParts &parts, double to) {
  LitSyllable &lit = parts.state.lit;
  to = std::clamp(to, 0.0, lit.width);
  // The fill only grows, so a repeated or earlier time draws nothing.
  if (to <= lit.filled) {
    return;
  }
  const double from = lit.left + lit.filled;
  const double right = lit.left + to;
  // The slice is widened to whole pixels: from 15.6 to 20.2 it covers columns 15 up to 21. A
  // column the last slice ended in is thus erased and printed afresh.
  const std::int32_t eraseLeft = static_cast<std::int32_t>(std::floor(from));
  const std::int32_t eraseRight = static_cast<std::int32_t>(std::ceil(right));
  Surface &surface = parts.picture1;
  // The print position marks the highlight edge for other drawing, so a fill between syllables
  // must put it back.
  const double x = surface.CurrentX();
  const double y = surface.CurrentY();
  // The ground under the slice printed and no more (a box takes both its
  // corners): a column beyond it would be wiped from the next syllable's
  // glyphs, a row below from the next line's.
  RestoreBackground(parts, eraseLeft, RoundToInt32(lit.top),
                    eraseRight - eraseLeft - 1, RoundToInt32(lit.height) - 1);
  // The whole text is printed from its own left edge and clipped, so the glyphs line up exactly
  // with those already there.
  PrintReadable(surface, lit.text, lit.left, lit.top,
                parts.state.options.highlightColor, SungGround(parts.state),
                std::pair<double, double>{eraseLeft, eraseRight});
  surface.SetCurrentX(x);
  surface.SetCurrentY(y);
  lit.filled = to;
}

} // namespace

bool TooClose(Colour a, Colour b) { return Contrast(a, b) < 2.0; }

// Over a picture the empty result makes PrintReadable skip the outline.
std::optional<Colour> SungGround(const PlayerState &state) {
  if (BackgroundPicture(state.options, state.bitmapSlots, state.bitmapIndex)) {
    return std::nullopt;
  }
  return state.options.backColor;
}

void PrintReadable(Surface &surface, std::string_view text, double x, double y,
                   Colour colour, std::optional<Colour> ground,
                   std::optional<std::pair<double, double>> clip) {
  const Colour before = surface.ForeColor();
  if (ground && TooClose(colour, *ground)) {
    const Colour outline =
        Contrast(colour, kBlackColour) >= Contrast(colour, kWhiteColour)
            ? kBlackColour
            : kWhiteColour;
    surface.SetForeColor(outline);
    // Eight copies around the centre form the outline; the text itself goes on last, or they would
    // cover it.
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx != 0 || dy != 0) {
          PrintAt(surface, text, x + dx, y + dy, clip);
        }
      }
    }
  }
  surface.SetForeColor(colour);
  PrintAt(surface, text, x, y, clip);
  surface.SetForeColor(before);
}

void RestoreBackground(PlayerParts &parts, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height) {
  parts.picture1.Line(left, top, left + width, top + height,
                      parts.state.options.backColor);
  // The patch must follow the box, which would otherwise paint over it.
  PatchPicture(parts, left, top, width, height);
}

void PatchPicture(PlayerParts &parts, std::int32_t left, std::int32_t top,
                  std::int32_t width, std::int32_t height) {
  PlayerState &state = parts.state;
  Surface &surface = parts.picture1;
  const PictureHandle picture =
      BackgroundPicture(state.options, state.bitmapSlots, state.bitmapIndex);
  if (!picture) {
    return;
  }
  const double bw =
      surface.ScaleX(picture->Width(), ScaleUnit::Himetric, ScaleUnit::Pixels);
  const double bh =
      surface.ScaleY(picture->Height(), ScaleUnit::Himetric, ScaleUnit::Pixels);
  if (left < std::floor(bw) && top < std::floor(bh)) {
    if (left + width > std::floor(bw)) {
      width = RoundToInt32(bw - left);
    }
    if (top + height > std::floor(bh)) {
      height = RoundToInt32(bh - top);
    }
    // Source and target corners are the same because the picture lies unscaled at the surface's
    // origin. The extra pixel matches the box, which includes both its corners.
    surface.PaintPicture(picture, left, top, width + 1, height + 1, left, top,
                         width + 1, height + 1);
  }
}

void LightSyllable(PlayerParts &parts, int s, std::string_view text,
                   std::string_view heightText, double boxLeft,
                   double exactLeft, double top) {
  PlayerState &state = parts.state;
  Surface &surface = parts.picture1;
  const DisplayOptions &options = state.options;
  const double width = surface.TextWidth(text);
  if (state.player.highlightStyle == HighlightStyle::Box) {
    surface.Line(boxLeft, top, boxLeft + width,
                 top + surface.TextHeight(heightText), options.highlightColor);
    // Read before the text is printed, as printing moves the position.
    const double edge = RoundHalfEven(surface.CurrentX());
    if (TooClose(options.fontColor, options.highlightColor)) {
      PrintReadable(surface, text, boxLeft, top, options.fontColor,
                    options.highlightColor);
    } else {
      surface.SetCurrentX(boxLeft);
      surface.SetCurrentY(top);
      surface.Print(text);
    }
    surface.SetCurrentX(edge);
    return;
  }
  LitSyllable &lit = state.lit;
  lit.text = std::string(text);
  lit.left = exactLeft;
  lit.top = top;
  lit.width = width;
  lit.height = surface.TextHeight(heightText);
  lit.filled = 0;
  lit.startMs = parts.clock.timeGetTime();
  lit.durationMs = WipeMs(state, s);
  lit.filling = true;
  // A duration of 0 is filled here and never left filling, so WipeTick can divide by it.
  if (state.player.highlightStyle == HighlightStyle::Sung ||
      !(lit.durationMs > 0)) {
    FillTo(parts, lit.width);
    lit.filling = false;
  }
  surface.SetCurrentX(RoundHalfEven(boxLeft + width));
  surface.SetCurrentY(top);
}

void FinishLit(PlayerParts &parts) {
  LitSyllable &lit = parts.state.lit;
  if (lit.filling) {
    FillTo(parts, lit.width);
    lit.filling = false;
  }
}

void PrintSung(PlayerParts &parts, std::string_view text, double exactLeft,
               double top) {
  if (text.empty()) {
    return;
  }
  LitSyllable &lit = parts.state.lit;
  lit = LitSyllable{};
  lit.text = std::string(text);
  lit.left = exactLeft;
  lit.top = top;
  lit.width = parts.picture1.TextWidth(text);
  lit.height = parts.picture1.TextHeight(text);
  FillTo(parts, lit.width);
}

void WipeTick(PlayerParts &parts) {
  PlayerState &state = parts.state;
  LitSyllable &lit = state.lit;
  if (state.player.highlightStyle != HighlightStyle::Wipe || !lit.filling) {
    return;
  }
  // Subtracting unsigned keeps the difference right when the millisecond counter wraps: from
  // 0xFFFFFFF0 to 0x10 is 32 ms. A negative difference is clamped to an empty fill.
  const double elapsed = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(parts.clock.timeGetTime()) -
      static_cast<std::uint32_t>(lit.startMs));
  const double fraction = std::clamp(elapsed / lit.durationMs, 0.0, 1.0);
  FillTo(parts, fraction * lit.width);
  // Once this is cleared, PlayerCore::NextTickNeed no longer asks for frame ticks on the wipe's
  // account.
  if (fraction >= 1.0) {
    lit.filling = false;
  }
}

} // namespace cantalo
