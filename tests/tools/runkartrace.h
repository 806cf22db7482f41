#pragma once

// Runs the built kartrace with a script on its standard input, for the tests
// of its command line and output.
#include "support/tempdir.h"
#include "testkit/midibuilder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace cantalo::kartrace {

struct Run {
  int status = -1;                // exit status; -1 when it did not exit
  std::vector<std::string> lines; // standard output, line by line
  std::string err;                // standard error
};

// Runs kartrace with `args` (already quoted for the shell) and `script` as
// its standard input, in the folder `workingDir` when one is given.
inline Run RunKartrace(const cantalo::testing::TempDir &dir,
                       const std::string &args, const std::string &script,
                       const std::string &workingDir = {}) {
  Run run;
  const auto input = (dir.Path() / "script.txt").string();
  const auto errors = (dir.Path() / "stderr.txt").string();
  std::ofstream(input, std::ios::binary) << script;
  const std::string command =
      (workingDir.empty() ? std::string() : "cd '" + workingDir + "' && ") +
      "'" + KARTRACE_PATH + "' " + args + " < '" + input + "' 2> '" + errors +
      "'";
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  std::string out;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    out.append(buffer, got);
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    run.lines.push_back(line);
  }
  std::ifstream in(errors, std::ios::binary);
  run.err.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

} // namespace cantalo::kartrace
