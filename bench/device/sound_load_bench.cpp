// The device's load on the machine through a real sound server: the CPU and
// the wake-ups of whole plays of the densest corpus song (by note count) and
// of the demo song, each beside the references in the same round: the pure
// synthesis (`fluidsynth -F`, the floor) and the `fluidsynth` command playing
// through the same server with a buffer like the device's; and the same
// figures with a song open but not playing (stopped, paused, after its end),
// whose floor is nothing. Run with scripts/bench-sound, which starts the
// server (PULSE_SERVER); BENCH_SERVER_PID names the server's process, whose
// CPU is shown too.
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/fluidsynth/pulseoutput.h"
#include "platform/fluidsynth/synthesizer.h"
#include "song/songchannels.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include "benchsupport.h"
#include "threadload.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace cantalo {
namespace {

using bench::PrintedMessages;
using bench::ThreadFigures;
using bench::ThreadWatch;
using Clock = std::chrono::steady_clock;

// The buffer the fluidsynth command is given, in frames: its PulseAudio
// driver makes the whole stream buffer one period of this size, which the
// server then asks for in quarters. The default is the device's buffer.
int CommandPeriodFrames() {
  const char *set = std::getenv("BENCH_COMMAND_PERIOD");
  return set != nullptr ? std::max(64, std::atoi(set))
                        : static_cast<int>(PulseOutput::kRate *
                                           PulseOutput::kBufferMs / 1000);
}

std::string DemoSong() {
  return std::string(CANTALO_SOURCE_DIR) + "/demo/twinkle.kar";
}

// The corpus song with the most notes that the fluidsynth command plays as
// it is (a damaged file it refuses would leave the references empty).
std::string DensestSong() {
  std::error_code error;
  std::string best;
  int most = 0;
  for (const auto &entry :
       std::filesystem::directory_iterator(CANTALO_CORPUS_DIR, error)) {
    const SongChannels channels = ReadSongChannelsFile(entry.path().string());
    if (!channels.read) {
      continue;
    }
    int notes = 0;
    for (const auto &channel : channels.channels) {
      notes += channel.noteCount;
    }
    if (notes > most) {
      most = notes;
      best = entry.path().string();
    }
  }
  std::cerr << "densest corpus song: " << best << " (" << most << " notes)\n";
  return best;
}

const std::string &Song(int which) {
  static const std::string dense = DensestSong();
  static const std::string demo = DemoSong();
  return which == 0 ? dense : demo;
}

// Runs the event loop for `milliseconds`, or until `done` says so (looked
// at once a second).
template <typename Done> void RunFor(int milliseconds, Done done) {
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (done()) {
      loop.quit();
    }
  });
  look.start(1000);
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// The CPU seconds of a process so far (utime + stime), from /proc.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const auto close = text.rfind(')');
  if (close == std::string::npos) {
    return 0;
  }
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) {
      ticks += std::stod(field);
    }
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

pid_t ServerPid() {
  const char *pid = std::getenv("BENCH_SERVER_PID");
  return pid != nullptr ? static_cast<pid_t>(std::atoi(pid)) : 0;
}

struct Figures {
  double wallSeconds = 0;
  double cpuSeconds = 0;
  double wakeups = 0;
  double serverCpuSeconds = 0;
  std::vector<ThreadFigures> threads;
};

void Print(const char *what, const Figures &f) {
  std::cerr << "  " << what << ": " << f.wallSeconds << " s, "
            << f.cpuSeconds / f.wallSeconds * 100 << " % of a core, "
            << f.wakeups / f.wallSeconds << " wake-ups/s";
  if (ServerPid() > 0) {
    std::cerr << ", the server " << f.serverCpuSeconds / f.wallSeconds * 100
              << " %";
  }
  std::cerr << "\n" << ThreadWatch::Describe(f.threads, f.wallSeconds);
}

// The figures of this process while `act` runs: its CPU, its threads' and
// the server's.
template <typename Act> Figures MeasureThisProcess(Act act) {
  ThreadWatch watch(getpid());
  const pid_t server = ServerPid();
  const double serverBefore = server > 0 ? ProcessCpuSeconds(server) : 0;
  watch.Start();
  const double before = bench::SelfCpuSeconds();
  const auto start = Clock::now();
  act();
  Figures f;
  f.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  f.cpuSeconds = bench::SelfCpuSeconds() - before;
  watch.Sample();
  f.threads = watch.Figures();
  f.wakeups = static_cast<double>(ThreadWatch::Switches(f.threads));
  f.serverCpuSeconds =
      server > 0 ? ProcessCpuSeconds(server) - serverBefore : 0;
  return f;
}

FluidSynthOptions SystemOutput() {
  FluidSynthOptions options;
  options.output = AudioOutput::System;
  return options;
}

// Whether the device's own status ticks run while it plays (BENCH_TICKS=1),
// as a player that takes them every millisecond has them; off, the figures
// are the device's sound alone.
bool TicksOn() {
  const char *set = std::getenv("BENCH_TICKS");
  return set != nullptr && std::string(set) == "1";
}

// A whole play of `song` on the device through the server.
Figures PlayOnDevice(const std::string &song, std::string &soundFont,
                     bool &reachedServer) {
  PrintedMessages messages;
  SoundFontNotice notice;
  FluidSynthSequencer device(messages, notice, SystemOutput());
  soundFont = device.SoundFont();
  reachedServer = device.OutputName() == "pulseaudio";
  bench::TickCounter listener;
  device.SetListener(&listener);
  device.SetFileName(song);
  static_cast<void>(device.Command(SequencerCommand::Open));
  return MeasureThisProcess([&] {
    device.PressPlay();
    device.SetUpdateInterval(TicksOn() ? 1 : 0);
    RunFor(30 * 60 * 1000,
           [&] { return device.Mode() != SequencerMode::Playing; });
    device.SetUpdateInterval(0);
  });
}

// Runs `arguments` to its end, watching its threads; the exit status in
// `status`. OpenMP is held to one thread in the child, as the device holds
// its SoundFont loading: otherwise every core spins for a while after the
// command loads its SoundFont, which is no part of the synthesis.
Figures RunCommand(const std::vector<std::string> &arguments, int &status) {
  Figures f;
  const pid_t server = ServerPid();
  const double serverBefore = server > 0 ? ProcessCpuSeconds(server) : 0;
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("OMP_NUM_THREADS", "1", 1);
    std::vector<char *> argv;
    for (const auto &argument : arguments) {
      argv.push_back(const_cast<char *>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(bench::kNotInstalled);
  }
  ThreadWatch watch(child);
  watch.Start();
  rusage usage{};
  while (true) {
    const pid_t done = wait4(child, &status, WNOHANG, &usage);
    if (done == child) {
      break;
    }
    watch.Sample();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  f.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  f.cpuSeconds = bench::CpuSeconds(usage);
  f.threads = watch.Figures();
  f.wakeups = static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw);
  f.serverCpuSeconds =
      server > 0 ? ProcessCpuSeconds(server) - serverBefore : 0;
  return f;
}

// A whole play of each song on the device, then the fluidsynth command
// through the same server, then the pure synthesis.
void BM_PlayingThroughTheServer(benchmark::State &state) {
  const std::string &song = Song(static_cast<int>(state.range(0)));
  if (song.empty()) {
    state.SkipWithError("the corpus is absent");
    return;
  }
  for (auto _ : state) {
    std::string soundFont;
    bool reached = false;
    const Figures device = PlayOnDevice(song, soundFont, reached);
    if (!reached || soundFont.empty()) {
      state.SkipWithError("no sound server or no SoundFont");
      return;
    }
    int status = 0;
    const std::string period = std::to_string(CommandPeriodFrames());
    const Figures command = RunCommand(
        {"fluidsynth", "-n", "-i", "-q", "-a", "pulseaudio", "-r", "44100",
         "-o", "audio.period-size=" + period, soundFont, song},
        status);
    if (bench::FluidSynthMissing(status)) {
      state.SkipWithError("the fluidsynth command is not installed");
      return;
    }
    const std::string raw =
        (std::filesystem::temp_directory_path() / "cantalo-floor.raw").string();
    const Figures floor =
        RunCommand({"fluidsynth", "-n", "-i", "-q", "-r", "44100", "-T", "raw",
                    "-F", raw, soundFont, song},
                   status);
    const double rendered =
        static_cast<double>(std::filesystem::file_size(raw)) / (44100.0 * 4);
    std::filesystem::remove(raw);

    std::cerr << "song " << song << " with " << soundFont << "\n";
    Print("device", device);
    Print("fluidsynth through the server", command);
    Print("fluidsynth -F", floor);
    std::cerr << "  fluidsynth -F rendered " << rendered << " s of sound\n";
    state.counters["device_core_pct"] =
        device.cpuSeconds / device.wallSeconds * 100;
    state.counters["device_wakeups_per_s"] =
        device.wakeups / device.wallSeconds;
    state.counters["command_core_pct"] =
        command.cpuSeconds / command.wallSeconds * 100;
    state.counters["command_wakeups_per_s"] =
        command.wakeups / command.wallSeconds;
    state.counters["floor_cpu_s"] = floor.cpuSeconds;
    state.counters["device_cpu_s"] = device.cpuSeconds;
    // Per second of song: the command plays the fading tail as well.
    state.counters["device_per_command"] =
        (device.cpuSeconds / device.wallSeconds) /
        (command.cpuSeconds / command.wallSeconds);
    state.counters["device_per_floor"] =
        floor.cpuSeconds > 0 ? device.cpuSeconds / floor.cpuSeconds : -1;
    state.counters["command_per_floor"] =
        floor.cpuSeconds > 0 ? command.cpuSeconds / floor.cpuSeconds : -1;
  }
}
BENCHMARK(BM_PlayingThroughTheServer)
    ->ArgName("demo")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A short song for the idle benchmark's "after the end": two notes, 1 s.
std::string ShortSong() {
  const std::string bytes("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0"
                          "MTrk\x00\x00\x00\x16"
                          "\x00\x90\x3C\x50\x83\x60\x80\x3C\x00"
                          "\x00\x90\x40\x50\x83\x60\x80\x40\x00"
                          "\x00\xFF\x2F\x00",
                          44);
  const auto path =
      std::filesystem::temp_directory_path() / "cantalo-short.mid";
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// 20 s with a song open but not playing: 0 stopped after the open, 1 paused
// after 2 s of play, 2 after the song's end.
void BM_IdleWithASongOpen(benchmark::State &state) {
  const int how = static_cast<int>(state.range(0));
  for (auto _ : state) {
    PrintedMessages messages;
    SoundFontNotice notice;
    FluidSynthSequencer device(messages, notice, SystemOutput());
    if (device.OutputName() != "pulseaudio") {
      state.SkipWithError("no sound server");
      return;
    }
    bench::TickCounter listener;
    device.SetListener(&listener);
    device.SetFileName(how == 2 ? ShortSong() : DemoSong());
    static_cast<void>(device.Command(SequencerCommand::Open));
    if (how > 0) {
      device.PressPlay();
      device.SetUpdateInterval(TicksOn() ? 1 : 0);
      RunFor(how == 1 ? 2000 : 10000,
             [&] { return device.Mode() != SequencerMode::Playing; });
      device.SetUpdateInterval(0);
      if (how == 1) {
        device.PressPause();
      }
      // What was under way settles.
      RunFor(500, [] { return false; });
    }
    const Figures f =
        MeasureThisProcess([] { RunFor(20000, [] { return false; }); });
    const char *names[] = {"stopped after the open", "paused", "after the end"};
    Print(names[how], f);
    state.counters["core_pct"] = f.cpuSeconds / f.wallSeconds * 100;
    state.counters["wakeups_per_s"] = f.wakeups / f.wallSeconds;
    state.counters["server_core_pct"] =
        f.serverCpuSeconds / f.wallSeconds * 100;
  }
}
BENCHMARK(BM_IdleWithASongOpen)
    ->ArgName("state")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Making the device and opening the densest song in it, as each opening of
// the player does (the SoundFont is loaded then): the wall time, the CPU of
// every thread of the process meanwhile and in the half second after (what
// threads left spinning cost), and the threads left. The silent output, so
// that no sound server is involved.
void BM_MakeTheDeviceAndOpen(benchmark::State &state) {
  const std::string &song = Song(0);
  if (song.empty()) {
    state.SkipWithError("the corpus is absent");
    return;
  }
  double wallMs = 0;
  double cpuMs = 0;
  double afterMs = 0;
  long threads = 0;
  for (auto _ : state) {
    PrintedMessages messages;
    SoundFontNotice notice;
    FluidSynthOptions options;
    options.output = AudioOutput::Silent;
    const double before = bench::SelfCpuSeconds();
    const auto start = Clock::now();
    FluidSynthSequencer device(messages, notice, options);
    device.SetFileName(song);
    static_cast<void>(device.Command(SequencerCommand::Open));
    wallMs +=
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double made = bench::SelfCpuSeconds();
    cpuMs += (made - before) * 1000;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    afterMs += (bench::SelfCpuSeconds() - made) * 1000;
    threads = static_cast<long>(bench::ReadThreads(getpid()).size());
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["wall_ms"] = wallMs / runs;
  state.counters["cpu_ms"] = cpuMs / runs;
  state.counters["cpu_in_the_next_half_second_ms"] = afterMs / runs;
  state.counters["threads_after"] = static_cast<double>(threads);
}
BENCHMARK(BM_MakeTheDeviceAndOpen)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The same synthesis, the first 20 s of the densest song on FluidSynth's
// own synthesizer and player, rendered in blocks of `frames` (0: all at
// once, as fast as it goes) with the block's time of sound waited between
// blocks, as a real-time output does: the CPU of the rendering thread. What
// comes between two blocks on a machine (other work, the thread put to sleep)
// makes each block dearer, the smaller the blocks the more.
void BM_SynthesisInBlocks(benchmark::State &state) {
  const std::string &song = Song(0);
  FluidSynthOptions options;
  if (song.empty()) {
    state.SkipWithError("the corpus is absent");
    return;
  }
  const int frames = static_cast<int>(state.range(0));
  constexpr double kRate = 44100;
  constexpr long kSongFrames = static_cast<long>(20 * kRate);
  for (auto _ : state) {
    Synthesizer synth(options, kRate);
    fluid_player_t *player = new_fluid_player(synth.Raw());
    fluid_player_add(player, song.c_str());
    fluid_player_play(player);
    const int block = frames > 0 ? frames : 4096;
    std::vector<float> left(static_cast<std::size_t>(block));
    std::vector<float> right(static_cast<std::size_t>(block));
    timespec before{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    auto due = Clock::now();
    for (long done = 0; done < kSongFrames; done += block) {
      synth.Render(block, left.data(), right.data());
      if (frames > 0) {
        due +=
            std::chrono::microseconds(static_cast<long>(block * 1e6 / kRate));
        std::this_thread::sleep_until(due);
      }
    }
    timespec after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    fluid_player_stop(player);
    delete_fluid_player(player);
    state.counters["cpu_ms"] =
        static_cast<double>(after.tv_sec - before.tv_sec) * 1000 +
        static_cast<double>(after.tv_nsec - before.tv_nsec) / 1e6;
  }
}
BENCHMARK(BM_SynthesisInBlocks)
    ->ArgName("frames")
    ->Arg(0)
    ->Arg(64)
    ->Arg(1102)
    ->Arg(2205)
    ->Arg(4410)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace cantalo

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
