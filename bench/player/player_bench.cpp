// Cost of one status tick of the player core: one with nothing due (the ball
// only), one that moves the highlight to a joined syllable, and one that
// turns the page; with and without a background picture; on the Qt lyric
// surface (offscreen, drawing into its image: the screen repaint is held to
// display frames and is not part of a tick) and on the recording surface.
// Each tick is timed alone; the counters give its median and 99th
// percentile in µs. Goals: a ball-only tick below 50 µs, a page turn far
// below a 16 ms frame.
#include "platform/qt/qtsurface.h"
#include "player/player.h"
#include "settings/displayoptions.h"
#include "testkit/fakeclock.h"
#include "testkit/fakepositionbar.h"
#include "testkit/fakesequencer.h"
#include "testkit/recordinglabel.h"
#include "testkit/recordingsurface.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::FakeClock;
using testing::FakePositionBar;
using testing::FakeSequencer;
using testing::RecordingLabel;
using testing::RecordingSurface;

enum class TickKind { BallOnly, Joined, PageTurn };
enum class SurfaceKind { Qt, Recording };

constexpr int kLines = 40;
constexpr int kPerLine = 6;
constexpr std::int16_t kDivision = 480;

// A song of 40 lines of six syllables, a beat apart; a paragraph every four
// lines.
void FillSong(PlayerState &state) {
  const char *words[] = {"Twin", "kle, ", "twin", "kle, ", "lit", "tle star, "};
  state.syllables.Append({kSentinelText, Joined, 0});
  std::int32_t tick = 0;
  for (int line = 0; line < kLines; ++line) {
    for (int k = 0; k < kPerLine; ++k) {
      std::int16_t kind = Joined;
      if (k == 0) {
        kind = line % 4 == 0 ? ParagraphStart : LineStart;
      }
      state.syllables.Append({words[k], kind, tick});
      tick += kDivision;
    }
  }
  state.syllables.Append({kSentinelText, Joined, tick});
  state.tempoMap.Append({500000, 0});
  state.division = kDivision;
  state.songRead = true;
}

// The index of syllable `k` (0-based) of line `line` (0-based).
int SyllableAt(int line, int k) { return 1 + line * kPerLine + k; }

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) {
    return 0;
  }
  std::sort(samples.begin(), samples.end());
  const auto at = static_cast<std::size_t>(
      fraction * static_cast<double>(samples.size() - 1));
  return samples[at];
}

void BM_Tick(benchmark::State &bench, SurfaceKind surfaceKind, TickKind kind,
             bool picture) {
  std::unique_ptr<QtSurface> qt;
  std::unique_ptr<RecordingSurface> recording;
  Surface *surface = nullptr;
  if (surfaceKind == SurfaceKind::Qt) {
    qt = std::make_unique<QtSurface>();
    qt->resize(520, 200);
    qt->SetFont(SurfaceFont{"DejaVu Sans", 12, false, false});
    surface = qt.get();
  } else {
    recording = std::make_unique<RecordingSurface>(520, 200, 8, 16);
    surface = recording.get();
  }
  PlayerState state;
  state.options = DefaultDisplayOptions();
  state.options.backColor = 0x00C0C0C0;
  surface->SetBackColor(state.options.backColor);
  FillSong(state);
  RecordingLabel label;
  FakeSequencer device;
  FakeClock clock(1000);
  FakePositionBar bar;
  PlayerCore core(state, *surface, label, device, clock, bar);
  if (picture) {
    state.options.useBitmap = true;
    PictureHandle image;
    if (qt) {
      QImage bitmap(300, 120, QImage::Format_RGB32);
      bitmap.fill(0x336699);
      image = std::make_shared<QtPicture>(bitmap, qt->logicalDpiX(),
                                          qt->logicalDpiY());
    } else {
      image = std::make_shared<testing::FakePicture>(300 * 2540.0 / 96,
                                                     120 * 2540.0 / 96);
    }
    state.bitmapSlots.Append({image, 0});
    state.bitmapIndex = 1;
    surface->SetPicture(image);
  }
  static_cast<void>(device.Command(SequencerCommand::Open));
  core.PrepareLines();
  core.SetStartingValues();

  // Stand before the due syllable s: the one before it highlighted, the
  // ticks running.
  const int s =
      kind == TickKind::PageTurn ? SyllableAt(10, 0) : SyllableAt(10, 3);
  bar.SetValue(s - 1);
  device.PressPlay();
  device.position = SongPointer(state.syllables[s - 1].tick, kDivision);
  device.Tick();
  const PlayerState ready = state;
  const double edge = surface->CurrentX();
  const std::int32_t due = SongPointer(state.syllables[s].tick, kDivision);

  std::vector<double> samples;
  std::int32_t now = 1000;
  for (auto _ : bench) {
    now += 7;
    clock.Set(now);
    if (kind == TickKind::BallOnly) {
      device.position = due - 1;
    } else {
      state.syllableIndex = ready.syllableIndex;
      state.lineIndex = ready.lineIndex;
      state.ball = ready.ball;
      surface->SetCurrentX(edge);
      device.position = due;
    }
    const auto start = std::chrono::steady_clock::now();
    device.Tick();
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    bench.SetIterationTime(seconds);
    samples.push_back(seconds * 1e6);
    if (recording && recording->ops.size() > 4096) {
      recording->ops.clear();
    }
  }
  bench.counters["median_us"] = Percentile(samples, 0.5);
  bench.counters["p99_us"] = Percentile(samples, 0.99);
}

void Register() {
  const struct {
    const char *name;
    SurfaceKind kind;
  } surfaces[] = {{"Qt", SurfaceKind::Qt},
                  {"Recording", SurfaceKind::Recording}};
  const struct {
    const char *name;
    TickKind kind;
  } ticks[] = {{"BallOnly", TickKind::BallOnly},
               {"JoinedSyllable", TickKind::Joined},
               {"PageTurn", TickKind::PageTurn}};
  for (const auto &surface : surfaces) {
    for (const auto &tick : ticks) {
      for (const bool picture : {false, true}) {
        const std::string name = std::string("Tick/") + surface.name + "/" +
                                 tick.name +
                                 (picture ? "/Picture" : "/NoPicture");
        benchmark::RegisterBenchmark(name.c_str(), BM_Tick, surface.kind,
                                     tick.kind, picture)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
}

} // namespace
} // namespace cantalo

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  cantalo::Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
