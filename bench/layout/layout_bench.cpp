// Speed of the lyric layout on the recording surface (every byte 4 pixels
// wide, lines 13 high) and on the real Qt surface (offscreen) with the
// default font and a large karaoke font. The layout runs on every resize and
// page turn: a real song must wrap far below one frame (16 ms), the largest
// song must stay interactive.
#include "layout/composepage.h"
#include "layout/wraplines.h"
#include "platform/messagebox.h"
#include "platform/qt/qtsurface.h"
#include "song/songreader.h"
#include "testkit/recordingsurface.h"
#include "testkit/syntheticsong.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cantalo {
namespace {

using testing::RecordingSurface;

using testing::MakeSyntheticSong;

struct Layout {
  SyllableArray syllables;
  LyricLineArray sourceLines;
  LyricLineArray displayLines;
  std::int16_t lineIndex = 0;
};

// `song` with its source lines built and wrapped on `surface`.
Layout Wrapped(const Surface &surface, SyllableArray song) {
  Layout layout{std::move(song), {}, {}, 0};
  BuildSourceLines(layout.syllables, layout.sourceLines);
  WrapLines(surface, layout.syllables, layout.sourceLines, layout.displayLines,
            layout.lineIndex, 0);
  return layout;
}

Layout Wrapped(const Surface &surface, int count, int perLine) {
  return Wrapped(surface, MakeSyntheticSong(count, perLine));
}

// Surfaces: a narrow window and a full-width one, both 1080 pixels high.
constexpr double kNarrow = 200;
constexpr double kWide = 1920;
constexpr double kHeight = 1080;

// Songs: the largest (32,766 syllables in long lines that wrap several
// times), the largest as one single source line, and a real song's size
// (about 450 syllables, 10 to a line, as the corpus songs are).
struct SongShape {
  int count;
  int perLine;
};
constexpr SongShape kLargest{kMaxSyllables, 300};
constexpr SongShape kOneLine{kMaxSyllables, kMaxSyllables};
constexpr SongShape kReal{450, 10};

SongShape ShapeOf(const benchmark::State &state) {
  switch (state.range(1)) {
  case 0:
    return kLargest;
  case 1:
    return kOneLine;
  default:
    return kReal;
  }
}

void Label(benchmark::State &state, const Layout &layout) {
  state.SetLabel(
      std::to_string(layout.syllables.Upper() - 1) + " syllables, " +
      std::to_string(layout.sourceLines.Count()) + " source lines, " +
      std::to_string(layout.displayLines.Count()) + " display lines");
}

// BuildSourceLines and WrapLines, as the player's load does.
void BM_BuildAndWrap(benchmark::State &state) {
  const RecordingSurface surface(static_cast<double>(state.range(0)), kHeight);
  const SongShape shape = ShapeOf(state);
  Layout layout{MakeSyntheticSong(shape.count, shape.perLine), {}, {}, 0};
  for (auto _ : state) {
    BuildSourceLines(layout.syllables, layout.sourceLines);
    WrapLines(surface, layout.syllables, layout.sourceLines,
              layout.displayLines, layout.lineIndex, 0);
    benchmark::DoNotOptimize(layout.displayLines);
  }
  Label(state, layout);
}

// WrapLines alone, as a resize does.
void BM_Wrap(benchmark::State &state) {
  const RecordingSurface surface(static_cast<double>(state.range(0)), kHeight);
  const SongShape shape = ShapeOf(state);
  Layout layout = Wrapped(surface, shape.count, shape.perLine);
  for (auto _ : state) {
    WrapLines(surface, layout.syllables, layout.sourceLines,
              layout.displayLines, layout.lineIndex, 0);
    benchmark::DoNotOptimize(layout.displayLines);
  }
  Label(state, layout);
}

// ComposePage (Auto, a full-height page) at the first, a middle and the last
// display line: range(2) is 0, 1 or 2.
void BM_ComposePage(benchmark::State &state) {
  const RecordingSurface surface(static_cast<double>(state.range(0)), kHeight);
  const SongShape shape = ShapeOf(state);
  const Layout layout = Wrapped(surface, shape.count, shape.perLine);
  const int count = layout.displayLines.Count();
  const int k = state.range(2) == 0   ? 1
                : state.range(2) == 1 ? count / 2
                                      : count;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ComposePage(surface, layout.displayLines, k, kAutoLines));
  }
  Label(state, layout);
}

// ComposeInterimPage after a resize from the other width, at a middle
// syllable.
void BM_ComposeInterimPage(benchmark::State &state) {
  const double width = static_cast<double>(state.range(0));
  const RecordingSurface old(width == kNarrow ? kWide : kNarrow, kHeight);
  const RecordingSurface surface(width, kHeight);
  const SongShape shape = ShapeOf(state);
  const Layout layout = Wrapped(old, shape.count, shape.perLine);
  const auto pos = static_cast<std::int16_t>(layout.syllables.Upper() / 2);
  const std::int16_t lineIndex = LineIndex(layout.syllables, pos);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComposeInterimPage(surface, layout.syllables, pos,
                                                layout.displayLines, lineIndex,
                                                kAutoLines));
  }
  Label(state, layout);
}

// The lineIndex count at the last syllable.
void BM_LineIndexAtTheLastSyllable(benchmark::State &state) {
  const RecordingSurface surface(static_cast<double>(state.range(0)), kHeight);
  const SongShape shape = ShapeOf(state);
  const Layout layout = Wrapped(surface, shape.count, shape.perLine);
  const auto last = static_cast<std::int16_t>(layout.syllables.Upper() - 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(LineIndex(layout.syllables, last));
  }
  Label(state, layout);
}

// Arguments: surface width, song shape (0 largest, 1 one line, 2 real).
void Shapes(benchmark::internal::Benchmark *bench) {
  bench->ArgNames({"width", "song"});
  for (int song : {0, 1, 2}) {
    for (int width : {static_cast<int>(kNarrow), static_cast<int>(kWide)}) {
      bench->Args({width, song});
    }
  }
  bench->Unit(benchmark::kMillisecond);
}

void PageShapes(benchmark::internal::Benchmark *bench) {
  bench->ArgNames({"width", "song", "line"});
  for (int song : {0, 2}) {
    for (int width : {static_cast<int>(kNarrow), static_cast<int>(kWide)}) {
      for (int line : {0, 1, 2}) {
        bench->Args({width, song, line});
      }
    }
  }
  bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_BuildAndWrap)->Apply(Shapes);
BENCHMARK(BM_Wrap)->Apply(Shapes);
BENCHMARK(BM_ComposePage)->Apply(PageShapes);
BENCHMARK(BM_ComposeInterimPage)->Apply(Shapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineIndexAtTheLastSyllable)
    ->Apply(Shapes)
    ->Unit(benchmark::kMicrosecond);

// The Qt surface: the player's lyric surface, hidden, `width` by kHeight, in
// font 0 (the default, "System" 8) or font 1 (36-point bold, a karaoke size).
const SurfaceFont kDefaultFont{};
const SurfaceFont kLargeFont{"DejaVu Sans", 36, true, false};

std::unique_ptr<QtSurface> MakeQtSurface(double width, std::int64_t font) {
  auto surface = std::make_unique<QtSurface>();
  surface->resize(static_cast<int>(width), static_cast<int>(kHeight));
  surface->SetFont(font == 0 ? kDefaultFont : kLargeFont);
  return surface;
}

// Measurements made so far are forgotten, as after a change of font: setting
// the font again (to the same one) starts from nothing.
void ForgetMeasures(QtSurface &surface) { surface.SetFont(surface.Font()); }

// WrapLines alone on the Qt surface. range(2): the font; range(3): 1 when
// every iteration starts from a fresh font (nothing measured yet), 0 when the
// surface keeps what it measured in the last run.
void BM_QtWrap(benchmark::State &state) {
  const auto surface =
      MakeQtSurface(static_cast<double>(state.range(0)), state.range(2));
  const SongShape shape = ShapeOf(state);
  const bool fresh = state.range(3) != 0;
  Layout layout = Wrapped(*surface, shape.count, shape.perLine);
  for (auto _ : state) {
    if (fresh) {
      ForgetMeasures(*surface);
    }
    WrapLines(*surface, layout.syllables, layout.sourceLines,
              layout.displayLines, layout.lineIndex, 0);
    benchmark::DoNotOptimize(layout.displayLines);
  }
  Label(state, layout);
}

// WrapLines on the Qt surface as a window being resized runs it: each time at
// the next of the widths 207, 214, ... 1915, each once (so the heads at each
// width are new), with the lines measured by the wrap at the start kept.
// range(2): the font.
void BM_QtResizeWrap(benchmark::State &state) {
  const auto surface = MakeQtSurface(kNarrow, state.range(2));
  const SongShape shape = ShapeOf(state);
  Layout layout = Wrapped(*surface, shape.count, shape.perLine);
  int width = static_cast<int>(kNarrow);
  for (auto _ : state) {
    width = width + 7 > static_cast<int>(kWide) ? static_cast<int>(kNarrow)
                                                : width + 7;
    surface->resize(width, static_cast<int>(kHeight));
    WrapLines(*surface, layout.syllables, layout.sourceLines,
              layout.displayLines, layout.lineIndex, 0);
    benchmark::DoNotOptimize(layout.displayLines);
  }
  Label(state, layout);
}

BENCHMARK(BM_QtResizeWrap)
    ->ArgNames({"from", "song", "font"})
    ->ArgsProduct({{static_cast<int>(kNarrow)}, {0, 2}, {0, 1}})
    ->Iterations((static_cast<int>(kWide) - static_cast<int>(kNarrow)) / 7)
    ->Unit(benchmark::kMillisecond);

// A whole resize from 200 to 1915 pixels in 7-pixel steps, each step's wrap
// timed on its own: the median, the 99th percentile and the slowest step, and
// the slowest below 400 pixels, where nearly every head is new. range(2): the
// font. Each iteration starts from the wrap at 200 pixels, its widths kept.
void BM_QtResizeSteps(benchmark::State &state) {
  const SongShape shape = ShapeOf(state);
  std::vector<double> steps;
  std::vector<double> narrow;
  for (auto _ : state) {
    state.PauseTiming();
    const auto surface = MakeQtSurface(kNarrow, state.range(2));
    Layout layout = Wrapped(*surface, shape.count, shape.perLine);
    state.ResumeTiming();
    for (int width = static_cast<int>(kNarrow) + 7;
         width <= static_cast<int>(kWide); width += 7) {
      surface->resize(width, static_cast<int>(kHeight));
      const auto start = std::chrono::steady_clock::now();
      WrapLines(*surface, layout.syllables, layout.sourceLines,
                layout.displayLines, layout.lineIndex, 0);
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      steps.push_back(took.count());
      if (width < 400) {
        narrow.push_back(took.count());
      }
      benchmark::DoNotOptimize(layout.displayLines);
    }
  }
  const auto at = [](std::vector<double> &times, double fraction) {
    std::sort(times.begin(), times.end());
    const auto i = static_cast<std::size_t>(
        fraction * static_cast<double>(times.size() - 1) + 0.5);
    return times[i];
  };
  state.counters["p50_ms"] = at(steps, 0.5);
  state.counters["p99_ms"] = at(steps, 0.99);
  state.counters["max_ms"] = at(steps, 1);
  state.counters["narrow_p50_ms"] = at(narrow, 0.5);
  state.counters["narrow_max_ms"] = at(narrow, 1);
}

BENCHMARK(BM_QtResizeSteps)
    ->ArgNames({"from", "song", "font"})
    ->ArgsProduct({{static_cast<int>(kNarrow)}, {0}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// ComposeInterimPage on the Qt surface after a resize from the other width,
// at a middle syllable; range(2): the font.
void BM_QtComposeInterimPage(benchmark::State &state) {
  const double width = static_cast<double>(state.range(0));
  const auto old =
      MakeQtSurface(width == kNarrow ? kWide : kNarrow, state.range(2));
  const auto surface = MakeQtSurface(width, state.range(2));
  const SongShape shape = ShapeOf(state);
  const Layout layout = Wrapped(*old, shape.count, shape.perLine);
  const auto pos = static_cast<std::int16_t>(layout.syllables.Upper() / 2);
  const std::int16_t lineIndex = LineIndex(layout.syllables, pos);
  for (auto _ : state) {
    ForgetMeasures(*surface);
    benchmark::DoNotOptimize(ComposeInterimPage(*surface, layout.syllables, pos,
                                                layout.displayLines, lineIndex,
                                                kAutoLines));
  }
  Label(state, layout);
}

// Arguments: width, song shape, font, fresh; the one-line song only where
// `oneLine` says.
void QtShapes(benchmark::internal::Benchmark *bench, bool oneLine) {
  bench->ArgNames({"width", "song", "font", "fresh"});
  for (int song : {0, 1, 2}) {
    if (song == 1 && !oneLine) {
      continue;
    }
    for (int font : {0, 1}) {
      for (int width : {static_cast<int>(kNarrow), static_cast<int>(kWide)}) {
        for (int fresh : {1, 0}) {
          bench->Args({width, song, font, fresh});
        }
      }
    }
  }
  bench->Unit(benchmark::kMillisecond);
}

void QtInterimShapes(benchmark::internal::Benchmark *bench) {
  bench->ArgNames({"width", "song", "font"});
  for (int song : {0, 2}) {
    for (int font : {0, 1}) {
      for (int width : {static_cast<int>(kNarrow), static_cast<int>(kWide)}) {
        bench->Args({width, song, font});
      }
    }
  }
  bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_QtWrap)->Apply([](benchmark::internal::Benchmark *bench) {
  QtShapes(bench, true);
});
BENCHMARK(BM_QtComposeInterimPage)->Apply(QtInterimShapes);

// One source line of range(0) syllables, wrapped to a full-width window: the
// cost per syllable must not grow with the line. range(1): 0 the recording
// surface, 1 the Qt surface in the default font, measuring from nothing.
void BM_OneLineScaling(benchmark::State &state) {
  const int count = static_cast<int>(state.range(0));
  const RecordingSurface recording(kWide, kHeight);
  const auto qt = MakeQtSurface(kWide, 0);
  const bool onQt = state.range(1) != 0;
  const Surface &surface = onQt ? static_cast<const Surface &>(*qt) : recording;
  Layout layout = Wrapped(surface, count, count);
  for (auto _ : state) {
    if (onQt) {
      ForgetMeasures(*qt);
    }
    WrapLines(surface, layout.syllables, layout.sourceLines,
              layout.displayLines, layout.lineIndex, 0);
    benchmark::DoNotOptimize(layout.displayLines);
  }
  state.counters["per_syllable"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
  Label(state, layout);
}

BENCHMARK(BM_OneLineScaling)
    ->ArgNames({"syllables", "qt"})
    ->ArgsProduct({{1024, 2048, 4096, 8192, 16384, kMaxSyllables}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The songs of the corpus beside the checkout, read as the player reads them.
class QuietMessages final : public MessageBox {
public:
  void Show(const std::string &, const std::string &, MessageIcon) override {}
};

// BuildSourceLines and WrapLines of one real song on a surface `width`
// pixels wide.
void WrapRealSong(benchmark::State &state, const SyllableArray &song,
                  double width) {
  const RecordingSurface surface(width, kHeight);
  Layout layout{song, {}, {}, 0};
  for (auto _ : state) {
    BuildSourceLines(layout.syllables, layout.sourceLines);
    WrapLines(surface, layout.syllables, layout.sourceLines,
              layout.displayLines, layout.lineIndex, 0);
    benchmark::DoNotOptimize(layout.displayLines);
  }
  Label(state, layout);
}

// ComposePage at every display line of one real song in turn: a whole
// playing of the song's page turns.
void PlayRealSongPages(benchmark::State &state, const SyllableArray &song,
                       double width) {
  const RecordingSurface surface(width, kHeight);
  const Layout layout = Wrapped(surface, song);
  for (auto _ : state) {
    for (int k = 1; k <= layout.displayLines.Upper(); ++k) {
      benchmark::DoNotOptimize(
          ComposePage(surface, layout.displayLines, k, kAutoLines));
    }
  }
  Label(state, layout);
}

// BuildSourceLines and WrapLines of one real song on the Qt surface, in
// `font`, measuring from nothing each time (`fresh`) or keeping what the last
// run measured.
void QtWrapRealSong(benchmark::State &state, const SyllableArray &song,
                    double width, std::int64_t font, bool fresh) {
  const auto surface = MakeQtSurface(width, font);
  Layout layout{song, {}, {}, 0};
  for (auto _ : state) {
    if (fresh) {
      ForgetMeasures(*surface);
    }
    BuildSourceLines(layout.syllables, layout.sourceLines);
    WrapLines(*surface, layout.syllables, layout.sourceLines,
              layout.displayLines, layout.lineIndex, 0);
    benchmark::DoNotOptimize(layout.displayLines);
  }
  Label(state, layout);
}

void RegisterCorpusSongs() {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto &entry :
       std::filesystem::directory_iterator(CANTALO_CORPUS_DIR, error)) {
    const auto ext = entry.path().extension();
    if (ext == ".kar" || ext == ".mid") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const auto &file : files) {
    QuietMessages messages;
    SyllableArray syllables;
    std::int16_t division = 0;
    TempoMap tempoMap;
    if (!ReadSong(file.string(), syllables, division, tempoMap, messages)
             .Ok()) {
      continue;
    }
    for (const double width : {kNarrow, kWide}) {
      const std::string name = file.filename().string() + "/width:" +
                               std::to_string(static_cast<int>(width));
      benchmark::RegisterBenchmark(("BM_WrapRealSong/" + name).c_str(),
                                   WrapRealSong, syllables, width)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("BM_PlayRealSongPages/" + name).c_str(),
                                   PlayRealSongPages, syllables, width)
          ->Unit(benchmark::kMicrosecond);
      for (const std::int64_t font : {0, 1}) {
        for (const bool fresh : {true, false}) {
          const std::string qtName = "BM_QtWrapRealSong/" + name +
                                     "/font:" + std::to_string(font) +
                                     "/fresh:" + std::to_string(fresh ? 1 : 0);
          benchmark::RegisterBenchmark(qtName.c_str(), QtWrapRealSong,
                                       syllables, width, font, fresh)
              ->Unit(benchmark::kMicrosecond);
        }
      }
    }
  }
}

} // namespace
} // namespace cantalo

int main(int argc, char **argv) {
  // The Qt surface needs an application; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  // Real songs from the corpus when it is there; the synthetic ones always.
  cantalo::RegisterCorpusSongs();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
