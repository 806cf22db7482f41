#pragma once

// Runs the built kardump (and the other tools that print on standard output),
// for the tests of their command lines and output.
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace cantalo::kardump {

struct Run {
  int status = -1; // exit status; -1 when it did not exit normally
  std::string out; // standard output
};

// Runs the tool at `program` with `args` (already quoted for the shell) and
// takes its standard output.
inline Run RunToolProgram(const char *program, const std::string &args) {
  Run run;
  const std::string command =
      std::string("'") + program + "' " + args + " 2>/dev/null";
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    run.out.append(buffer, got);
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs kardump with `args` (already quoted for the shell).
inline Run RunKardump(const std::string &args) {
  return RunToolProgram(KARDUMP_PATH, args);
}

} // namespace cantalo::kardump
