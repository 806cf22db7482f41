// Launch to first show: starts each program given on the command line in
// turn, `rounds` times, and times from the start of the process to the line
// "shown" it prints on its first paint (a build with CANTALO_SHOWN_MARKER),
// then ends it. Rounds alternate between the programs, so that the machine's
// drift falls on both. Prints each program's median and fastest time and
// each median's ratio to the last program's (the reference).
//
//   startup_bench ROUNDS PROGRAM... REFERENCE
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Milliseconds from spawning `program` to its "shown" line; negative when it
// ended without one.
double TimeToShown(const std::string &program) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    return -1;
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
    return -1;
  }
  std::string seen;
  double elapsed = -1;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
    seen.append(buffer, static_cast<std::size_t>(got));
    if (seen.find("shown\n") != std::string::npos) {
      elapsed = std::chrono::duration<double, std::milli>(
                    std::chrono::steady_clock::now() - start)
                    .count();
      break;
    }
  }
  kill(child, SIGTERM);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return elapsed;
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
  for (int round = 0; round < rounds + 1; ++round) {
    for (std::size_t which = 0; which < programs.size(); ++which) {
      const double ms = TimeToShown(programs[which]);
      if (ms < 0) {
        std::cerr << programs[which] << " ended without showing\n";
        return 1;
      }
      if (round > 0) { // the first round only warms the file cache
        times[which].push_back(ms);
      }
    }
  }
  const double reference = Median(times.back());
  std::printf("%-40s %10s %10s %7s\n", "launch to first show", "median ms",
              "fastest", "ratio");
  for (std::size_t which = 0; which < programs.size(); ++which) {
    const double median = Median(times[which]);
    std::printf("%-40s %10.1f %10.1f %7.2f\n", programs[which].c_str(), median,
                *std::min_element(times[which].begin(), times[which].end()),
                median / reference);
  }
  return 0;
}
