#include "player/ball.h"

#include "layout/composepage.h"
#include "platform/rounding.h"
#include "player/player.h"
#include "player/playerparts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cantalo {

namespace {

// A beat at entry `k`, in milliseconds, as heard at `tempoFactor` times the
// song's tempo.
double BeatMs(const TempoMap &tempoMap, int k, double tempoFactor) {
  return tempoMap[k].usPerQuarter / 1000.0 / tempoFactor;
}

// `part` / `whole`, at most 1. A whole of 0 (a gap of no time, a tempo of
// 0 µs a quarter) has no fraction: the ball is at the end of its hop, at
// rest over the next syllable.
float Fraction(double part, double whole) {
  if (!(whole > 0)) {
    return 1.0f;
  }
  return static_cast<float>(std::min(1.0, part / whole));
}

} // namespace

void EraseBall(const BallState &ball, const DisplayOptions &options,
               const IndexedArray<BitmapSlot, 1> &bitmapSlots,
               std::int16_t bitmapIndex, Surface &picture1) {
  picture1.SetFillColor(options.backColor);
  picture1.Circle(ball.x, ball.y, ball.radius, options.backColor);
  const PictureHandle picture =
      BackgroundPicture(options, bitmapSlots, bitmapIndex);
  if (picture == nullptr) {
    return;
  }
  const double bw =
      picture1.ScaleX(picture->Width(), ScaleUnit::Himetric, ScaleUnit::Pixels);
  const double bh = picture1.ScaleY(picture->Height(), ScaleUnit::Himetric,
                                    ScaleUnit::Pixels);
  const std::int32_t ox = ball.x - ball.radius;
  const std::int32_t oy = ball.y - ball.radius;
  const std::int32_t side = 2 * ball.radius + 1;
  if (!(ox < std::floor(bw) && oy < std::floor(bh))) {
    return;
  }
  // A square that runs past the picture is patched one pixel past its edge,
  // as the square's own last pixel is.
  const std::int32_t width =
      ox + side - 1 > std::floor(bw) ? RoundToInt32(bw - ox + 1) : side;
  const std::int32_t height =
      oy + side - 1 > std::floor(bh) ? RoundToInt32(bh - oy + 1) : side;
  picture1.PaintPicture(picture, ox, oy, width, height, ox, oy, width, height);
}

namespace {

// The gap the ball crosses, from the syllable highlighted last to the next:
// `ms` long and `quarters` long; the final stretch is timed by tempo entry
// `finalEntry`; the bounces follow entry `bounceEntry`, the last one the
// device has reached, whose start lies `bounceBeats` beats and `bounceMs` ms
// after the last syllable.
struct BallGap {
  double ms = 0;
  float quarters = 0;
  int finalEntry = 0;
  int bounceEntry = 0;
  float bounceBeats = 0;
  double bounceMs = 0;
};

BallGap MeasureGap(const TempoMap &tempoMap, std::int16_t tempoIndex,
                   std::int32_t lastTick, std::int32_t nextTick,
                   std::int16_t division, std::int32_t position,
                   double factor) {
  // The tempo in force at the last syllable.
  const int upper = tempoMap.Upper();
  int n = std::clamp<int>(tempoIndex, 1, upper);
  while (n < upper && tempoMap[n].tick < lastTick) {
    ++n;
  }
  while (n > 1 && lastTick < tempoMap[n].tick) {
    --n;
  }
  BallGap gap;
  int i = n;
  if (n == upper || tempoMap[n + 1].tick >= nextTick) {
    const double quarters = static_cast<double>(nextTick - lastTick) / division;
    gap.ms = RoundHalfEven(quarters * BeatMs(tempoMap, n, factor));
    gap.quarters = static_cast<float>(quarters);
  } else {
    std::int32_t acc = 0;
    // The running sum of quarters is kept in double, as the other durations
    // are: in single precision a gap of exactly two beats over several
    // entries came out a hair short and was taken for a shorter gap.
    double sum = 0;
    do {
      const std::int32_t from =
          lastTick < tempoMap[i].tick ? tempoMap[i].tick : lastTick;
      const double len =
          static_cast<double>(tempoMap[i + 1].tick - from) / division;
      acc = RoundToInt32(acc + len * BeatMs(tempoMap, i, factor));
      ++i;
      sum += len;
      if (position >= tempoMap[i].tick * 4.0 / division) {
        n = i;
        gap.bounceBeats = static_cast<float>(sum);
        gap.bounceMs = acc;
      }
    } while (i != upper && tempoMap[i + 1].tick < nextTick);
    const double rest =
        static_cast<double>(nextTick - tempoMap[i].tick) / division;
    gap.ms = RoundHalfEven(acc + rest * BeatMs(tempoMap, i, factor));
    gap.quarters = static_cast<float>(sum + rest);
  }
  gap.finalEntry = i;
  gap.bounceEntry = n;
  return gap;
}

// Where the ball is `elapsed` ms into `gap`: `h`, how far through its hop
// (0 to 1, below 0 before it starts), and whether the hop is the arc across
// to the next syllable rather than a bounce in place. One arc for a gap
// under two beats; else a bounce each beat and the arc over the final
// stretch.
struct HopPlace {
  float h = 0;
  bool across = false;
};

HopPlace PlaceInGap(const TempoMap &tempoMap, const BallGap &gap,
                    double elapsed, double factor) {
  if (std::floor(gap.quarters) <= 1) {
    return {Fraction(elapsed, gap.ms), true};
  }
  const double final = (gap.quarters - std::floor(gap.quarters - 1.0f)) *
                       BeatMs(tempoMap, gap.finalEntry, factor);
  if (gap.ms - elapsed <= final) {
    const double into = RoundHalfEven(elapsed - (gap.ms - final));
    return {Fraction(into, final), true};
  }
  const double beat = BeatMs(tempoMap, gap.bounceEntry, factor);
  const double t =
      RoundHalfEven(elapsed - gap.bounceMs +
                    (gap.bounceBeats - std::floor(gap.bounceBeats)) * beat);
  if (!(beat > 0)) {
    return {1.0f, false};
  }
  const double beats = t / beat;
  return {static_cast<float>(std::min(1.0, beats - std::floor(beats))), false};
}

} // namespace

void MoveBall(PlayerParts &parts) {
  BallState &ball = parts.state.ball;
  const PlayerState &state = parts.state;
  const SyllableArray &syllables = state.syllables;
  const DisplayOptions &options = state.options;
  const std::int16_t division = state.division;
  Surface &picture1 = parts.picture1;
  const std::int32_t position = parts.device.Position();
  const int s = state.syllableIndex;
  const double factor = state.tempoFactor > 0 ? state.tempoFactor : 1.0;
  if (s > syllables.Upper() || s < 1 || state.tempoMap.Empty() ||
      division <= 0) {
    return;
  }
  const Syllable &next = syllables[s];
  if (SongPointer(next.tick, division) < position) {
    // The device is past the next syllable; the next tick highlights it.
    return;
  }
  const double savedX = RoundHalfEven(picture1.CurrentX());
  const double savedY = RoundHalfEven(picture1.CurrentY());
  EraseBall(ball, options, state.bitmapSlots, state.bitmapIndex, picture1);

  const Syllable &last = syllables[s - 1];
  const std::int32_t now = parts.clock.timeGetTime();
  const double elapsed =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                static_cast<std::uint32_t>(ball.timeMark));
  const BallGap gap = MeasureGap(state.tempoMap, state.tempoIndex, last.tick,
                                 next.tick, division, position, factor);
  const double reach = 0.5 * picture1.TextWidth(last.text + next.text);
  const HopPlace place = PlaceInGap(state.tempoMap, gap, elapsed, factor);
  float h = place.h;
  // Across, the ball moves on by half the pair's width; bouncing, it stays.
  const std::int32_t x =
      place.across ? RoundToInt32(ball.anchorX + h * reach) : ball.anchorX;
  h = std::max(0.0f, h);

  const std::int16_t top =
      PageTop(picture1, options.numLines, options.vertJust);
  const double topMargin = TopMargin(picture1);
  const double pi = 4 * std::atan(1.0);
  std::int32_t y = RoundToInt32(
      top - ball.radius - (topMargin - 2 * ball.radius) * std::sin(h * pi));
  // Never lower than resting just above the current line.
  y = std::min<std::int32_t>(y, top - ball.radius - 1);
  ball.x = RoundToInt16(x);
  ball.y = RoundToInt16(y);

  picture1.SetFillColor(options.ballColor);
  picture1.Circle(ball.x, ball.y, ball.radius, options.ballColor);
  picture1.SetCurrentX(savedX);
  picture1.SetCurrentY(savedY);
}

} // namespace cantalo
