#pragma once

// Starting and ending the servers a test runs of its own (a sound server, a
// JACK server, a session bus): found on PATH, started in an environment of
// the test's choosing, ended by process id. No test framework in here.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cantalo::testing {

// The full path of `command` on PATH; empty when it is not there.
std::string FindCommand(const std::string &command);

// This process's environment with `set` put in and every variable whose name
// starts with one of `dropPrefixes` left out (another server's address), as
// NAME=value texts.
std::vector<std::string>
ChildEnvironment(const std::vector<std::pair<std::string, std::string>> &set,
                 const std::vector<std::string_view> &dropPrefixes = {});

// Starts `argv` (argv[0] a full path) with `env`, its standard output on
// `stdoutFd` (or `log` when it is -1) and its standard error in the file
// `log`. The child is ended when this process dies, so a crashed test leaves
// no server behind. -1 on failure.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env,
            const std::filesystem::path &log, int stdoutFd = -1);

// Ends a child: SIGTERM, then SIGKILL when it has not gone within `grace`.
void EndChild(pid_t pid, std::chrono::milliseconds grace);

// True when the child has ended (it is reaped then).
bool ChildEnded(pid_t pid);

// A fresh folder (mode 700) in the temporary folder, named from `prefix`;
// empty with `error` set when it cannot be made.
std::filesystem::path MakeTemporaryFolder(const std::string &prefix,
                                          std::string &error);

// A file's whole text; empty when it cannot be read.
std::string ReadText(const std::filesystem::path &file);

} // namespace cantalo::testing
