#pragma once

#include "platform/messagebox.h"
#include "platform/sequencer.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

namespace cantalo::bench {

// The device's messages, printed to standard error.
class PrintedMessages final : public MessageBox {
public:
  void Show(const std::string &text, const std::string &,
            MessageIcon) override {
    std::cerr << "message: " << text << "\n";
  }
};

// A listener of the device that counts its status ticks.
class TickCounter final : public SequencerListener {
public:
  void PlayRequested() override {}
  void StatusUpdate() override { ++ticks; }
  void PauseRequested() override {}
  void RewindRequested() override {}
  long ticks = 0;
};

// Milliseconds from `from` to `to`.
inline double Ms(std::chrono::steady_clock::time_point from,
                 std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The value `fraction` of the way up the sorted values (0.5: the median);
// -1 when there are none.
inline double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) {
    return -1;
  }
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(
      fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

inline double CpuSeconds(const rusage &usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) /
             1e6;
}

inline double SelfCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return CpuSeconds(usage);
}

// The exit status of a child whose command could not be run.
inline constexpr int kNotInstalled = 127;

// Starts the fluidsynth command playing `song` with `soundFont` in real time,
// its raw samples written to the null device; the child's process id.
inline pid_t StartFluidSynth(const std::string &soundFont,
                             const std::string &song) {
  const pid_t child = fork();
  if (child == 0) {
    execlp("fluidsynth", "fluidsynth", "-n", "-i", "-q", "-a", "file", "-o",
           "audio.file.name=/dev/null", "-o", "audio.file.type=raw", "-r",
           "44100", "-z", "64", soundFont.c_str(), song.c_str(),
           static_cast<char *>(nullptr));
    _exit(kNotInstalled);
  }
  return child;
}

// Whether a finished child's status says the fluidsynth command is missing.
inline bool FluidSynthMissing(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == kNotInstalled;
}

} // namespace cantalo::bench
