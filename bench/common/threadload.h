#pragma once

// What each thread of a process costs and how often it wakes, read from
// /proc: the CPU time it ran (schedstat, nanoseconds) and its context
// switches (voluntary and not), each a wake-up of the thread once it has
// slept or was put aside.
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace cantalo::bench {

struct ThreadFigures {
  std::string name;
  double cpuSeconds = 0;
  long switches = 0;
};

// Thread id -> figures, for the threads of `pid` alive now.
inline std::map<int, ThreadFigures> ReadThreads(pid_t pid) {
  std::map<int, ThreadFigures> threads;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto &entry : std::filesystem::directory_iterator(tasks, error)) {
    ThreadFigures figures;
    std::ifstream(entry.path() / "comm") >> figures.name;
    double nanoseconds = 0;
    std::ifstream schedstat(entry.path() / "schedstat");
    if (!(schedstat >> nanoseconds)) {
      continue; // gone meanwhile
    }
    figures.cpuSeconds = nanoseconds / 1e9;
    std::ifstream status(entry.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        figures.switches += std::stol(line.substr(line.find(':') + 1));
      }
    }
    threads[std::stoi(entry.path().filename().string())] = figures;
  }
  return threads;
}

// The figures of a process's threads between two moments: Start, then any
// number of Sample calls while it runs (a thread that ends between samples
// keeps its last figures), then Figures.
class ThreadWatch {
public:
  explicit ThreadWatch(pid_t pid) : pid_(pid) {}

  void Start() {
    start_ = ReadThreads(pid_);
    last_ = start_;
  }
  void Sample() {
    for (auto &[tid, figures] : ReadThreads(pid_)) {
      last_[tid] = figures;
    }
  }
  // Each thread's CPU and wake-ups since Start, the busiest first; threads
  // that neither ran nor woke are left out.
  std::vector<ThreadFigures> Figures() const {
    std::vector<ThreadFigures> out;
    for (const auto &[tid, figures] : last_) {
      ThreadFigures delta = figures;
      if (const auto before = start_.find(tid); before != start_.end()) {
        delta.cpuSeconds -= before->second.cpuSeconds;
        delta.switches -= before->second.switches;
      }
      if (delta.switches > 0 || delta.cpuSeconds > 0) {
        out.push_back(delta);
      }
    }
    std::sort(out.begin(), out.end(),
              [](const ThreadFigures &a, const ThreadFigures &b) {
                return a.switches > b.switches;
              });
    return out;
  }
  static long Switches(const std::vector<ThreadFigures> &threads) {
    long total = 0;
    for (const auto &thread : threads) {
      total += thread.switches;
    }
    return total;
  }
  static double CpuSeconds(const std::vector<ThreadFigures> &threads) {
    double total = 0;
    for (const auto &thread : threads) {
      total += thread.cpuSeconds;
    }
    return total;
  }
  // One line per thread: name, wake-ups a second, per cent of a core.
  static std::string Describe(const std::vector<ThreadFigures> &threads,
                              double seconds) {
    std::ostringstream out;
    for (const auto &thread : threads) {
      char line[160];
      std::snprintf(
          line, sizeof line, "    %-16s %8.1f wake-ups/s %7.2f %% of a core\n",
          thread.name.c_str(), static_cast<double>(thread.switches) / seconds,
          thread.cpuSeconds / seconds * 100);
      out << line;
    }
    return out.str();
  }

private:
  pid_t pid_;
  std::map<int, ThreadFigures> start_;
  std::map<int, ThreadFigures> last_;
};

} // namespace cantalo::bench
