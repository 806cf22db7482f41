/*
 * Plays random songs through the player core on fakes and checks, after each random user action or
 * device event, that its indices stay in range and its drawing stays where it belongs. A run draws
 * a surface, options and a song from one seeded generator, loads them into a Rig, then repeats
 * act, check, clear. The check feeds the step's drawing to a model that lives for the whole run,
 * so highlight boxes left by earlier steps still count. Since each draw moves the generator on,
 * adding or reordering one changes what every seed plays.
 */
#include "playerrig.h"

#include "layout/composepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <sstream>
#include <tuple>
#include <vector>

namespace cantalo::testing {
namespace {

using Rect = std::tuple<double, double, double, double>;

// The units a run's surface sizes are multiples of, so that a size drawn later still fits the same
// text.
struct Limits {
  double charWidth;
  double lineHeight;
};

// A random small song: syllables of one to five letters, each ending a word
// or joined to the next (never two joins in a row, so no word is wider than
// the narrowest surface's wrap width), random kinds and gaps (some of no
// time), one to three tempos (some of 0 µs).
SongSpec RandomSong(std::mt19937 &random) {
  // Both ends are included: pick(0, 4) can give any of the five divisions.
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  SongSpec plan;
  const std::int16_t divisions[] = {1, 3, 96, 480, 960};
  plan.division = divisions[pick(0, 4)];
  // SongSpec starts with a default tempo at tick 0, which would otherwise stand before the random
  // ones.
  plan.tempos.clear();
  const int tempos = pick(1, 3);
  std::int32_t tempoTick = 0;
  for (int k = 0; k < tempos; ++k) {
    const std::int32_t us = pick(0, 9) == 0 ? 0 : pick(1, 8) * 125000;
    plan.tempos.push_back({us, tempoTick});
    // A pick of 0 leaves the next tempo on the same tick as this one.
    tempoTick += pick(0, 3) * plan.division;
  }
  const int n = pick(1, 12);
  std::int32_t tick = pick(0, 2) * plan.division;
  bool joinedBefore = false;
  for (int k = 1; k <= n; ++k) {
    std::string text(static_cast<std::size_t>(pick(1, 5)), 'a');
    for (char &c : text) {
      c = static_cast<char>('a' + pick(0, 25));
    }
    // A leading space also ends the word before it, even if the last syllable was left joined.
    if (pick(0, 5) == 0) {
      text.insert(0, " ");
    }
    const bool join = !joinedBefore && pick(0, 2) == 0;
    if (!join) {
      text += ' ';
    }
    joinedBefore = join;
    std::int16_t kind = Joined;
    if (k == 1) {
      kind = ParagraphStart;
    } else if (pick(0, 3) == 0) {
      kind = pick(0, 2) == 0 ? ParagraphStart : LineStart;
    }
    plan.syllables.push_back({text, kind, tick});
    // Ticks can repeat but not fall. The halving is in whole ticks, so at division 1 the picks 1,
    // 2 and 3 give gaps of 0, 1 and 1.
    tick += pick(0, 4) == 0 ? 0 : pick(1, 3) * plan.division / 2;
  }
  return plan;
}

// What the surface shows, followed through the drawing: the highlight boxes
// left standing.
struct SurfaceModel {
  std::vector<Rect> highlights;
  bool stale = false; // a page left from before a relayout (see below)

  void Follow(const RecordingSurface::Op &op) {
    using Kind = RecordingSurface::OpKind;
    if (op.kind == Kind::Cls) {
      highlights.clear();
      stale = false;
    } else if (op.kind == Kind::Line && op.colour == kHigh) {
      // Boxes are added without looking for an equal one, so a syllable lit twice with no erasing
      // between counts as two.
      highlights.emplace_back(op.x1, op.y1, op.x2, op.y2);
    } else if (op.kind == Kind::Line && op.colour == kBack) {
      // Only a box covered whole is gone, shared edges included. A highlight from x 50 to 70
      // survives an erasure from 50 to 60.
      std::erase_if(highlights, [&](const Rect &r) {
        return std::get<0>(r) >= op.x1 && std::get<1>(r) >= op.y1 &&
               std::get<2>(r) <= op.x2 && std::get<3>(r) <= op.y2;
      });
    }
  }
};

// What the sequences did, to show that they reach the interesting paths.
struct Tally {
  int highlights = 0;
  int pageTurns = 0;
  int balls = 0;
  int ends = 0;
};

// Good for one Run: the history is not cleared between calls. The tally is held by reference and
// must outlive the runner.
class Runner {
public:
  Runner(std::uint32_t seed, Tally &tally) : random_(seed), tally_(tally) {}

  int Pick(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
  }

  // A surface at least four lines high and wide enough for two indents and
  // the widest word.
  void RandomSize(double &width, double &height) {
    // At least 22 characters: ten for the indents and twelve for the longest word with its outer
    // spaces, such as " abcde" joined to "fghij ".
    width = (10 + 12 + Pick(0, 30)) * limits_.charWidth;
    height = (4 + Pick(0, 12)) * limits_.lineHeight;
  }

  void Run(int steps) {
    // Set before the first RandomSize, which multiplies by these.
    limits_ = {static_cast<double>(2 * Pick(2, 5)),
               static_cast<double>(Pick(8, 16))};
    double width = 0;
    double height = 0;
    RandomSize(width, height);
    Rig rig(width, height, limits_.charWidth, limits_.lineHeight);
    rig.options.showBall = Pick(0, 3) != 0;
    rig.options.numLines = static_cast<std::int16_t>(Pick(-1, 4));
    // A line count of 0 is replaced by the automatic setting; -1 goes through as drawn.
    if (rig.options.numLines == 0) {
      rig.options.numLines = kAutoLines;
    }
    rig.options.vertJust = static_cast<std::int16_t>(Pick(0, 2));
    if (Pick(0, 2) == 0) {
      rig.options.useBitmap = true;
      rig.options.bitmapFile = "bg.bmp";
      rig.surface.pictures["bg.bmp"] = {
          std::make_shared<FakePicture>(Pick(0, 600) * 13.3,
                                        Pick(0, 300) * 13.3),
          0};
    }
    const SongSpec plan = RandomSong(random_);
    // Load copies the options into the state, so they have to be complete by now.
    rig.Load(plan);
    // The device ends on the last syllable or up to 8 song-pointer units, two beats, after it.
    rig.device.length =
        SongPointer(plan.syllables.back().tick, plan.division) + Pick(0, 8);
    std::int32_t now = 1000;
    SurfaceModel model;
    for (int step = 0; step < steps; ++step) {
      const int action = Pick(0, 99);
      // The drawing of a step is on the surface as it stood (a resize stops
      // the playback before the surface changes).
      const Bounds bounds = BoundsOf(rig);
      std::ostringstream what;
      if (action < 50) {
        now += Pick(0, 700);
        // Clock and position advance independently, so the core meets ticks where time passes and
        // the music stands still, and jumps of up to 6 units.
        if (rig.device.Mode() == SequencerMode::Playing) {
          rig.device.position += Pick(0, 6);
        }
        what << "tick " << now << " " << rig.device.position;
        // Taken before the tick so that only the step past the last syllable counts as an end, not
        // each later tick spent there.
        const std::int32_t before = rig.state.syllableIndex;
        if (rig.Tick(now, rig.device.position)) {
          tally_.ends += before <= rig.state.syllables.Upper() &&
                         rig.state.syllableIndex > rig.state.syllables.Upper();
          for (const auto &op : rig.surface.ops) {
            using Kind = RecordingSurface::OpKind;
            tally_.highlights += op.kind == Kind::Line && op.colour == kHigh;
            tally_.pageTurns += op.kind == Kind::Cls;
            tally_.balls += op.kind == Kind::Circle && op.colour == kBallColour;
          }
        }
      } else if (action < 62) {
        what << "play";
        // Read before the press, which may itself carry out the relayout.
        const bool pending = rig.state.relayoutPending;
        const std::size_t before = rig.surface.ops.size();
        rig.device.PressPlay();
        const bool drew = std::any_of(
            rig.surface.ops.begin() + static_cast<std::ptrdiff_t>(before),
            rig.surface.ops.end(), [](const auto &op) {
              return op.kind == RecordingSurface::OpKind::Cls;
            });
        // A play after a drag dropped on the bar's own value and a resize
        // wraps the lines anew without drawing: the page standing is the
        // old width's, and what it shows is no longer followed.
        if (pending && !rig.state.relayoutPending && !drew) {
          model.stale = true;
        }
      } else if (action < 68) {
        what << "pause";
        rig.device.PressPause();
      } else if (action < 71) {
        what << "rewind";
        rig.device.PressRewind();
      } else if (action < 79) {
        // Reaches three past either end, to show that the bar's value is still held in range
        // afterwards.
        const int value = Pick(-3, rig.state.syllables.Upper() + 3);
        what << "click " << value;
        rig.bar.Click(value);
      } else if (action < 85) {
        const int value = Pick(-3, rig.state.syllables.Upper() + 3);
        what << "drag " << value;
        rig.bar.Drag(value);
      } else if (action < 92) {
        RandomSize(width, height);
        what << "resize " << width << " " << height;
        rig.Resize(width, height);
      } else if (action < 96) {
        what << "end";
        rig.device.End();
      } else {
        what << "position " << rig.device.position;
        // No tick is sent here: the core meets the earlier position at a later event. The history
        // line above gives the position before the move.
        rig.device.position = std::max(0, rig.device.position - Pick(0, 8));
      }
      history_ += what.str() + "\n";
      Check(rig, model, bounds);
      // Stops at the first failing step, while the surface still holds just that step's drawing
      // for the report.
      if (::testing::Test::HasFailure()) {
        std::ostringstream song;
        for (const Syllable &syllable : rig.state.syllables) {
          song << syllable.kind << " '" << syllable.text << "' "
               << syllable.tick << "\n";
        }
        std::string drawn;
        for (const auto &op : rig.Ops()) {
          drawn += op + "\n";
        }
        ADD_FAILURE() << "song:\n"
                      << song.str() << "after:\n"
                      << history_ << "drawing:\n"
                      << drawn;
        return;
      }
      // Without this the next Check would follow the same boxes again and count them twice.
      rig.surface.ops.clear();
      rig.device.calls.clear();
    }
  }

private:
  struct Bounds {
    double width;
    double height;
    std::int16_t top;
  };
  static Bounds BoundsOf(Rig &rig) {
    return {rig.surface.ScaleWidth(), rig.surface.ScaleHeight(),
            PageTop(rig.surface, rig.state.options.numLines,
                    rig.state.options.vertJust)};
  }

  void Check(Rig &rig, SurfaceModel &model, const Bounds &bounds) {
    const PlayerState &state = rig.state;
    const int last = state.syllables.Upper();
    // Index 0 is the leading sentinel and is not allowed; last + 1 is the song run out, which Run
    // counts as an end.
    EXPECT_TRUE(state.syllableIndex == -1 ||
                (state.syllableIndex >= 1 && state.syllableIndex <= last + 1))
        << state.syllableIndex;
    EXPECT_GE(rig.bar.Value(), 0);
    EXPECT_LE(rig.bar.Value(), last);
    EXPECT_GE(state.lineIndex, 0);
    EXPECT_LE(state.lineIndex, state.displayLines.Upper());
    EXPECT_GE(state.tempoIndex, 1);
    EXPECT_LE(state.tempoIndex, state.tempoMap.Upper());
    const double width = bounds.width;
    const double height = bounds.height;
    const std::int16_t top = bounds.top;
    using Kind = RecordingSurface::OpKind;
    for (const auto &op : rig.surface.ops) {
      model.Follow(op);
      switch (op.kind) {
      case Kind::Print:
      case Kind::Line:
        // The page and its boxes start inside the surface; only its last
        // lines run off the bottom.
        EXPECT_GE(op.x1, 0);
        EXPECT_LT(op.x1, width);
        EXPECT_GE(op.y1, 0);
        EXPECT_LT(op.y1, height);
        break;
      case Kind::PaintPicture:
        EXPECT_GE(op.x1, 0);
        EXPECT_GE(op.y1, 0);
        break;
      case Kind::Circle:
        // Here x2 is the radius. With radius 5 and a page top of 20, the centre must lie from 5 to
        // just under 15.
        if (op.colour == kBallColour) {
          // Over the page's first line, inside the surface's top.
          EXPECT_GE(op.y1 - op.x2, 0);
          EXPECT_LT(op.y1 + op.x2, top);
        }
        break;
      case Kind::Cls:
        break;
      }
    }
    if (!model.stale) {
      std::ostringstream boxes;
      for (const auto &[x1, y1, x2, y2] : model.highlights) {
        boxes << x1 << "," << y1 << " " << x2 << "," << y2 << "; ";
      }
      // No box at all is also right, as after a page is cleared.
      EXPECT_LE(model.highlights.size(), 1u) << boxes.str();
    }
  }

  std::mt19937 random_;
  Tally &tally_;
  Limits limits_{};
  std::string history_;
};

TEST(PlayerRandomised, InvariantsHoldOverRandomSequencesOnRandomSongs) {
  Tally tally;
  for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
    SCOPED_TRACE(seed);
    Runner runner(seed, tally);
    runner.Run(60);
    // A failure stays set for the whole test, so going on would only stop each later seed after
    // its first step.
    if (HasFailure()) {
      return;
    }
  }
  // These floors keep the test from passing on sequences where little happens. Only delivered
  // ticks are tallied, so changing the action shares or the song generator can break them with the
  // core unchanged.
  EXPECT_GT(tally.highlights, 5000);
  EXPECT_GT(tally.pageTurns, 3000);
  EXPECT_GT(tally.balls, 5000);
  EXPECT_GT(tally.ends, 300);
  std::cout << "highlights " << tally.highlights << ", page turns "
            << tally.pageTurns << ", balls " << tally.balls << ", ends "
            << tally.ends << "\n";
}

} // namespace
} // namespace cantalo::testing
