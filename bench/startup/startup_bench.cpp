// Launch to first show: starts each program given on the command line in
// turn, `rounds` times, and times from the start of the process to the line
// "shown" it prints on its first paint (a build with CANTALO_SHOWN_MARKER),
// reads its resident memory and the shared libraries it has mapped then, and
// ends it. Rounds alternate between the programs, so that the machine's
// drift falls on both. Prints each program's median and fastest time, its
// median resident memory and library count, and each median's ratio to the
// last program's (the reference).
//
//   startup_bench ROUNDS PROGRAM... REFERENCE
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// What a launch measured.
struct Launch {
  // Milliseconds from spawning to the "shown" line; negative when the
  // program ended without one.
  double ms = -1;
  double residentMb = 0;
  int libraries = 0;
};

// The resident memory of process `pid` in MB, and the shared libraries it
// has mapped.
void ReadProcess(pid_t pid, Launch &launch) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      launch.residentMb = std::stod(line.substr(6)) / 1024.0;
    }
  }
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> libraries;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.find('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) {
      libraries.insert(line.substr(slash));
    }
  }
  launch.libraries = static_cast<int>(libraries.size());
}

// Spawns `program`, waits for its "shown" line, reads it and ends it.
Launch TimeToShown(const std::string &program) {
  Launch launch;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    return launch;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::string name = program;
  char *arguments[] = {name.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int failed =
      posix_spawn(&child, name.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    return launch;
  }
  std::string seen;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
    seen.append(buffer, static_cast<std::size_t>(got));
    if (seen.find("shown\n") != std::string::npos) {
      launch.ms = std::chrono::duration<double, std::milli>(
                      std::chrono::steady_clock::now() - start)
                      .count();
      ReadProcess(child, launch);
      break;
    }
  }
  kill(child, SIGTERM);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return launch;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle]
                                : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::cerr << "usage: startup_bench ROUNDS PROGRAM... REFERENCE\n";
    return 2;
  }
  const int rounds = std::max(1, std::atoi(argv[1]));
  const std::vector<std::string> programs(argv + 2, argv + argc);
  std::vector<std::vector<double>> times(programs.size());
  std::vector<std::vector<double>> resident(programs.size());
  std::vector<int> libraries(programs.size());
  for (int round = 0; round < rounds + 1; ++round) {
    for (std::size_t which = 0; which < programs.size(); ++which) {
      const Launch launch = TimeToShown(programs[which]);
      if (launch.ms < 0) {
        std::cerr << programs[which] << " ended without showing\n";
        return 1;
      }
      if (round > 0) { // the first round only warms the file cache
        times[which].push_back(launch.ms);
        resident[which].push_back(launch.residentMb);
        libraries[which] = launch.libraries;
      }
    }
  }
  const double reference = Median(times.back());
  const double referenceMb = Median(resident.back());
  std::printf("%-40s %10s %10s %7s %12s %7s %10s\n", "launch to first show",
              "median ms", "fastest", "ratio", "resident MB", "ratio",
              "libraries");
  for (std::size_t which = 0; which < programs.size(); ++which) {
    const double median = Median(times[which]);
    const double mb = Median(resident[which]);
    std::printf("%-40s %10.1f %10.1f %7.2f %12.1f %7.2f %10d\n",
                programs[which].c_str(), median,
                *std::min_element(times[which].begin(), times[which].end()),
                median / reference, mb, mb / referenceMb, libraries[which]);
  }
  return 0;
}
