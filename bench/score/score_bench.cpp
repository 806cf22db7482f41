// Live scoring through a real sound server (the null-sink server that
// scripts/bench-score starts and PULSE_SERVER names; its sink's monitor is
// the microphone), as the player runs it: the microphone at 16 kHz on the
// sound library's thread with the pitch detector, the score on status ticks
// at the display's pace. A voice made from a melody is played into the sink
// in real time. Reported:
// - the CPU of the input and detection (the microphone's thread), of the
//   scoring on the status ticks, and both, each as a share of one core;
// - the delay from a sung onset (when the voice's note was heard) to its
//   first pitch in the trace the pitch line draws (the status tick that
//   took it in; the band paints with that tick's frame), median and worst.
#include "platform/pitch/microphone.h"
#include "platform/pitch/pitchdetector.h"
#include "player/singingscore.h"
#include "testkit/playintosink.h"
#include "testkit/voice.h"

#include <benchmark/benchmark.h>

#include "threadload.h"

#include <sys/types.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace cantalo {
namespace {

using SteadyTime = std::chrono::steady_clock::time_point;
using namespace std::chrono_literals;

constexpr int kRate = 16000;
constexpr int kDivision = 480;
constexpr double kSecondsPerQuarter = 0.5; // 120 beats a minute
constexpr const char *kSink = "test";
constexpr const char *kMonitor = "test.monitor";
// The voice stream's buffer.
constexpr int kVoiceBufferMs = 200;
// The display's pace: a status tick each frame at 60 Hz.
constexpr auto kTickEvery = std::chrono::microseconds(16667);

double SecondsOf(double tick) { return tick * kSecondsPerQuarter / kDivision; }

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) +
         static_cast<double>(now.tv_nsec) / 1e9;
}

// Two seconds of rest (the voice's stream settles: its first sound is heard
// late while it starts), then 40 quarter notes with a quarter's rest after
// each, one syllable each, in lines of four: every note is an onset after
// silence.
struct Song {
  SyllableArray syllables;
  TempoMap tempo;
  std::vector<MelodyNote> melody;
  Song() {
    tempo.Append({500000, 0});
    syllables.Append({kSentinelText, ParagraphStart, 0});
    const int keys[] = {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65};
    std::int32_t tick = 4 * kDivision;
    for (int i = 0; i < 40; ++i) {
      syllables.Append(
          {"la", static_cast<std::int16_t>(i % 4 == 0 ? LineStart : Joined),
           tick});
      melody.push_back({tick, tick + kDivision, keys[i % 12]});
      tick += 2 * kDivision;
    }
    syllables.Append({kSentinelText, ParagraphStart, tick + kDivision});
  }
  double Seconds() const {
    return SecondsOf(syllables[syllables.Upper()].tick);
  }
};

// A frame the detector gave: when its sound was captured, when the
// detector gave it, its pitch.
struct Given {
  SteadyTime captured;
  SteadyTime given;
  std::optional<double> midi;
};

void BM_LiveScoring(benchmark::State &state) {
  if (std::getenv("PULSE_SERVER") == nullptr) {
    state.SkipWithError("no sound server (PULSE_SERVER is not set)");
    return;
  }
  const Song song;
  std::vector<testing::VoiceNote> notes;
  for (const MelodyNote &note : song.melody) {
    notes.push_back(
        {SecondsOf(note.startTick), SecondsOf(note.endTick), note.key - 12.0});
  }
  const std::vector<float> voice =
      testing::SingVoice(notes, song.Seconds(), kRate);

  for (auto _ : state) {
    SingingScore score(song.syllables, song.tempo, kDivision, song.melody);
    PitchDetector detector(kRate);
    std::mutex mutex;
    std::vector<Given> given;
    std::optional<double> micCpuFirst;
    double micCpuLast = 0;
    SteadyTime micFirst{};
    SteadyTime micLast{};
    long pieces = 0;
    std::atomic<pid_t> micThread{0};
    Microphone microphone;
    const bool opened = microphone.Open(
        kMonitor, kRate,
        [&](std::span<const float> samples, SteadyTime captured) {
          micThread = gettid();
          const auto frames = detector.FeedCaptured(samples, captured);
          const SteadyTime now = std::chrono::steady_clock::now();
          for (const PitchFrame &frame : frames) {
            score.AddSung(frame.captured, frame.midi);
          }
          const double cpu = ThreadCpuSeconds();
          std::lock_guard lock(mutex);
          for (const PitchFrame &frame : frames) {
            given.push_back({frame.captured, now, frame.midi});
          }
          if (!micCpuFirst) {
            micCpuFirst = cpu;
            micFirst = now;
          }
          micCpuLast = cpu;
          micLast = now;
          ++pieces;
        });
    if (!opened) {
      state.SkipWithError("the monitor could not be opened");
      return;
    }
    // The stream settles for a second, as it does while a song's intro plays.
    std::this_thread::sleep_for(1s);

    const auto threadsBefore = bench::ReadThreads(getpid());
    std::optional<SteadyTime> heardStart;
    std::atomic<bool> played = false;
    std::thread singer([&] {
      // The voice's stream asks the sink for no short pace of its own, so
      // the monitor delivers at the pace the microphone asks for, as a
      // microphone's source does.
      heardStart = testing::PlayIntoSink(voice, kRate, kSink, kVoiceBufferMs);
      played = true;
    });
    // The status ticks: the song's position as the device would read it,
    // from when playing began (the voice's start is known only at its end,
    // so the ticks' song runs from the write's start; the delay is taken
    // from the frames, not from the song's ticks).
    const SteadyTime songStart = std::chrono::steady_clock::now();
    std::vector<SteadyTime> ticks;
    double tickCpu = 0;
    SteadyTime next = songStart;
    while (!played) {
      next += kTickEvery;
      std::this_thread::sleep_until(next);
      const SteadyTime now = std::chrono::steady_clock::now();
      const double seconds =
          std::chrono::duration<double>(now - songStart).count();
      const auto position =
          static_cast<std::int32_t>(seconds / kSecondsPerQuarter * 4);
      const double before = ThreadCpuSeconds();
      score.Tick(now, position, 1.0, 0, true);
      benchmark::DoNotOptimize(score.Trace().size());
      tickCpu += ThreadCpuSeconds() - before;
      ticks.push_back(now);
    }
    singer.join();
    const SteadyTime end = std::chrono::steady_clock::now();
    const double latencyMs = microphone.LatencyMs();
    const auto threadsAfter = bench::ReadThreads(getpid());
    microphone.Close();
    if (!heardStart) {
      state.SkipWithError("the voice could not be played into the sink");
      return;
    }

    std::lock_guard lock(mutex);
    const double micSeconds =
        std::chrono::duration<double>(micLast - micFirst).count();
    const double tickSeconds =
        std::chrono::duration<double>(end - songStart).count();
    const double micShare = (micCpuLast - micCpuFirst.value_or(0)) / micSeconds;
    const double tickShare = tickCpu / tickSeconds;
    // Each note's onset: the first frame near its pitch captured from a
    // little before it was heard; it is in the trace at the first status
    // tick after the detector gave it.
    std::vector<double> delaysMs;
    for (const MelodyNote &note : song.melody) {
      const SteadyTime onset =
          *heardStart +
          std::chrono::duration_cast<SteadyTime::duration>(
              std::chrono::duration<double>(SecondsOf(note.startTick)));
      for (const Given &frame : given) {
        if (frame.captured < onset - 50ms || !frame.midi ||
            std::abs(*frame.midi - (note.key - 12)) > 1) {
          continue;
        }
        const auto tick =
            std::lower_bound(ticks.begin(), ticks.end(), frame.given);
        if (tick != ticks.end()) {
          delaysMs.push_back(
              std::chrono::duration<double, std::milli>(*tick - onset).count());
        }
        break;
      }
    }
    std::sort(delaysMs.begin(), delaysMs.end());
    state.counters["input_and_detection_core_pct"] = 100 * micShare;
    state.counters["scoring_ticks_core_pct"] = 100 * tickShare;
    state.counters["total_core_pct"] = 100 * (micShare + tickShare);
    state.counters["onsets_found"] = static_cast<double>(delaysMs.size());
    state.counters["onsets_sung"] = static_cast<double>(song.melody.size());
    if (!delaysMs.empty()) {
      state.counters["onset_to_trace_median_ms"] =
          delaysMs[delaysMs.size() / 2];
      state.counters["onset_to_trace_worst_ms"] = delaysMs.back();
      state.counters["onset_to_trace_best_ms"] = delaysMs.front();
    }
    state.counters["input_latency_ms"] = latencyMs;
    state.counters["input_pieces_per_s"] =
        static_cast<double>(pieces) / micSeconds;
    // The microphone's thread's wake-ups over the song.
    if (const auto after = threadsAfter.find(micThread.load()),
        before = threadsBefore.find(micThread.load());
        after != threadsAfter.end() && before != threadsBefore.end()) {
      state.counters["input_wakeups_per_s"] =
          static_cast<double>(after->second.switches -
                              before->second.switches) /
          tickSeconds;
    }
  }
}
BENCHMARK(BM_LiveScoring)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(2);

// The scoring's own cost on a status tick, without the sound server: ten
// frames waiting (a tick's worth at 60 Hz is under two), scored and traced.
void BM_ScoringTick(benchmark::State &state) {
  const Song song;
  SingingScore score(song.syllables, song.tempo, kDivision, song.melody);
  SteadyTime now = std::chrono::steady_clock::time_point{} + 1h;
  std::int32_t position = 0;
  double tick = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      score.AddSung(now - 3ms, 60.0 + (i % 3));
    }
    now += kTickEvery;
    tick += 16.667 / 1000 / kSecondsPerQuarter * kDivision;
    if (tick > song.syllables[song.syllables.Upper()].tick) {
      tick = 0;
    }
    position = static_cast<std::int32_t>(tick * 4 / kDivision);
    score.Tick(now, position, 1.0, 0, true);
    benchmark::DoNotOptimize(score.SongScore());
  }
}
BENCHMARK(BM_ScoringTick);

// The detector alone on a second of voice at 16 kHz.
void BM_DetectorSecond(benchmark::State &state) {
  const std::vector<float> voice = testing::SingVoice({{0, 1, 57}}, 1.0, kRate);
  PitchDetector detector(kRate);
  for (auto _ : state) {
    benchmark::DoNotOptimize(detector.Feed(voice).size());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DetectorSecond)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace cantalo

BENCHMARK_MAIN();
