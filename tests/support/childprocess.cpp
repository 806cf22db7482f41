/*
 * Runs helper processes for tests with plain POSIX calls: a command is looked up, given an edited
 * copy of this process's environment, forked and exec'd, then polled or ended. The pid from Spawn
 * is the only link between these steps. Once ChildEnded returns true or EndChild returns, the
 * caller must drop that pid, since the system may reuse the number.
 */
#include "support/childprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char **environ;

namespace cantalo::testing {

namespace {

using namespace std::chrono_literals;

// Polling interval while waiting for a process to end; not a measure of
// anything.
constexpr auto kPoll = 10ms;

// The pointers lead into `texts`, which must outlive them unchanged; execve finds the end of the
// list by the closing null.
std::vector<char *> Pointers(std::vector<std::string> &texts) {
  std::vector<char *> pointers;
  for (auto &text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

} // namespace

std::string FindCommand(const std::string &command) {
  const char *path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    const auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    // An empty PATH entry means the current directory: "/bin::/usr/bin" is searched as "/bin", "."
    // and "/usr/bin".
    if (dir.empty()) {
      dir = ".";
    }
    const std::string candidate = dir + "/" + command;
    if (::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string_view::npos) {
      return {};
    }
    rest.remove_prefix(colon + 1);
  }
}

std::vector<std::string>
ChildEnvironment(const std::vector<std::pair<std::string, std::string>> &set,
                 const std::vector<std::string_view> &dropPrefixes) {
  std::vector<std::string> result;
  for (char **entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string name(text.substr(0, text.find('=')));
    // Dropping goes by prefix, replacing by whole name: "JACK_" drops JACK_DEFAULT_SERVER, while
    // setting HOME leaves HOMEPAGE alone. Replaced names are skipped here so that the old value
    // does not stand beside the one appended below.
    const bool replaced =
        std::any_of(dropPrefixes.begin(), dropPrefixes.end(),
                    [&](std::string_view prefix) {
                      return name.starts_with(prefix);
                    }) ||
        std::any_of(set.begin(), set.end(),
                    [&](const auto &pair) { return pair.first == name; });
    if (!replaced) {
      result.emplace_back(text);
    }
  }
  for (const auto &[name, value] : set) {
    result.push_back(name + "=" + value);
  }
  return result;
}

pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env,
            const std::filesystem::path &log, int stdoutFd) {
  // Built before the fork, because allocating memory in the child is not async-signal-safe.
  auto args = Pointers(argv);
  auto vars = Pointers(env);
  // Close-on-exec shuts the originals at exec, while the dup2 copies on the standard streams stay
  // open.
  const int logFd =
      ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (logFd < 0 || nullFd < 0) {
    if (logFd >= 0) {
      ::close(logFd);
    }
    if (nullFd >= 0) {
      ::close(nullFd);
    }
    return -1;
  }
  // Taken before the fork: if this process dies before the child's prctl call, no death signal
  // comes, but the changed parent pid gives it away.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) {
      ::_exit(127);
    }
    ::dup2(nullFd, STDIN_FILENO);
    ::dup2(stdoutFd >= 0 ? stdoutFd : logFd, STDOUT_FILENO);
    ::dup2(logFd, STDERR_FILENO);
    ::execve(args[0], args.data(), vars.data());
    ::_exit(127);
  }
  ::close(logFd);
  ::close(nullFd);
  // A failed exec still yields a valid pid here; the child then exits with 127.
  return pid;
}

void EndChild(pid_t pid, std::chrono::milliseconds grace) {
  // kill treats 0 and negative pids as process groups, so -1 from a failed Spawn must not reach
  // it.
  if (pid <= 0) {
    return;
  }
  ::kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t done = ::waitpid(pid, nullptr, WNOHANG);
    // ECHILD means the child was already reaped, so it counts as ended.
    if (done == pid || (done < 0 && errno == ECHILD)) {
      return;
    }
    std::this_thread::sleep_for(kPoll);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

std::string ReadText(const std::filesystem::path &file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ChildEnded(pid_t pid) {
  if (pid <= 0) {
    return true;
  }
  const pid_t done = ::waitpid(pid, nullptr, WNOHANG);
  return done == pid || (done < 0 && errno == ECHILD);
}

std::filesystem::path MakeTemporaryFolder(const std::string &prefix,
                                          std::string &error) {
  std::error_code ignored;
  std::string pattern =
      (std::filesystem::temp_directory_path(ignored) / (prefix + "-XXXXXX"))
          .string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error =
        "cannot make a temporary folder: " + std::string(std::strerror(errno));
    return {};
  }
  return pattern;
}

} // namespace cantalo::testing
