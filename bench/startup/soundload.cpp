// What the first opening of the player pays for the sound's libraries: the
// sound module loaded (src/app/soundmodule.h) in a fresh process that has
// started the toolkit, as the program has when the browser is shown. Each
// round is a process of its own; medians of the time, and of the resident
// memory and the shared libraries mapped that the load adds.
//
//   startup_soundload MODULE [ROUNDS]
#include "app/soundmodule.h"

#include <QApplication>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Reading {
  double residentMb = 0;
  int libraries = 0;
};

// The kernel gives VmRSS in kB, and stod skips the padding and stops at the unit, so a line
// holding 51200 kB becomes 50 MB.
Reading ReadSelf() {
  Reading reading;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      reading.residentMb = std::stod(line.substr(6)) / 1024.0;
    }
  }
  std::ifstream maps("/proc/self/maps");
  // One library is mapped in several segments, each with its own line in maps; the set of paths
  // counts it once.
  std::set<std::string> libraries;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.find('/');
    if (slash != std::string::npos &&
        line.find(".so", slash) != std::string::npos) {
      libraries.insert(line.substr(slash));
    }
  }
  reading.libraries = static_cast<int>(libraries.size());
  return reading;
}

// One load, in this process: "ms resident-added libraries-added".
int LoadOnce(int argc, char **argv) {
  // Built before the first reading, so that the toolkit's own memory and libraries are in both
  // readings and drop out of the difference.
  QApplication app(argc, argv);
  const Reading before = ReadSelf();
  const auto start = std::chrono::steady_clock::now();
  cantalo::SoundModule module({QString::fromLocal8Bit(argv[1])});
  // Inside the timed span with the constructor, so the time covers the load whichever of the two
  // does it; null means it failed.
  const cantalo::SoundParts *parts = module.Parts();
  const auto end = std::chrono::steady_clock::now();
  if (parts == nullptr) {
    std::fprintf(stderr, "%s\n", module.Error().c_str());
    return 1;
  }
  const Reading after = ReadSelf();
  // main parses this line with sscanf, so the order and number of the fields must match there.
  std::printf("%.3f %.2f %d\n",
              std::chrono::duration<double, std::milli>(end - start).count(),
              after.residentMb - before.residentMb,
              after.libraries - before.libraries);
  return 0;
}

// With an even count this takes the upper of the two middle values: for 20 rounds, the 11th
// smallest.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fputs("usage: startup_soundload MODULE [ROUNDS]\n", stderr);
    return 2;
  }
  // The form in which main spawns itself: the round count before "once" only fills its place, so
  // that the word lands at index 3.
  if (argc > 3 && std::string(argv[3]) == "once") {
    return LoadOnce(argc, argv);
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  std::vector<double> ms, mb, libraries;
  for (int round = 0; round < rounds; ++round) {
    int ends[2];
    if (pipe(ends) != 0) {
      return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    // Names the running binary itself, whatever argv[0] or the working directory is.
    std::string self = "/proc/self/exe";
    std::string once = "once";
    std::string count = "1";
    char *args[] = {argv[0], argv[1], count.data(), once.data(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, self.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or the read loop below would never see the end
    // of the output.
    close(ends[1]);
    if (spawned != 0) {
      close(ends[0]);
      return 1;
    }
    std::string out;
    char buffer[256];
    ssize_t got = 0;
    // Drained to its end before waitpid, so the child cannot block on a full pipe while the parent
    // waits for it.
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0) {
      out.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    double time = 0, resident = 0;
    int added = 0;
    // One bad round ends the run without medians; the child's own error still shows, as only its
    // stdout is redirected.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(out.c_str(), "%lf %lf %d", &time, &resident, &added) != 3) {
      std::fputs("a round failed\n", stderr);
      return 1;
    }
    ms.push_back(time);
    mb.push_back(resident);
    libraries.push_back(added);
  }
  std::printf("sound module loaded (%d rounds, medians): %.1f ms, "
              "+%.1f MB resident, +%.0f shared libraries\n",
              rounds, Median(ms), Median(mb), Median(libraries));
  return 0;
}
