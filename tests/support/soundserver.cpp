/*
 * Runs a sound server of either kind in a temporary folder and records what its null sink plays.
 * SoundServer::Start checks the commands, makes the folder and hands over to StartPulseAudio or
 * StartPipeWire, which poll the server's socket until it accepts; Stop ends the processes, then
 * removes the folder with its sockets and logs. pactl and parec get their environment from
 * ClientEnvironment, so they need a started server. In MonitorRecording a reader thread appends
 * parec's output under mutex_ and signals grown_, while the other methods wait for or read what
 * has arrived.
 */
#include "support/soundserver.h"

#include "support/childprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

namespace cantalo::testing {

namespace {

using namespace std::chrono_literals;

// Polling interval while waiting for a process; not a measure of anything.
constexpr auto kPoll = 10ms;

// Tries a real connection and drops it at once. The socket file alone proves little: it exists
// from bind() on, but connect() is refused until the server listens.
bool Accepts(const std::filesystem::path &socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socketPath.string();
  // The path and its closing zero must both fit in sun_path, which has 108 bytes on Linux: 107
  // characters pass, 108 do not.
  if (path.size() >= sizeof(address.sun_path)) {
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return false;
  }
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr *>(&address),
                sizeof(address)) == 0;
  ::close(fd);
  return connected;
}

} // namespace

std::string SoundServer::MissingPackage(SoundServerKind kind) {
  if (kind == SoundServerKind::PipeWire) {
    const std::pair<const char *, const char *> needed[] = {
        {"pipewire", "pipewire"},
        {"wireplumber", "wireplumber"},
        {"pipewire-pulse", "pipewire-pulse"},
        {"dbus-daemon", "dbus-daemon"},
        {"pactl", "pulseaudio-utils"},
        {"parec", "pulseaudio-utils"}};
    for (const auto &[command, package] : needed) {
      if (FindCommand(command).empty()) {
        return std::string("the ") + command +
               " command is not installed (Debian package " + package +
               "; bash scripts/setup installs it)";
      }
    }
    return {};
  }
  if (FindCommand("pulseaudio").empty()) {
    return "the pulseaudio command is not installed (Debian package "
           "pulseaudio; bash scripts/setup installs it)";
  }
  // The server runs without parec, but MonitorRecording needs it. pactl is not looked for here,
  // since this kind loads its sink from the command line; Control checks for it itself.
  if (FindCommand("parec").empty()) {
    return "the parec command is not installed (Debian package "
           "pulseaudio-utils; bash scripts/setup installs it)";
  }
  return {};
}

SoundServer::~SoundServer() { Stop(); }

std::string SoundServer::Address() const {
  return "unix:" + (kind_ == SoundServerKind::PipeWire
                        ? folder_ / "pulse" / "native"
                        : folder_ / "native")
                       .string();
}

std::vector<std::pair<std::string, std::string>>
SoundServer::ClientEnvironment() const {
  return {
      {"PULSE_SERVER", Address()},
      {"PULSE_COOKIE", (folder_ / ".config/pulse/cookie").string()},
      {"PULSE_CLIENTCONFIG", (folder_ / "client.conf").string()},
  };
}

std::string SoundServer::Log() const {
  if (folder_.empty()) {
    return {};
  }
  if (kind_ == SoundServerKind::PulseAudio) {
    return ReadText(folder_ / "server.log");
  }
  std::string log;
  for (const char *name :
       {"dbus-daemon", "pipewire", "wireplumber", "pipewire-pulse", "pactl"}) {
    log += std::string("--- ") + name + ":\n" +
           ReadText(folder_ / (std::string(name) + ".log"));
  }
  return log;
}

bool SoundServer::Start(std::chrono::milliseconds timeout) {
  Stop();
  error_.clear();
  const std::string missing = MissingPackage(kind_);
  if (!missing.empty()) {
    error_ = missing;
    return false;
  }
  folder_ = MakeTemporaryFolder("cantalo-sound", error_);
  if (folder_.empty()) {
    return false;
  }
  // Clients read this instead of the user's own configuration, and never
  // start a server of their own.
  std::ofstream(folder_ / "client.conf") << "autospawn = no\n";
  return kind_ == SoundServerKind::PipeWire ? StartPipeWire(timeout)
                                            : StartPulseAudio(timeout);
}

bool SoundServer::StartHelper(const std::string &command,
                              const std::vector<std::string> &arguments) {
  const std::string dir = folder_.string();
  std::vector<std::string> argv{FindCommand(command)};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const pid_t pid =
      Spawn(argv,
            ChildEnvironment(
                {{"XDG_RUNTIME_DIR", dir},
                 {"HOME", dir},
                 {"PIPEWIRE_RUNTIME_DIR", dir},
                 {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir + "/bus"},
                 {"DISPLAY", ""}},
                {"PULSE_", "PIPEWIRE_", "DBUS_", "WAYLAND_"}),
            folder_ / (command + ".log"), -1);
  if (pid < 0) {
    error_ = "cannot start " + command + ": " + std::strerror(errno);
    return false;
  }
  // pipewire-pulse is the process clients talk to, so its id goes to pid_, which Running and
  // Control test. The others are kept in starting order, which Stop walks backwards.
  if (command == "pipewire-pulse") {
    pid_ = pid;
  } else {
    helpers_.push_back(pid);
  }
  return true;
}

bool SoundServer::WaitForSocket(
    const std::filesystem::path &socket, const char *what,
    std::chrono::steady_clock::time_point deadline) {
  while (!Accepts(socket)) {
    for (const pid_t pid : helpers_) {
      if (ChildEnded(pid)) {
        error_ = std::string("a process of the sound server ended before ") +
                 what + " accepted clients; the logs:\n" + Log();
        return false;
      }
    }
    if (std::chrono::steady_clock::now() > deadline) {
      error_ = std::string(what) +
               " did not accept clients in time; the "
               "logs:\n" +
               Log();
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

// Leaves error_ alone: StartPipeWire expects failures while the server warms up, and writes one
// message itself when time runs out.
bool SoundServer::RunPactl(const std::vector<std::string> &arguments,
                           std::chrono::milliseconds timeout) {
  std::vector<std::string> argv{FindCommand("pactl")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto env = ClientEnvironment();
  env.emplace_back("HOME", folder_.string());
  const pid_t pid =
      Spawn(argv, ChildEnvironment(env, {"PULSE_"}), folder_ / "pactl.log");
  if (pid < 0) {
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      EndChild(pid, 1s);
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// PipeWire as a desktop runs it: its daemon, WirePlumber linking streams to
// sinks (it needs a session bus), and pipewire-pulse for the clients; then a
// null sink made the default, as PulseAudio's is.
bool SoundServer::StartPipeWire(std::chrono::milliseconds timeout) {
  // One deadline covers all steps, so a slow one leaves less time for the rest. The chain stops at
  // the first step that fails, with error_ already set by it. WirePlumber comes after both waits
  // because it connects to the bus and to pipewire.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const std::string dir = folder_.string();
  if (!StartHelper("dbus-daemon",
                   {"--session", "--nofork", "--nopidfile", "--nosyslog",
                    "--address=unix:path=" + dir + "/bus"}) ||
      !WaitForSocket(folder_ / "bus", "the session bus", deadline) ||
      !StartHelper("pipewire", {}) ||
      !WaitForSocket(folder_ / "pipewire-0", "pipewire", deadline) ||
      !StartHelper("wireplumber", {}) || !StartHelper("pipewire-pulse", {}) ||
      !WaitForSocket(folder_ / "pulse" / "native", "pipewire-pulse",
                     deadline)) {
    Stop();
    return false;
  }
  // pipewire-pulse takes clients before it can make a sink or set the
  // default: a step that is "not supported" yet is tried again until the
  // server is ready.
  bool loaded = false;
  bool made = false;
  while (!made && std::chrono::steady_clock::now() < deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // loaded stays true once the module is in, so that a later round does not make a second sink.
    // For example, round one fails to load and skips set-default-sink, round two loads but cannot
    // set the default, and round three runs set-default-sink alone.
    loaded = loaded || RunPactl({"load-module", "module-null-sink",
                                 std::string("sink_name=") + kSinkName},
                                left);
    made = loaded && RunPactl({"set-default-sink", kSinkName}, left);
    if (!made) {
      std::this_thread::sleep_for(kPoll * 5);
    }
  }
  if (!made) {
    error_ = "the null sink could not be made on pipewire-pulse; the logs:\n" +
             Log();
    Stop();
    return false;
  }
  return true;
}

bool SoundServer::StartPulseAudio(std::chrono::milliseconds timeout) {
  const std::string dir = folder_.string();
  // -n leaves out the default startup script, so the modules given with -L are what gets loaded.
  // --daemonize=no keeps the server as the spawned process, so that pid_ is its id, and
  // --exit-idle-time=-1 keeps it up while no client is connected. The sink is named before the
  // socket, so it is there once a client can connect.
  pid_ = Spawn(
      {FindCommand("pulseaudio"), "-n", "--daemonize=no", "--exit-idle-time=-1",
       "-L", std::string("module-null-sink sink_name=") + kSinkName, "-L",
       "module-native-protocol-unix socket=" + dir +
           "/native auth-anonymous=1"},
      ChildEnvironment({{"XDG_RUNTIME_DIR", dir}, {"HOME", dir}}, {"PULSE_"}),
      folder_ / "server.log", -1);
  if (pid_ < 0) {
    error_ = "cannot start pulseaudio: " + std::string(std::strerror(errno));
    Stop();
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!Accepts(folder_ / "native")) {
    int status = 0;
    // waitpid has reaped the server here, so its id may be reused and must be forgotten before
    // Stop could signal it.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error_ =
          "pulseaudio ended before it accepted clients; its log:\n" + Log();
      Stop();
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      error_ = "pulseaudio did not accept clients within " +
               std::to_string(timeout.count()) + " ms; its log:\n" + Log();
      Stop();
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

// Polls pactl with WNOHANG so that the timeout can be kept, and ends it when it runs over. Its
// output stays in pactl.log, which StreamsCorked reads after a success and the error message
// quotes after a failure.
bool SoundServer::Control(const std::vector<std::string> &arguments,
                          std::chrono::milliseconds timeout) {
  const std::string pactl = FindCommand("pactl");
  if (pid_ <= 0 || pactl.empty()) {
    error_ = pactl.empty() ? "the pactl command is not installed (Debian "
                             "package pulseaudio-utils)"
                           : "the server is not running";
    return false;
  }
  std::vector<std::string> argv = {pactl};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const pid_t child = Spawn(argv, ChildEnvironment(ClientEnvironment()),
                            folder_ / "pactl.log", -1);
  if (child < 0) {
    error_ = "cannot start pactl: " + std::string(std::strerror(errno));
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) != child) {
    if (std::chrono::steady_clock::now() > deadline) {
      EndChild(child, 1s);
      error_ = "pactl did not end within " + std::to_string(timeout.count()) +
               " ms";
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error_ = "pactl failed: " + ReadText(folder_ / "pactl.log");
    return false;
  }
  return true;
}

bool SoundServer::SuspendSink(bool suspended) {
  return Control({"suspend-sink", kSinkName, suspended ? "1" : "0"});
}

bool SoundServer::StreamsCorked(std::vector<bool> &corked) {
  corked.clear();
  // The JSON listing: its keys do not change with the language.
  if (!Control({"--format=json", "list", "sink-inputs"})) {
    return false;
  }
  const std::string listing = ReadText(folder_ / "pactl.log");
  // Each match of the key adds one entry, true only if the word true follows the colon directly:
  // "corked":true and then "corked":false give {true, false}. A listing without a match gives an
  // empty list and still returns true.
  constexpr std::string_view kKey = "\"corked\":";
  for (std::size_t at = listing.find(kKey); at != std::string::npos;
       at = listing.find(kKey, at + kKey.size())) {
    corked.push_back(listing.compare(at + kKey.size(), 4, "true") == 0);
  }
  return true;
}

void SoundServer::Stop() {
  // The processes end before the folder goes, since their sockets and logs are in it.
  EndChild(pid_, 5s);
  pid_ = -1;
  // The session manager before the daemon, the bus last.
  for (auto pid = helpers_.rbegin(); pid != helpers_.rend(); ++pid) {
    EndChild(*pid, 5s);
  }
  helpers_.clear();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
  }
}

ScopedClientEnvironment::ScopedClientEnvironment(const SoundServer &server) {
  for (const auto &[name, value] : server.ClientEnvironment()) {
    // The old value is copied before setenv, which may invalidate the pointer getenv gave. nullopt
    // records a variable that was not set, so that the destructor unsets it rather than leaving it
    // empty.
    const char *old = std::getenv(name.c_str());
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old)
                                             : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
}

ScopedClientEnvironment::~ScopedClientEnvironment() {
  for (const auto &[name, value] : saved_) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
}

MonitorRecording::~MonitorRecording() { Stop(); }

bool MonitorRecording::Start(const SoundServer &server) {
  // Ends and joins an earlier reader first: it would otherwise write into the buffers cleared
  // below, and assigning to a std::thread that is still joinable terminates the program.
  Stop();
  error_.clear();
  {
    std::lock_guard lock(mutex_);
    samples_.clear();
    arrivals_.clear();
    ended_ = false;
    frameZero_.reset();
  }
  std::array<int, 2> fds{};
  if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
    error_ =
        "cannot make a pipe for parec: " + std::string(std::strerror(errno));
    return false;
  }
  auto env = server.ClientEnvironment();
  env.emplace_back("HOME", server.Folder().string());
  // Small fragments, so that frames arrive soon after they were heard and
  // their arrival times pin the recording's clock closely.
  pid_ = Spawn({FindCommand("parec"), "-d", SoundServer::kMonitorName, "--raw",
                "--format=s16le", "--rate=" + std::to_string(kRate),
                "--channels=" + std::to_string(kChannels), "--latency-msec=5"},
               ChildEnvironment(env, {"PULSE_"}), server.Folder() / "parec.log",
               fds[1]);
  ::close(fds[1]);
  // The write end is closed on this side by now. An open copy here would keep read() from ever
  // seeing the end of the output, and Stop would wait in join for good.
  if (pid_ < 0) {
    ::close(fds[0]);
    error_ = "cannot start parec: " + std::string(std::strerror(errno));
    return false;
  }
  reader_ = std::thread([this, fd = fds[0]] { ReadLoop(fd); });
  return true;
}

// parec has to end before the join, because its exit closes the pipe and lets ReadLoop leave its
// loop. The samples are kept and can be read until the next Start.
void MonitorRecording::Stop() {
  EndChild(pid_, 2s);
  pid_ = -1;
  if (reader_.joinable()) {
    reader_.join();
  }
}

void MonitorRecording::ReadLoop(int fd) {
  std::array<char, 4096> buffer{};
  std::string pending;
  while (true) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    // Taken before the lock, so that waiting for a reader of the samples does not count as a late
    // arrival.
    const auto now = std::chrono::steady_clock::now();
    pending.append(buffer.data(), static_cast<std::size_t>(got));
    const std::size_t frameBytes = kChannels * sizeof(std::int16_t);
    // A read may end inside a frame. A frame is 2 channels of 2 bytes, so 10 pending bytes give
    // whole = 10 / 4 * 4 = 8: two frames are stored and 2 bytes wait for the next read.
    const std::size_t whole = pending.size() / frameBytes * frameBytes;
    {
      std::lock_guard lock(mutex_);
      const std::size_t old = samples_.size();
      samples_.resize(old + whole / sizeof(std::int16_t));
      std::memcpy(samples_.data() + old, pending.data(), whole);
      arrivals_.push_back({now, samples_.size() / kChannels});
      // Dates frame 0 by going back from this arrival, and keeps the earliest date. With 441
      // frames at 1.000 s, frame 0 falls at 0.990 s; 882 frames at 1.015 s give 0.995 s, a delayed
      // arrival that changes nothing, while 882 at 1.005 s would move it to 0.985 s.
      const auto frames = static_cast<double>(samples_.size() / kChannels);
      const auto zero =
          now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(frames / kRate));
      if (!frameZero_ || zero < *frameZero_) {
        frameZero_ = zero;
      }
    }
    pending.erase(0, whole);
    grown_.notify_all();
  }
  ::close(fd);
  {
    // Set under the mutex, so that a thread in WaitForFrames cannot miss it between testing its
    // condition and going to sleep.
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  grown_.notify_all();
}

std::size_t MonitorRecording::Frames() const {
  std::lock_guard lock(mutex_);
  return samples_.size() / kChannels;
}

bool MonitorRecording::WaitForFrames(std::size_t frames,
                                     std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The end of the recording also wakes the wait, so the count is tested again, with the lock
  // still held: if 500 frames were asked for and parec ended at 300, the answer is false without
  // waiting out the timeout.
  return grown_.wait_for(lock, timeout, [&] {
    return ended_ || samples_.size() / kChannels >= frames;
  }) && samples_.size() / kChannels >= frames;
}

std::vector<int> MonitorRecording::Peaks(std::size_t from,
                                         std::size_t to) const {
  std::lock_guard lock(mutex_);
  to = std::min(to, samples_.size() / kChannels);
  std::vector<int> peaks;
  for (std::size_t frame = from; frame < to; ++frame) {
    int peak = 0;
    for (int channel = 0; channel < kChannels; ++channel) {
      // Widened to int so that the lowest sample, -32768, can be negated to 32768.
      const int value = samples_[frame * kChannels + channel];
      peak = std::max(peak, value < 0 ? -value : value);
    }
    peaks.push_back(peak);
  }
  return peaks;
}

std::vector<MonitorRecording::Arrival> MonitorRecording::Arrivals() const {
  std::lock_guard lock(mutex_);
  return arrivals_;
}

double MonitorRecording::FrameAt(SteadyTime when) const {
  std::lock_guard lock(mutex_);
  // Without an arrival there is no time for frame 0, and the answer is 0. Otherwise a time 0.5 s
  // after frameZero_ gives 0.5 * 44100 = 22050, and a time before it gives a negative number.
  if (!frameZero_) {
    return 0;
  }
  return std::chrono::duration<double>(when - *frameZero_).count() * kRate;
}

} // namespace cantalo::testing
