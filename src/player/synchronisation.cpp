#include "player/synchronisation.h"

#include "layout/composepage.h"
#include "layout/wraplines.h"
#include "platform/rounding.h"
#include "player/ball.h"
#include "player/countin.h"
#include "player/highlight.h"
#include "player/player.h"

#include <algorithm>
#include <string>

namespace cantalo {

namespace {

// EraseBall, keeping the print position: drawing a circle leaves it at the
// centre, and it holds the highlight edge that the ticks go on from when play
// resumes.
void EraseTheBall(PlayerParts &parts) {
  const PlayerState &state = parts.state;
  Surface &surface = parts.picture1;
  const double x = surface.CurrentX();
  const double y = surface.CurrentY();
  EraseBall(state.ball, state.options, state.bitmapSlots, state.bitmapIndex,
            surface);
  surface.SetCurrentX(x);
  surface.SetCurrentY(y);
}

// The due syllable `s` opens a display line: the page is composed again from
// that line, with `s` highlighted.
void TurnPage(PlayerParts &parts, int s, std::int16_t top) {
  PlayerState &state = parts.state;
  Surface &surface = parts.picture1;
  const Syllable &syllable = state.syllables[s];
  const std::string_view t = WithoutLeadingSpaces(syllable.text);
  const double indentWidth = IndentWidth(surface);
  state.ball.anchorX = RoundToInt16(indentWidth + 0.5 * surface.TextWidth(t));
  // Held at the last display line: after a drag dropped on the bar's own
  // value and a resize, the wrap before play leaves `lineIndex` on the line
  // of the next syllable, one ahead.
  state.lineIndex = static_cast<std::int16_t>(
      std::min<int>(state.lineIndex + 1, state.displayLines.Upper()));
  state.pageText = ComposePage(surface, state.displayLines, state.lineIndex,
                               state.options.numLines);
  surface.Cls();
  surface.SetCurrentX(0);
  surface.SetCurrentY(top);
  surface.Print(state.pageText);
  const double x0 = RoundHalfEven(indentWidth);
  // The trailing sentinel can open a display line (when the rest of a
  // wrapped last line begins inside its last syllable); it turns the page
  // but, as everywhere else, is never highlighted.
  if (s == LastSyllable(state)) {
    state.lit = LitSyllable{};
    surface.SetCurrentX(x0);
    surface.SetCurrentY(top);
    surface.Print(t);
    surface.SetCurrentX(x0);
    return;
  }
  LightSyllable(parts, s, t, syllable.text, x0, indentWidth, top);
}

// The due syllable `s` is joined to the one before: that one's highlight is
// removed and `s` is highlighted.
void MoveHighlight(PlayerParts &parts, int s, std::int16_t top) {
  PlayerState &state = parts.state;
  Surface &surface = parts.picture1;
  const Syllable &previous = state.syllables[s - 1];
  const Syllable &syllable = state.syllables[s];
  std::int32_t g = RoundToInt32(surface.TextHeight(previous.text));
  std::int32_t left = 0;
  std::string_view pt;
  if (previous.kind != Joined) {
    left = RoundToInt32(IndentWidth(surface));
    pt = WithoutLeadingSpaces(previous.text);
  } else {
    left = RoundToInt32(surface.CurrentX() - surface.TextWidth(previous.text));
    pt = previous.text;
  }
  const std::int32_t w = RoundToInt32(surface.TextWidth(pt));
  state.ball.anchorX = RoundToInt16(
      state.ball.anchorX + 0.5 * (w + surface.TextWidth(syllable.text)));
  if (state.player.highlightStyle != HighlightStyle::Box) {
    // The syllable before stays lit: the line fills as it is sung.
    FinishLit(parts);
    const double exactLeft = state.lit.left + state.lit.width;
    const std::int32_t m = left + w;
    if (s != LastSyllable(state)) {
      LightSyllable(parts, s, syllable.text, syllable.text, m, exactLeft, top);
    } else {
      surface.SetCurrentX(m);
    }
    return;
  }
  const Colour box = state.options.backColor;
  surface.Line(left, top, left + w, top + g, box);
  const std::int32_t m = RoundToInt32(surface.CurrentX());
  PatchPicture(parts, left, top, w, g);
  surface.SetCurrentX(left);
  surface.SetCurrentY(top);
  surface.Print(pt);
  if (s != LastSyllable(state)) {
    LightSyllable(parts, s, syllable.text, syllable.text, m, m, top);
  }
}

} // namespace

void StatusTick(PlayerParts &parts) {
  PlayerState &state = parts.state;
  Sequencer &device = parts.device;
  const int last = LastSyllable(state);

  // Start and end.
  if (state.syllableIndex > last) {
    device.SetUpdateInterval(0);
    return;
  }
  // The music ended (or never started) while the lyrics had not: nothing
  // else would ever stop the ticks, so the synchronisation ends here.
  if (device.Mode() != SequencerMode::Playing) {
    device.SetUpdateInterval(0);
    if (state.options.showBall) {
      EraseTheBall(parts);
    }
    return;
  }
  if (state.syllableIndex < 1) {
    // From the bar, held to a syllable that can fall due.
    state.syllableIndex = std::clamp(parts.vscroll1.Value() + 1, 1, last);
  }

  if (state.ball.timeMark == 0) {
    state.ball.timeMark = parts.clock.timeGetTime();
  }

  // Tempo: at most one entry a tick.
  if (state.tempoIndex < state.tempoMap.Upper() &&
      device.Position() >=
          SongPointer(state.tempoMap[state.tempoIndex + 1].tick,
                      state.division)) {
    ++state.tempoIndex;
  }

  parts.vscroll1.SetValue(state.syllableIndex);

  const int s = state.syllableIndex;
  if (device.Position() >=
      SongPointer(state.syllables[s].tick, state.division)) {
    state.ball.timeMark = parts.clock.timeGetTime();
    const std::int16_t top =
        PageTop(parts.picture1, state.options.numLines, state.options.vertJust);
    if (state.syllables[s].kind != Joined) {
      TurnPage(parts, s, top);
    } else {
      MoveHighlight(parts, s, top);
    }
    if (s == last) {
      // One beat after the last syllable: the lyrics are finished; the
      // music plays on.
      device.SetUpdateInterval(0);
      if (state.options.showBall) {
        EraseTheBall(parts);
      }
    }
    ++state.syllableIndex;
  }

  WipeTick(parts);
  if (state.options.showBall) {
    MoveBall(parts);
  }
  CountInTick(parts);
}

} // namespace cantalo
