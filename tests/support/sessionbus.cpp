/*
 * Runs a private dbus-daemon for a test, with its socket, log and home in one temporary folder.
 * Start clears away an earlier bus, looks for the command, makes the folder, spawns the daemon and
 * polls until the socket file appears. Failures are reported through error_, which Stop leaves
 * alone. Stop, which the destructor also calls, ends the process before it removes the folder.
 */
#include "support/sessionbus.h"

#include "support/childprocess.h"

#include <system_error>
#include <thread>

namespace cantalo::testing {

namespace {

using namespace std::chrono_literals;

// Polling interval while waiting for the bus; not a measure of anything.
constexpr auto kPoll = 20ms;

} // namespace

std::string SessionBus::MissingPackage() {
  if (FindCommand("dbus-daemon").empty()) {
    return "the dbus-daemon command is not installed (Debian package "
           "dbus-daemon; bash scripts/setup installs it)";
  }
  return {};
}

SessionBus::~SessionBus() { Stop(); }

bool SessionBus::Start(std::chrono::milliseconds timeout) {
  Stop();
  error_.clear();
  if (const std::string missing = MissingPackage(); !missing.empty()) {
    error_ = missing;
    return false;
  }
  folder_ = MakeTemporaryFolder("cantalo-bus", error_);
  if (folder_.empty()) {
    return false;
  }
  const std::filesystem::path socket = folder_ / "bus";
  address_ = "unix:path=" + socket.string();
  // --nofork keeps the daemon as the spawned process, so that pid_ is the one to watch and to end.
  pid_ = Spawn({FindCommand("dbus-daemon"), "--session", "--nofork",
                "--nopidfile", "--nosyslog", "--address=" + address_},
               ChildEnvironment({{"HOME", folder_.string()},
                                 {"XDG_RUNTIME_DIR", folder_.string()}},
                                {"DBUS_"}),
               folder_ / "dbus.log");
  if (pid_ < 0) {
    error_ = "cannot start dbus-daemon";
    Stop();
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!std::filesystem::exists(socket)) {
    if (ChildEnded(pid_)) {
      pid_ = -1;
      // The log has to be read before Stop, which deletes it with the folder.
      error_ = "dbus-daemon ended before it listened; its log:\n" +
               ReadText(folder_ / "dbus.log");
      Stop();
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      error_ = "dbus-daemon did not listen within " +
               std::to_string(timeout.count()) + " ms";
      Stop();
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

void SessionBus::Stop() {
  EndChild(pid_, 5s);
  pid_ = -1;
  address_.clear();
  if (!folder_.empty()) {
    std::error_code ignored;
    // The error_code form does not throw when a file cannot be removed, which matters because the
    // destructor comes through here.
    std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
  }
}

} // namespace cantalo::testing
