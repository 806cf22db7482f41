#include "player/countin.h"

#include "layout/composepage.h"
#include "layout/wraplines.h"
#include "platform/rounding.h"
#include "player/highlight.h"
#include "player/player.h"

#include <algorithm>
#include <string>
#include <string_view>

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

// The first words of `line`: as many whole words as fit in `room` pixels,
// at least one, with "..." after them when the line goes on.
std::string FirstWords(const Surface &surface, std::string_view line,
                       double room) {
  const auto first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  const std::string_view text =
      line.substr(first, line.find_last_not_of(' ') + 1 - first);
  std::size_t end = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t space = std::min(text.find(' ', at), text.size());
    if (end > 0 && surface.TextWidth(text.substr(0, space)) > room) {
      break;
    }
    end = space;
    at = text.find_first_not_of(' ', space);
    at = at == std::string_view::npos ? text.size() : at;
  }
  std::string words(text.substr(0, end));
  if (end < text.size()) {
    words += "...";
  }
  return words;
}

// The box the words take, one pixel more round them for an outline.
struct WordsBox {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

WordsBox BoxOfWords(const Surface &surface, const CountInState &shown) {
  return {shown.wordsLeft - 1, shown.wordsTop - 1,
          shown.wordsLeft + RoundToInt32(surface.TextWidth(shown.words)) + 1,
          shown.wordsTop + RoundToInt32(surface.TextHeight("")) + 1};
}

// Through a long gap, the first words of the line that comes after it, in
// the highlight colour, just under the progress line. Not when that line
// already heads the page (before the first line).
void ShowNextWords(PlayerParts &parts, CountInState &shown,
                   std::int32_t lineY) {
  PlayerState &state = parts.state;
  Surface &surface = parts.picture1;
  shown.wordsShown = true;
  const int next = state.lineIndex + 1;
  if (state.lineIndex < 1 || next > state.displayLines.Upper()) {
    return;
  }
  const double indent = IndentWidth(surface);
  shown.words =
      FirstWords(surface, state.displayLines[next].text,
                 0.5 * std::max(0.0, surface.ScaleWidth() - 2 * indent));
  if (shown.words.empty()) {
    return;
  }
  shown.wordsLeft = RoundToInt32(indent);
  shown.wordsTop = lineY + 3;
  PrintReadable(surface, shown.words, shown.wordsLeft, shown.wordsTop,
                state.options.highlightColor, SungGround(state));
}

// The ball's erase at its last place puts the background back over its
// square, words and progress line included: what it took is drawn again
// there, and the ball over it.
void MendUnderTheBall(PlayerParts &parts, const CountInState &shown,
                      std::int32_t lineY) {
  PlayerState &state = parts.state;
  Surface &surface = parts.picture1;
  if (!shown.ballSeen || !state.options.showBall) {
    return;
  }
  const std::int32_t r = state.ball.radius;
  const std::int32_t left = shown.ballX - r;
  const std::int32_t right = shown.ballX + r;
  const std::int32_t top = shown.ballY - r;
  const std::int32_t bottom = shown.ballY + r;
  const Colour high = state.options.highlightColor;
  bool mended = false;
  const std::int32_t indent = RoundToInt32(IndentWidth(surface));
  if (shown.progress > 0 && top <= lineY + 1 && bottom >= lineY) {
    const std::int32_t from = std::max(indent, left);
    const std::int32_t to = std::min(indent + shown.progress, right + 1);
    if (from < to) {
      surface.Line(from, lineY, to, lineY + 1, high);
      mended = true;
    }
  }
  if (!shown.words.empty()) {
    const WordsBox box = BoxOfWords(surface, shown);
    const std::int32_t from = std::max(left, box.left);
    const std::int32_t to = std::min(right, box.right);
    if (from <= to && top <= box.bottom && bottom >= box.top) {
      // The slice across the words, its full height, so no glyph is drawn
      // twice over itself.
      RestoreBackground(parts, from, box.top, to - from, box.bottom - box.top);
      PrintReadable(surface, shown.words, shown.wordsLeft, shown.wordsTop, high,
                    SungGround(state), std::pair<double, double>{from, to + 1});
      mended = true;
    }
  }
  if (mended) {
    surface.SetFillColor(state.options.ballColor);
    surface.Circle(state.ball.x, state.ball.y, state.ball.radius,
                   state.options.ballColor);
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
  // The progress line's row, at the top of the room above the page.
  const std::int32_t lineY =
      std::max<std::int32_t>(0, top - RoundToInt32(TopMargin(surface)) + 1);
  MendUnderTheBall(parts, shown, lineY);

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
    const std::int32_t room = std::max<std::int32_t>(
        0, RoundToInt32(surface.ScaleWidth()) - 2 * indent);
    const std::int32_t length = static_cast<std::int32_t>(
        room * (tick - from) / std::max<std::int64_t>(1, due - from));
    if (length > shown.progress) {
      surface.Line(indent + shown.progress, lineY, indent + length, lineY + 1,
                   state.options.highlightColor);
      shown.progress = length;
    }
    if (!shown.wordsShown) {
      ShowNextWords(parts, shown, lineY);
    }
  }
  shown.ballSeen = true;
  shown.ballX = state.ball.x;
  shown.ballY = state.ball.y;
  surface.SetCurrentX(x);
  surface.SetCurrentY(y);
}

} // namespace cantalo
