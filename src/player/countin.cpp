#include "player/countin.h"

#include "layout/composepage.h"
#include "layout/wraplines.h"
#include "platform/rounding.h"
#include "player/highlight.h"
#include "player/player.h"

#include <algorithm>

namespace cantalo {

namespace {

// Where the dots stand: the first where the ball starts over a page, the
// others to its right, a ball's width apart.
struct DotPlace {
  std::int32_t x0 = 0;
  std::int32_t y = 0;
  std::int32_t radius = 1;
  std::int32_t step = 3;
};

DotPlace Dots(PlayerParts &parts, std::int16_t top) {
  const PlayerState &state = parts.state;
  DotPlace place;
  place.radius = std::max<std::int32_t>(1, state.ball.radius);
  place.x0 = RoundToInt32(0.5 * IndentWidth(parts.picture1));
  place.y = top - place.radius - 1;
  place.step = 3 * place.radius;
  return place;
}

void DrawDots(PlayerParts &parts, const DotPlace &place, int count,
              Colour colour) {
  Surface &surface = parts.picture1;
  for (int k = 0; k < count; ++k) {
    const std::int32_t x = place.x0 + k * place.step;
    surface.SetFillColor(colour);
    surface.Circle(x, place.y, place.radius, colour);
  }
}

void EraseDots(PlayerParts &parts, const DotPlace &place, int count) {
  DrawDots(parts, place, count, parts.state.options.backColor);
  for (int k = 0; k < count; ++k) {
    const std::int32_t x = place.x0 + k * place.step;
    PatchPicture(parts, x - place.radius, place.y - place.radius,
                 2 * place.radius, 2 * place.radius);
  }
}

} // namespace

int CountInBeatsLeft(const PlayerState &state, int s, std::int64_t tick) {
  if (s < 1 || s >= state.syllables.Upper() || state.division <= 0 ||
      state.syllables[s].kind == Joined) {
    return 0;
  }
  const std::int64_t due = state.syllables[s].tick;
  const std::int64_t gap = due - state.syllables[s - 1].tick;
  if (gap <= std::int64_t{kCountInGapBeats} * state.division || tick >= due) {
    return 0;
  }
  const std::int64_t left = (due - tick + state.division - 1) / state.division;
  return left <= kCountInBeats ? static_cast<int>(left) : 0;
}

void CountInTick(PlayerParts &parts) {
  PlayerState &state = parts.state;
  if (!CountInRuns(state.player, state.singersScreenOpen)) {
    return;
  }
  Surface &surface = parts.picture1;
  const int s = state.syllableIndex;
  CountInState &shown = state.countIn;
  if (shown.syllable != s) {
    // A new gap: what was shown went with the page turn.
    shown = CountInState{};
    shown.syllable = s;
  }
  if (s < 1 || s > state.syllables.Upper() || state.division <= 0) {
    return;
  }
  const double x = surface.CurrentX();
  const double y = surface.CurrentY();
  const std::int16_t top =
      PageTop(surface, state.options.numLines, state.options.vertJust);
  const std::int64_t tick =
      std::int64_t{parts.device.Position()} * state.division / 4;
  const DotPlace place = Dots(parts, top);

  const int left = CountInBeatsLeft(state, s, tick);
  if (left != shown.beatsShown) {
    EraseDots(parts, place, shown.beatsShown);
    shown.beatsShown = left;
  }
  // Drawn again each tick: the ball passing over them erases what it
  // covered.
  DrawDots(parts, place, left, state.options.highlightColor);

  // A long instrumental gap: a thin line above the page, as long as the
  // part of the gap gone by.
  const std::int64_t due = state.syllables[s].tick;
  const std::int64_t from = state.syllables[s - 1].tick;
  if (state.syllables[s].kind != Joined &&
      due - from > std::int64_t{2 * kCountInGapBeats} * state.division &&
      tick >= from && tick < due) {
    const std::int32_t indent = RoundToInt32(IndentWidth(surface));
    const std::int32_t room =
        std::max<std::int32_t>(0, RoundToInt32(surface.ScaleWidth()) - 2 * indent);
    const std::int32_t length = static_cast<std::int32_t>(
        room * (tick - from) / std::max<std::int64_t>(1, due - from));
    if (length > shown.progress) {
      const std::int32_t lineY = std::max<std::int32_t>(
          0, top - RoundToInt32(TopMargin(surface)) + 1);
      surface.Line(indent + shown.progress, lineY, indent + length, lineY + 1,
                   state.options.highlightColor);
      shown.progress = length;
    }
  }
  surface.SetCurrentX(x);
  surface.SetCurrentY(y);
}

} // namespace cantalo
