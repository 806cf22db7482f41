// The player window playing whole songs in real time on the FluidSynth
// device (silent output), under a real X server. Each benchmark runs once and
// reports its figures as counters:
// - the highlight delay: from the moment the device's position reaches a
//   syllable's song-pointer position to (a) the tick that draws its
//   highlight into the lyric surface and (b) the start of the repaint that
//   puts it on the screen; median and 99th percentile over the syllables;
// - the CPU time of the whole play against the fluidsynth command playing the
//   same file with the same SoundFont in real time, and the peak resident
//   memory of each.
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/fluidsynth/soundfontnotice.h"
#include "platform/qt/mmcontrol.h"
#include "platform/steadyclock.h"
#include "player/player.h"
#include "player/ui/form3.h"

#include "platform/fake/memorysettingsbacking.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "benchsupport.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cantalo {
namespace {

using bench::CpuSeconds;
using bench::PrintedMessages;
using bench::SelfCpuSeconds;

using WallClock = std::chrono::steady_clock;

double Ms(WallClock::time_point from, WallClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The resident memory of this process now, in MB.
double SelfResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stod(line.substr(6)) / 1024.0;
    }
  }
  return -1;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) {
    return -1;
  }
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(
      fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// Between the device and the core: notes when each status tick highlights
// syllables, then the core does what it does.
class TickWatch final : public SequencerListener {
public:
  TickWatch(PlayerCore &core, const PlayerState &state,
            std::vector<WallClock::time_point> &drawn)
      : core_(core), state_(state), drawn_(drawn) {}

  void PlayRequested() override { core_.PlayRequested(); }
  void PauseRequested() override { core_.PauseRequested(); }
  void RewindRequested() override { core_.RewindRequested(); }
  // How long each tick's work took, ms.
  std::vector<double> tickMs;
  void StatusUpdate() override {
    // From the start the first tick takes syllable 1 as the next.
    const std::int32_t before = std::max(1, state_.syllableIndex);
    const auto begin = WallClock::now();
    core_.StatusUpdate();
    const auto now = WallClock::now();
    tickMs.push_back(Ms(begin, now));
    const std::int32_t after = state_.syllableIndex;
    const auto last = static_cast<std::int32_t>(drawn_.size()) - 1;
    for (std::int32_t s = before; s < after && s <= last; ++s) {
      if (drawn_[static_cast<std::size_t>(s)] == WallClock::time_point{}) {
        drawn_[static_cast<std::size_t>(s)] = now;
      }
    }
  }

private:
  PlayerCore &core_;
  const PlayerState &state_;
  std::vector<WallClock::time_point> &drawn_;
};

// When the lyric surface's paint events begin.
class PaintWatch final : public QObject {
public:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) {
      paints.push_back(WallClock::now());
    }
    return false;
  }
  std::vector<WallClock::time_point> paints;
};

struct PlayFigures {
  std::vector<double> tickMs;
  std::vector<double> drawnMs;
  std::vector<double> shownMs;
  double seconds = 0;
  double cpuSeconds = 0;
  // The most resident memory seen while the song played, MB.
  double residentMb = 0;
  std::string soundFont;
  bool ok = false;
};

// Plays `song` from start to end in the player window. `timeHighlights`
// watches the device's position from a thread polling every 0.1 ms, which
// costs CPU of its own: the CPU figures are taken without it.
PlayFigures PlayInTheWindow(const std::string &song, bool timeHighlights) {
  PlayFigures figures;
  PrintedMessages messages;
  testing::MemorySettingsBacking store;
  SteadyClock clock;
  FluidSynthOptions options;
  options.output = AudioOutput::Silent;
  SoundFontNotice notice;
  FluidSynthSequencer device(messages, notice, options);
  figures.soundFont = device.SoundFont();
  Form3 form(store, messages, device, clock);
  const std::filesystem::path path(song);
  if (form.Load({path.parent_path().string(), path.filename().string(), ""}) !=
      Form3LoadOutcome::Loaded) {
    return figures;
  }
  const PlayerState &state = form.State();
  const int last = state.syllables.Upper() - 1;
  std::vector<WallClock::time_point> drawn(static_cast<std::size_t>(last + 1));
  TickWatch ticks(form.Core(), state, drawn);
  device.SetListener(&ticks);
  PaintWatch paints;
  form.findChild<QWidget *>("Picture1")->installEventFilter(&paints);
  form.show();
  {
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
  }

  // The device's position, watched from a thread of its own.
  std::mutex seenMutex;
  std::vector<std::pair<WallClock::time_point, std::int32_t>> seen;
  std::atomic<bool> watching{true};
  std::thread watcher([&] {
    std::int32_t previous = -1;
    while (watching && timeHighlights) {
      const std::int32_t position = device.Position();
      if (position != previous) {
        std::lock_guard lock(seenMutex);
        seen.emplace_back(WallClock::now(), position);
        previous = position;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });

  const double cpuBefore = SelfCpuSeconds();
  const auto start = WallClock::now();
  form.findChild<MMControl *>("MMControl1")->PlayButton()->click();
  QEventLoop playing;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    figures.residentMb = std::max(figures.residentMb, SelfResidentMb());
    if (device.Mode() != kModePlaying) {
      playing.quit();
    }
  });
  poll.start(50);
  playing.exec();
  figures.seconds = Ms(start, WallClock::now()) / 1000;
  figures.cpuSeconds = SelfCpuSeconds() - cpuBefore;
  watching = false;
  watcher.join();
  form.close();
  figures.tickMs = ticks.tickMs;

  for (int s = 1; s <= last; ++s) {
    const auto drawnAt = drawn[static_cast<std::size_t>(s)];
    if (drawnAt == WallClock::time_point{}) {
      continue;
    }
    const std::int32_t due =
        SongPointer(state.syllables[s].tick, state.division);
    const auto reached = std::find_if(seen.begin(), seen.end(),
                                      [&](auto &p) { return p.second >= due; });
    if (reached == seen.end()) {
      continue;
    }
    figures.drawnMs.push_back(Ms(reached->first, drawnAt));
    const auto shown =
        std::lower_bound(paints.paints.begin(), paints.paints.end(), drawnAt);
    if (shown != paints.paints.end()) {
      figures.shownMs.push_back(Ms(reached->first, *shown));
    }
  }
  figures.ok = true;
  return figures;
}

std::string DemoSong() { return CANTALO_SOURCE_DIR "/demo/twinkle.kar"; }

// The corpus song with the most syllables in the karaoke layout.
std::string DenseSong() {
  const std::filesystem::path path =
      std::filesystem::path(CANTALO_CORPUS_DIR) / "resposta.mid";
  return std::filesystem::exists(path) ? path.string() : std::string();
}

void ReportDelays(benchmark::State &state, const PlayFigures &figures) {
  state.counters["syllables"] = static_cast<double>(figures.drawnMs.size());
  state.counters["drawn_median_ms"] = Percentile(figures.drawnMs, 0.5);
  state.counters["drawn_p99_ms"] = Percentile(figures.drawnMs, 0.99);
  state.counters["shown_median_ms"] = Percentile(figures.shownMs, 0.5);
  state.counters["shown_p99_ms"] = Percentile(figures.shownMs, 0.99);
  state.counters["play_s"] = figures.seconds;
  // The status tick's own work, to tell its cost from the waiting.
  state.counters["tick_p99_ms"] = Percentile(figures.tickMs, 0.99);
  state.counters["tick_max_ms"] = Percentile(figures.tickMs, 1.0);
}

void BM_HighlightDelay(benchmark::State &state, const std::string &song) {
  if (song.empty()) {
    state.SkipWithError("the corpus is absent");
    return;
  }
  for (auto _ : state) {
    const PlayFigures figures = PlayInTheWindow(song, true);
    if (!figures.ok) {
      state.SkipWithError("the song did not load");
      return;
    }
    ReportDelays(state, figures);
  }
}
BENCHMARK_CAPTURE(BM_HighlightDelay, demo, DemoSong())
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HighlightDelay, dense, DenseSong())
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A whole play of the demo song in the window, then the fluidsynth command
// playing it with the same SoundFont in real time to its end: CPU time and
// peak resident memory of each.
void BM_AgainstFluidSynth(benchmark::State &state) {
  for (auto _ : state) {
    const PlayFigures figures = PlayInTheWindow(DemoSong(), false);
    const double windowPeakMb = figures.residentMb;
    if (!figures.ok || figures.soundFont.empty()) {
      state.SkipWithError("no song or no SoundFont: nothing to compare");
      return;
    }
    const std::string song = DemoSong();
    const auto start = WallClock::now();
    const pid_t child = bench::StartFluidSynth(figures.soundFont, song);
    // It ends by itself at the end of the song; a little longer for its
    // last notes to fade, then it is stopped.
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    while ((done = wait4(child, &status, WNOHANG, &usage)) == 0 &&
           Ms(start, WallClock::now()) < (figures.seconds + 15) * 1000) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (done == 0) {
      kill(child, SIGTERM);
      wait4(child, &status, 0, &usage);
    }
    if (bench::FluidSynthMissing(status)) {
      state.SkipWithError("the fluidsynth command is not installed");
      return;
    }
    const double fluidSeconds = Ms(start, WallClock::now()) / 1000;
    const double fluidCpu = CpuSeconds(usage);
    state.counters["window_play_s"] = figures.seconds;
    state.counters["fluidsynth_play_s"] = fluidSeconds;
    state.counters["cpu_window_s"] = figures.cpuSeconds;
    state.counters["cpu_fluidsynth_s"] = fluidCpu;
    // Per second of play, as the two plays end a little apart.
    state.counters["cpu_ratio"] =
        fluidCpu > 0
            ? (figures.cpuSeconds / figures.seconds) / (fluidCpu / fluidSeconds)
            : -1;
    state.counters["rss_window_mb"] = windowPeakMb;
    state.counters["rss_fluidsynth_mb"] =
        static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["rss_more_mb"] =
        windowPeakMb - static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::cerr << "SoundFont " << figures.soundFont << "\n";
  }
}
BENCHMARK(BM_AgainstFluidSynth)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace cantalo

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
