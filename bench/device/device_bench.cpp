// Real-time figures of the FluidSynth device. Each benchmark runs once for a
// fixed stretch of wall-clock time and reports its figures as counters.
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/qt/qtsurface.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "benchsupport.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace cantalo {
namespace {

using bench::CpuSeconds;
using bench::PrintedMessages;
using bench::SelfCpuSeconds;

using Clock = std::chrono::steady_clock;

using bench::TickCounter;


void PutBe(std::string &out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

// A steady song: division 480, a quarter every 250 ms (so a song-pointer
// step every 62.5 ms), a note on every quarter, 60 s long.
std::string SteadySong() {
  std::string track;
  track += std::string("\x00\xFF\x51\x03\x03\xD0\x90", 7);
  track += std::string("\x00\xC0\x00", 3);
  for (int quarter = 0; quarter < 240; ++quarter) {
    track += std::string("\x00\x90\x3C\x50", 4);
    track += std::string("\x83\x60\x80\x3C\x00", 5); // 480 ticks later
  }
  track += std::string("\x00\xFF\x2F\x00", 4);
  std::string out = "MThd";
  PutBe(out, 6, 4);
  PutBe(out, 0, 2);
  PutBe(out, 1, 2);
  PutBe(out, 480, 2);
  out += "MTrk";
  PutBe(out, static_cast<std::uint32_t>(track.size()), 4);
  out += track;
  return out;
}

std::string WriteTemp(const std::string &bytes) {
  const auto path =
      std::filesystem::temp_directory_path() / "cantalo-steady.mid";
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

FluidSynthOptions Silent() {
  FluidSynthOptions options;
  options.output = AudioOutput::Silent;
  return options;
}

// How far Position trails the ideal position, read every millisecond for 30 s:
// each step to song-pointer unit n is seen at a wall time, due at n * 62.5 ms.
void BM_PositionLag(benchmark::State &state) {
  PrintedMessages messages;
  for (auto _ : state) {
    SoundFontNotice notice;
    FluidSynthSequencer device(messages, notice, Silent());
    device.SetFileName(WriteTemp(SteadySong()));
    static_cast<void>(device.Command(SequencerCommand::Open));
    const auto start = Clock::now();
    device.PressPlay();
    std::vector<double> lags;
    std::int32_t seen = device.Position();
    auto next = start;
    while (Clock::now() - start < std::chrono::seconds(30)) {
      next += std::chrono::milliseconds(1);
      std::this_thread::sleep_until(next);
      const std::int32_t position = device.Position();
      if (position != seen) {
        const double at =
            std::chrono::duration<double, std::milli>(Clock::now() - start)
                .count();
        lags.push_back(at - position * 62.5);
        seen = position;
      }
    }
    static_cast<void>(device.Command(SequencerCommand::Stop));
    std::sort(lags.begin(), lags.end());
    state.counters["lag_median_ms"] = lags.empty() ? -1 : lags[lags.size() / 2];
    state.counters["lag_worst_ms"] = lags.empty() ? -1 : lags.back();
    state.counters["lag_best_ms"] = lags.empty() ? -1 : lags.front();
    state.counters["steps"] = static_cast<double>(lags.size());
  }
}
BENCHMARK(BM_PositionLag)->Iterations(1)->Unit(benchmark::kSecond);

// Status ticks delivered a second with UpdateInterval 1, over 10 s of play.
void BM_StatusTickRate(benchmark::State &state) {
  PrintedMessages messages;
  for (auto _ : state) {
    SoundFontNotice notice;
    FluidSynthSequencer device(messages, notice, Silent());
    TickCounter counter;
    device.SetListener(&counter);
    device.SetFileName(WriteTemp(SteadySong()));
    static_cast<void>(device.Command(SequencerCommand::Open));
    device.PressPlay();
    device.SetUpdateInterval(1);
    const auto start = Clock::now();
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds =
        std::chrono::duration<double>(Clock::now() - start).count();
    device.SetUpdateInterval(0);
    static_cast<void>(device.Command(SequencerCommand::Stop));
    state.counters["ticks_per_s"] =
        static_cast<double>(counter.ticks) / seconds;
  }
}
BENCHMARK(BM_StatusTickRate)->Iterations(1)->Unit(benchmark::kSecond);

// The densest-looking song of the corpus: the largest file FluidSynth plays.
std::string DenseSong() {
  const std::filesystem::path dir = CANTALO_CORPUS_DIR;
  const char *names[] = {"resposta.mid", "cher-strong-enough-k.mid",
                         "baby_come_back.mid"};
  for (const char *name : names) {
    if (std::filesystem::exists(dir / name)) {
      return (dir / name).string();
    }
  }
  return {};
}

// CPU of 60 s of real-time play: the device (silent sink, no ticks) and the
// fluidsynth command with the same SoundFont and the same file, writing raw
// samples to the null device in real time.
void BM_CpuAgainstFluidSynth(benchmark::State &state) {
  const std::string song = DenseSong();
  if (song.empty()) {
    state.SkipWithError("the corpus is absent");
    return;
  }
  PrintedMessages messages;
  for (auto _ : state) {
    const double before = SelfCpuSeconds();
    std::string soundFont;
    {
      SoundFontNotice notice;
      FluidSynthSequencer device(messages, notice, Silent());
      soundFont = device.SoundFont();
      device.SetFileName(song);
      static_cast<void>(device.Command(SequencerCommand::Open));
      device.PressPlay();
      std::this_thread::sleep_for(std::chrono::seconds(60));
      static_cast<void>(device.Command(SequencerCommand::Stop));
    }
    const double deviceCpu = SelfCpuSeconds() - before;
    if (soundFont.empty()) {
      state.SkipWithError("no SoundFont: nothing to compare");
      return;
    }

    const pid_t child = bench::StartFluidSynth(soundFont, song);
    std::this_thread::sleep_for(std::chrono::seconds(60));
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (bench::FluidSynthMissing(status)) {
      state.SkipWithError("the fluidsynth command is not installed");
      return;
    }
    const double fluidCpu = CpuSeconds(usage);
    state.counters["cpu_device_s"] = deviceCpu;
    state.counters["cpu_fluidsynth_s"] = fluidCpu;
    state.counters["cpu_ratio"] = fluidCpu > 0 ? deviceCpu / fluidCpu : -1;
    state.counters["device_core_pct"] = deviceCpu / 60 * 100;
    std::cerr << "song " << song << ", SoundFont " << soundFont << "\n";
  }
}
BENCHMARK(BM_CpuAgainstFluidSynth)->Iterations(1)->Unit(benchmark::kSecond);

// Counts the paint events a widget gets.
class PaintCounter final : public QObject {
public:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
    }
    return false;
  }
  long paints = 0;
};

// Screen repaints a second of a lyric surface drawn on from a 1 ms timer for
// 5 s, as the status tick draws: at most one a display frame is the aim.
void BM_SurfaceRepaintRate(benchmark::State &state) {
  for (auto _ : state) {
    QtSurface surface;
    surface.resize(640, 300);
    surface.show();
    PaintCounter counter;
    surface.installEventFilter(&counter);
    long draws = 0;
    QTimer drawTimer;
    drawTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&drawTimer, &QTimer::timeout, [&] {
      const double x = static_cast<double>(draws % 600);
      surface.Line(x, 10, x + 20, 30, 0x0000FFFF);
      ++draws;
    });
    drawTimer.start(1);
    const auto start = Clock::now();
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds =
        std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["draws_per_s"] = static_cast<double>(draws) / seconds;
    state.counters["repaints_per_s"] =
        static_cast<double>(counter.paints) / seconds;
  }
}
BENCHMARK(BM_SurfaceRepaintRate)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace cantalo

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
