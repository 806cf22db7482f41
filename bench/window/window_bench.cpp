// The player window playing whole songs in real time on the FluidSynth
// device (silent output), under a real X server. Each benchmark runs once and
// reports its figures as counters:
// - the highlight delay: from the moment the device's position reaches a
//   syllable's song-pointer position to (a) the tick that draws its
//   highlight into the lyric surface and (b) the start of the repaint that
//   puts it on the screen; median and 99th percentile over the syllables;
// - the CPU time of whole plays of the demo song, each beside the fluidsynth
//   command playing it with the same SoundFont in real time through the same
//   output at the same time, and against fluidsynth rendering it as fast as
//   it goes (the floor); silently and through the sound server PULSE_SERVER
//   names; and the peak resident memory of each.
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/fluidsynth/soundfontnotice.h"
#include "platform/qt/mmcontrol.h"
#include "platform/steadyclock.h"
#include "player/player.h"
#include "player/ui/form3.h"

#include "testkit/memorysettingsbacking.h"

#include "benchsupport.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cantalo {
namespace {

using WallClock = std::chrono::steady_clock;

class PrintedMessages final : public MessageBox {
public:
  void Show(const std::string &text, const std::string &,
            MessageIcon) override {
    std::cerr << "message: " << text << "\n";
  }
};

using bench::Ms;
using bench::Percentile;

double CpuSeconds(const rusage &usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) /
             1e6;
}

double SelfCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return CpuSeconds(usage);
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
  std::string outputName;
  bool ok = false;
};

// Plays `song` from start to end in the player window. `timeHighlights`
// watches the device's position from a thread polling every 0.1 ms, which
// costs CPU of its own: the CPU figures are taken without it.
PlayFigures PlayInTheWindow(const std::string &song, bool timeHighlights,
                            AudioOutput output = AudioOutput::Silent) {
  PlayFigures figures;
  PrintedMessages messages;
  testing::MemorySettingsBacking store;
  SteadyClock clock;
  FluidSynthOptions options;
  options.output = output;
  SoundFontNotice notice;
  FluidSynthSequencer device(messages, notice, options);
  figures.soundFont = device.SoundFont();
  figures.outputName = device.OutputName();
  Form3 form(store, messages, device, clock);
  const std::filesystem::path path(song);
  if (form.Load({path.parent_path().string(), path.filename().string(), "",
                 LyricsSettings{}})
          .Code() != Outcome::kDone) {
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
    if (device.Mode() != SequencerMode::Playing) {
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

void BM_HighlightDelay(benchmark::State &state, const std::string &song,
                       bool pulse) {
  if (song.empty()) {
    state.SkipWithError("the corpus is absent");
    return;
  }
  if (pulse && std::getenv("PULSE_SERVER") == nullptr) {
    state.SkipWithError("no sound server (PULSE_SERVER is not set)");
    return;
  }
  for (auto _ : state) {
    const PlayFigures figures = PlayInTheWindow(
        song, true, pulse ? AudioOutput::System : AudioOutput::Silent);
    if (!figures.ok) {
      state.SkipWithError("the song did not load");
      return;
    }
    ReportDelays(state, figures);
  }
}
BENCHMARK_CAPTURE(BM_HighlightDelay, demo, DemoSong(), false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HighlightDelay, demo_sound_server, DemoSong(), true)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HighlightDelay, dense, DenseSong(), false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The CPUs this process may run on, split in two halves: the window plays on
// the first, the fluidsynth command on the second, at the same time, so that
// neither's load lands in the other's figure and drift between the two is
// shared. With one CPU both run on it.
std::pair<cpu_set_t, cpu_set_t> SplitCpus() {
  cpu_set_t all;
  CPU_ZERO(&all);
  sched_getaffinity(0, sizeof(all), &all);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &all)) {
      cpus.push_back(c);
    }
  }
  cpu_set_t first;
  cpu_set_t second;
  CPU_ZERO(&first);
  CPU_ZERO(&second);
  const std::size_t half = std::max<std::size_t>(1, cpus.size() / 2);
  for (std::size_t i = 0; i < cpus.size(); ++i) {
    CPU_SET(cpus[i], i < half ? &first : &second);
  }
  if (cpus.size() < 2) {
    second = first;
  }
  return {first, second};
}

struct ChildRun {
  double seconds = 0;
  double cpuSeconds = 0;
  double residentMb = 0;
  bool missing = false;
};

// Starts the fluidsynth command with `arguments` on the CPUs `cpus`.
pid_t StartFluidSynth(const std::vector<std::string> &arguments,
                      const cpu_set_t &cpus) {
  std::vector<std::string> texts = {"fluidsynth"};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char *> argv;
  for (auto &text : texts) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    sched_setaffinity(0, sizeof(cpus), &cpus);
    execvp("fluidsynth", argv.data());
    _exit(127);
  }
  return child;
}

// Waits for `child` started at `start`, ending it after `limitSeconds`.
ChildRun WaitForChild(pid_t child, WallClock::time_point start,
                      double limitSeconds) {
  ChildRun run;
  int status = 0;
  rusage usage{};
  pid_t done = 0;
  while ((done = wait4(child, &status, WNOHANG, &usage)) == 0 &&
         Ms(start, WallClock::now()) < limitSeconds * 1000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (done == 0) {
    kill(child, SIGTERM);
    wait4(child, &status, 0, &usage);
  }
  run.missing = WIFEXITED(status) && WEXITSTATUS(status) == 127;
  run.seconds = Ms(start, WallClock::now()) / 1000;
  run.cpuSeconds = CpuSeconds(usage);
  run.residentMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

// Whole plays of the demo song in the window, each beside the fluidsynth
// command playing it in real time through the same output with the same
// SoundFont (at the same time, on the other half of the CPUs), then the same
// song rendered by fluidsynth as fast as it goes into a file (-F): the pure
// synthesis, the floor. `rounds` rounds; the ratios are of the sums.
// Through a real sound server when `pulse`: the one PULSE_SERVER names (the
// script starts a null-sink server of its own); else the silent output and
// fluidsynth's file driver into /dev/null.
void BM_AgainstFluidSynth(benchmark::State &state, bool pulse) {
  if (pulse && std::getenv("PULSE_SERVER") == nullptr) {
    state.SkipWithError("no sound server (PULSE_SERVER is not set)");
    return;
  }
  const int rounds = 2;
  const auto [windowCpus, commandCpus] = SplitCpus();
  cpu_set_t saved;
  sched_getaffinity(0, sizeof(saved), &saved);
  for (auto _ : state) {
    double windowCpu = 0, windowSeconds = 0, commandCpu = 0, commandSeconds = 0,
           floorCpu = 0, windowPeakMb = 0, commandPeakMb = 0;
    for (int round = 0; round < rounds; ++round) {
      SoundFontNotice probeNotice;
      PrintedMessages probeMessages;
      FluidSynthOptions probeOptions;
      ManualClockOutput probeClock;
      const std::string soundFont =
          FluidSynthSequencer(probeMessages, probeNotice, probeOptions,
                              probeClock)
              .SoundFont();
      if (soundFont.empty()) {
        state.SkipWithError("no SoundFont: nothing to compare");
        return;
      }
      const std::string song = DemoSong();
      std::vector<std::string> common = {"-n",    "-i", "-q", "-r",
                                         "44100", "-z", "64"};
      std::vector<std::string> live = common;
      if (pulse) {
        live.insert(live.end(), {"-a", "pulseaudio"});
      } else {
        live.insert(live.end(),
                    {"-a", "file", "-o", "audio.file.name=/dev/null", "-o",
                     "audio.file.type=raw"});
      }
      live.insert(live.end(), {soundFont, song});
      const auto start = WallClock::now();
      const pid_t command = StartFluidSynth(live, commandCpus);
      sched_setaffinity(0, sizeof(windowCpus), &windowCpus);
      const PlayFigures figures = PlayInTheWindow(
          song, false, pulse ? AudioOutput::System : AudioOutput::Silent);
      sched_setaffinity(0, sizeof(saved), &saved);
      // The command ends by itself at the end of the song; a little longer
      // for its last notes to fade, then it is stopped.
      const ChildRun heard = WaitForChild(command, start, figures.seconds + 15);
      if (heard.missing) {
        state.SkipWithError("the fluidsynth command is not installed");
        return;
      }
      if (!figures.ok) {
        state.SkipWithError("the song did not load");
        return;
      }
      if (pulse && figures.outputName != "pulseaudio") {
        state.SkipWithError("the window did not play into the sound server");
        return;
      }
      std::vector<std::string> fast = common;
      fast.insert(fast.end(), {"-o", "audio.file.type=raw", "-F", "/dev/null",
                               soundFont, song});
      const ChildRun floor = WaitForChild(StartFluidSynth(fast, commandCpus),
                                          WallClock::now(), 120);
      windowCpu += figures.cpuSeconds;
      windowSeconds += figures.seconds;
      commandCpu += heard.cpuSeconds;
      commandSeconds += heard.seconds;
      floorCpu += floor.cpuSeconds;
      windowPeakMb = std::max(windowPeakMb, figures.residentMb);
      commandPeakMb = std::max(commandPeakMb, heard.residentMb);
      std::cerr << (pulse ? "sound server" : "silent") << " round " << round + 1
                << ": window " << figures.cpuSeconds << " s CPU in "
                << figures.seconds << " s, command " << heard.cpuSeconds
                << " s in " << heard.seconds << " s, synthesis "
                << floor.cpuSeconds << " s\n";
    }
    state.counters["window_play_s"] = windowSeconds;
    state.counters["command_play_s"] = commandSeconds;
    state.counters["cpu_window_s"] = windowCpu;
    state.counters["cpu_command_s"] = commandCpu;
    state.counters["cpu_synthesis_s"] = floorCpu;
    // Per second of play, as the two plays end a little apart.
    state.counters["ratio_command"] =
        commandCpu > 0
            ? (windowCpu / windowSeconds) / (commandCpu / commandSeconds)
            : -1;
    // The same song, so whole against whole.
    state.counters["ratio_synthesis"] =
        floorCpu > 0 ? windowCpu / floorCpu : -1;
    state.counters["ratio_command_synthesis"] =
        floorCpu > 0 ? commandCpu / floorCpu : -1;
    state.counters["rss_window_mb"] = windowPeakMb;
    state.counters["rss_command_mb"] = commandPeakMb;
    state.counters["rss_more_mb"] = windowPeakMb - commandPeakMb;
  }
}
BENCHMARK_CAPTURE(BM_AgainstFluidSynth, silent, false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_AgainstFluidSynth, sound_server, true)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace cantalo

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
