#pragma once

// A session bus of a test's own: Debian's dbus-daemon listening on a socket
// in a temporary folder, ended by process id, so that nothing of the user's
// session bus is touched. No Qt and no test framework in here.
//
//   SessionBus bus;
//   if (!bus.Start()) { skip or fail with bus.Error() }
//   ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace cantalo::testing {

class SessionBus {
public:
  // What is missing to run a bus ("the dbus-daemon command is not installed
  // (Debian package dbus-daemon)"); empty when nothing is.
  static std::string MissingPackage();

  SessionBus() = default;
  // Stops the bus (by its process id) and removes its folder.
  ~SessionBus();
  SessionBus(const SessionBus &) = delete;
  SessionBus &operator=(const SessionBus &) = delete;

  // Starts the bus in a fresh folder and waits, up to `timeout`, until its
  // socket is there. False, with Error() saying why, when it did not come.
  bool Start(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  void Stop();

  // The bus's address, for DBUS_SESSION_BUS_ADDRESS.
  const std::string &Address() const { return address_; }
  const std::string &Error() const { return error_; }

private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  std::string address_;
  std::string error_;
};

} // namespace cantalo::testing
