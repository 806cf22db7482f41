#pragma once

// The player core on fakes, for its tests: a recording surface with simple
// metrics (every character 10 pixels wide, lines 10 high, so the indent is
// 50, the top margin 20 and the ball's radius 5), the fake device, clock,
// label and position bar, and the core over them.
#include "layout/wraplines.h"
#include "player/player.h"
#include "settings/displayoptions.h"
#include "testkit/fakeclock.h"
#include "testkit/fakepositionbar.h"
#include "testkit/fakesequencer.h"
#include "testkit/recordinglabel.h"
#include "testkit/recordingsurface.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace cantalo::testing {

inline constexpr Colour kBack = 0x00C0C0C0;
inline constexpr Colour kHigh = 0x0000FFFF;
inline constexpr Colour kBallColour = 0x00FF0000;
inline constexpr Colour kText = 0x00000000;
// A dark ground that the highlight colour stands out on.
inline constexpr Colour kGround = 0x00400000;

// One syllable of a test song: text, kind, tick.
struct SongSyllable {
  std::string text;
  std::int16_t kind = Joined;
  std::int32_t tick = 0;
};

struct SongSpec {
  std::int16_t division = 480;
  std::vector<TempoEntry> tempos{{500000, 0}};
  std::vector<SongSyllable> syllables;
};

// A song as the reader gives it: sentinels at both ends, the trailing one a
// beat after the last syllable.
inline void FillSong(const SongSpec &plan, PlayerState &state) {
  state.syllables.Clear();
  state.syllables.Append({kSentinelText, Joined, 0});
  std::int32_t last = 0;
  for (const SongSyllable &s : plan.syllables) {
    state.syllables.Append({s.text, s.kind, s.tick});
    last = s.tick;
  }
  state.syllables.Append({kSentinelText, Joined, last + plan.division});
  state.tempoMap.Clear();
  for (const TempoEntry &entry : plan.tempos) {
    state.tempoMap.Append(entry);
  }
  state.division = plan.division;
}

// "Twinkle twinkle" / "Little star", a beat (4 song-pointer units) apart.
inline SongSpec Twinkle() {
  SongSpec plan;
  plan.syllables = {{"Twin", ParagraphStart, 0}, {"kle ", Joined, 480},
                    {"twin", Joined, 960},       {"kle", Joined, 1440},
                    {"Lit", LineStart, 1920},    {"tle ", Joined, 2400},
                    {"star", Joined, 2880}};
  return plan;
}

inline std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

class Rig {
public:
  explicit Rig(double width = 400, double height = 200, double charWidth = 10,
               double lineHeight = 10)
      : surface(width, height, charWidth, lineHeight) {
    options = DefaultDisplayOptions();
    options.backColor = kBack;
    options.highlightColor = kHigh;
    options.ballColor = kBallColour;
    options.fontColor = kText;
  }

  // The core's share of Load on `plan`, with `options` as set.
  void Load(const SongSpec &plan) {
    state.options = options;
    surface.SetBackColor(options.backColor);
    surface.SetForeColor(options.fontColor);
    FillSong(plan, state);
    state.songRead = true;
    core =
        std::make_unique<PlayerCore>(state, surface, label, device, clock, bar);
    device.SetFileName("song.kar");
    device.SetUpdateInterval(0);
    static_cast<void>(device.Command(SequencerCommand::Open));
    core->PrepareLines();
    background = core->LoadBackground();
    core->SetStartingValues();
    Clear();
  }

  // The core's part of a resize around a new surface size: a playing song
  // stops, then the interim page shows.
  void Resize(double width, double height) {
    core->StopForResize();
    surface.Resize(width, height);
    core->ShowInterimPage();
  }

  // A status tick at clock `ms` and device position `position`, delivered
  // only while the ticks run. Returns whether it was delivered.
  bool Tick(std::int32_t ms, std::int32_t position) {
    clock.Set(ms);
    device.position = position;
    if (device.UpdateInterval() == 0) {
      return false;
    }
    device.Tick();
    return true;
  }

  // The drawing since the last Clear, one readable line per operation.
  std::vector<std::string> Ops() const {
    std::vector<std::string> out;
    for (const auto &op : surface.ops) {
      out.push_back(Describe(op));
    }
    return out;
  }
  std::vector<std::string> Calls() const { return device.calls; }
  void Clear() {
    surface.ops.clear();
    device.calls.clear();
  }

  static std::string ColourName(Colour colour) {
    if (colour == kBack) {
      return "back";
    }
    if (colour == kHigh) {
      return "high";
    }
    if (colour == kBallColour) {
      return "ball";
    }
    if (colour == kGround) {
      return "ground";
    }
    return Number(colour);
  }

  static std::string Describe(const RecordingSurface::Op &op) {
    using Kind = RecordingSurface::OpKind;
    switch (op.kind) {
    case Kind::Cls:
      return "cls";
    case Kind::Print:
      // Text in the highlight colour is "lit"; a clipped print gives its
      // slice.
      return "print " + Number(op.x1) + "," + Number(op.y1) + " '" +
             Visible(op.text) + "'" + (op.fore == kHigh ? " lit" : "") +
             (op.clipped
                  ? " from " + Number(op.sourceX) + " to " + Number(op.x2)
                  : "");
    case Kind::Line:
      return "box " + Number(op.x1) + "," + Number(op.y1) + " " +
             Number(op.x2) + "," + Number(op.y2) + " " + ColourName(op.colour);
    case Kind::Circle:
      return "circle " + Number(op.x1) + "," + Number(op.y1) + " r" +
             Number(op.x2) + " " + ColourName(op.colour);
    case Kind::PaintPicture:
      return "picture " + Number(op.x1) + "," + Number(op.y1) + " " +
             Number(op.x2) + "x" + Number(op.y2) + " from " +
             Number(op.sourceX) + "," + Number(op.sourceY) + " " +
             Number(op.sourceWidth) + "x" + Number(op.sourceHeight);
    }
    return "?";
  }

  // CR shown as '|'.
  static std::string Visible(std::string text) {
    for (char &c : text) {
      if (c == '\r') {
        c = '|';
      }
    }
    return text;
  }

  DisplayOptions options;
  PlayerState state;
  RecordingSurface surface;
  RecordingLabel label;
  FakeSequencer device;
  FakeClock clock;
  FakePositionBar bar;
  std::unique_ptr<PlayerCore> core;
  BackgroundLoad background = BackgroundLoad::None;
};

} // namespace cantalo::testing
