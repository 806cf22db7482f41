#include "player/transport.h"

#include "layout/composepage.h"
#include "layout/wraplines.h"
#include "platform/rounding.h"
#include "player/highlight.h"
#include "player/player.h"

#include <algorithm>

namespace cantalo {

namespace {

void Stop(Sequencer &device) {
  // The player reads nothing back from a stop.
  static_cast<void>(device.Command(SequencerCommand::Stop));
  device.SetUpdateInterval(0);
}

void PrintPage(PlayerParts &parts, std::int16_t top) {
  Surface &surface = parts.picture1;
  surface.SetCurrentX(0);
  surface.SetCurrentY(top);
  surface.Print(parts.state.pageText);
}

// The display line to compose from, held within 1..D.
int PageLine(const PlayerState &state, int k) {
  return std::clamp(k, 1, std::max(1, state.displayLines.Upper()));
}

// `tempoIndex` moved to the last entry whose tick is not above `tick`.
void FollowTempo(PlayerState &state, std::int32_t tick) {
  const int upper = state.tempoMap.Upper();
  int n = std::clamp<int>(state.tempoIndex, 1, std::max(1, upper));
  while (n < upper && state.tempoMap[n].tick < tick) {
    ++n;
  }
  while (n > 1 && tick < state.tempoMap[n].tick) {
    --n;
  }
  state.tempoIndex = static_cast<std::int16_t>(n);
}

} // namespace

void ResetBall(PlayerParts &parts) {
  BallState &ball = parts.state.ball;
  ball.anchorX = RoundToInt16(0.5 * IndentWidth(parts.picture1));
  ball.x = ball.anchorX;
  ball.y = RoundToInt16(TopMargin(parts.picture1) - ball.radius);
  ball.timeMark = 0;
}

void Play(PlayerParts &parts) {
  PlayerState &state = parts.state;
  const int value = parts.vscroll1.Value();
  if (value >= LastSyllable(state)) {
    return;
  }
  if (state.relayoutPending) {
    WrapLines(parts.picture1, state.syllables, state.sourceLines,
              state.displayLines, state.lineIndex,
              static_cast<std::int16_t>(value + 1));
    state.relayoutPending = false;
    parts.label1.SetCaption("");
    parts.label1.Refresh();
    Seek(parts);
  }
  parts.device.SetUpdateInterval(1);
}

void Pause(PlayerParts &parts) {
  PlayerState &state = parts.state;
  parts.device.SetUpdateInterval(0);
  state.ball.timeMark = 0;
  // Between a start and the first tick this asks for -2; the bar holds it
  // at 0.
  parts.vscroll1.SetValue(state.syllableIndex - 1);
}

void Rewind(PlayerParts &parts) {
  PlayerState &state = parts.state;
  if (parts.device.Mode() == SequencerMode::Playing) {
    Stop(parts.device);
  }
  parts.device.SetFrom(0);
  state.syllableIndex = -1;
  state.tempoIndex = 1;
  state.lineIndex = 0;
  ResetBall(parts);
  parts.vscroll1.SetValue(0);
}

void Drag(PlayerParts &parts) {
  Stop(parts.device);
}

namespace {

// The bar moved to 0: the first page, nothing lit, the ball at its start
// and the device at the song's start.
void SeekToTheStart(PlayerParts &parts, std::int16_t top) {
  PlayerState &state = parts.state;
  state.pageText = ComposePage(parts.picture1, state.displayLines,
                               PageLine(state, 1), state.options.numLines);
  PrintPage(parts, top);
  parts.picture1.SetCurrentX(IndentWidth(parts.picture1));
  parts.device.SetFrom(0);
  ResetBall(parts);
  state.syllableIndex = -1;
  state.tempoIndex = 1;
  state.lineIndex = 0;
}

// Syllable `v`, sought, lit on the page just printed (with the syllables
// sung before it on its line in the styles that light them), and the ball
// resting over it.
void LightTheSyllableSought(PlayerParts &parts, int v, std::int16_t top) {
  PlayerState &state = parts.state;
  Surface &surface = parts.picture1;
  const Syllable &syllable = state.syllables[v];
  const double indentWidth = IndentWidth(surface);
  // v's left edge: the indent and the widths of the syllables before it on
  // its display line, rounded after each one. A syllable that opens the line
  // is measured without its leading spaces, as the page prints it (display
  // lines are trimmed) and as the status tick measures it; measured whole, a
  // line opener with a leading space would put the box and the text one
  // space right of the page's, and leave a strip of highlight that the next
  // tick does not erase.
  const auto shown = [](const Syllable &s) {
    return s.kind != Joined ? WithoutLeadingSpaces(s.text)
                            : std::string_view(s.text);
  };
  std::int32_t x = RoundToInt32(indentWidth);
  int opener = v;
  for (int e = v; e > 0 && state.syllables[e].kind == Joined;) {
    --e;
    x = RoundToInt32(x + surface.TextWidth(shown(state.syllables[e])));
    opener = e;
  }
  const std::string_view ct = shown(syllable);
  BallState &ball = state.ball;
  ball.anchorX = RoundToInt16(x + 0.5 * surface.TextWidth(ct));
  ball.y = RoundToInt16(top - ball.radius - 1);
  double exactLeft = indentWidth;
  if (state.player.highlightStyle != HighlightStyle::Box) {
    // The syllables sung before v on its line are lit as well.
    std::string before;
    for (int e = opener; e < v; ++e) {
      before += shown(state.syllables[e]);
    }
    PrintSung(parts, before, indentWidth, top);
    exactLeft += surface.TextWidth(before);
  }
  LightSyllable(parts, v, ct, syllable.text, x, exactLeft, top);
  FinishLit(parts);
}

} // namespace

void Seek(PlayerParts &parts) {
  PlayerState &state = parts.state;
  Surface &surface = parts.picture1;
  PositionBar &bar = parts.vscroll1;
  if (bar.Value() == state.syllableIndex) {
    // The tick's own updates of the bar.
    return;
  }
  parts.label1.SetCaption("");
  if (parts.device.Mode() == SequencerMode::Playing) {
    // Clicked during playback, or moved by a pause: one more step back (at
    // 0 the bar holds the -1 asked for at 0, and nothing runs).
    Stop(parts.device);
    bar.SetValue(bar.Value() - 1);
  }
  surface.Cls();
  // The count-in's drawings went with the page.
  state.countIn = CountInState{};
  if (state.relayoutPending) {
    WrapLines(surface, state.syllables, state.sourceLines, state.displayLines,
              state.lineIndex, static_cast<std::int16_t>(bar.Value()));
    state.relayoutPending = false;
  }
  const int v = bar.Value();
  state.syllableIndex = v;
  const std::int16_t top =
      PageTop(surface, state.options.numLines, state.options.vertJust);

  if (v == 0) {
    SeekToTheStart(parts, top);
    return;
  }

  const Syllable &syllable = state.syllables[v];
  FollowTempo(state, syllable.tick);
  int lines = 0;
  for (int k = 0; k <= v; ++k) {
    if (state.syllables[k].kind != Joined) {
      ++lines;
    }
  }
  state.lineIndex = static_cast<std::int16_t>(lines);
  state.pageText = ComposePage(surface, state.displayLines,
                               PageLine(state, lines), state.options.numLines);
  PrintPage(parts, top);

  if (v == LastSyllable(state)) {
    // The trailing sentinel: nothing highlighted, and play starts nothing
    // until the bar moves back.
    parts.device.SetFrom(parts.device.Length());
    state.syllableIndex = v + 1;
    return;
  }

  LightTheSyllableSought(parts, v, top);
  state.ball.timeMark = 0;
  parts.device.SetFrom(SongPointer(syllable.tick, state.division));
  state.syllableIndex = -1;
}

} // namespace cantalo
