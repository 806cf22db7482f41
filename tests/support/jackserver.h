#pragma once

// A JACK server of a test's own, with the dummy driver (no sound card), and
// a JACK MIDI client of the test's own that records what reaches its input,
// each event with the time it arrived. Started in a temporary folder under a
// server name of its own, so nothing of the user's JACK is touched; ended by
// process id. No Qt and no test framework in here.
//
//   JackServer server;
//   if (!server.Start()) { skip or fail with server.Error() }
//   ScopedJackEnvironment client(server);  // this process's JACK clients
//   JackMidiRecorder recorder;
//   recorder.Start(server);                // port "cantalo-recorder:in"
//   ... play into it ...
//   recorder.WaitForEvents(n, seconds(10));
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _jack_client;
struct _jack_port;

namespace cantalo::testing {

class JackServer {
public:
  static constexpr int kRate = 48000;
  static constexpr int kPeriod = 128;

  // What is missing to run a server ("the jackd command is not installed
  // (Debian package jackd2; ...)"); empty when nothing is.
  static std::string MissingPackage();

  JackServer() = default;
  ~JackServer();
  JackServer(const JackServer &) = delete;
  JackServer &operator=(const JackServer &) = delete;

  // Starts jackd with the dummy driver and waits, up to `timeout`, until a
  // client can connect. False, with Error() and the server's log, when not.
  bool Start(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  void Stop();

  bool Running() const { return pid_ > 0; }
  const std::string &Error() const { return error_; }
  const std::string &Name() const { return name_; }
  const std::filesystem::path &Folder() const { return folder_; }
  pid_t Pid() const { return pid_; }
  std::string Log() const;
  // What a client of this server needs in its environment.
  std::vector<std::pair<std::string, std::string>> ClientEnvironment() const;

private:
  bool StartOnce(std::chrono::milliseconds timeout);

  std::filesystem::path folder_;
  std::string name_;
  pid_t pid_ = -1;
  std::string error_;
};

// Points this process's JACK clients at a server for as long as it lives.
class ScopedJackEnvironment {
public:
  explicit ScopedJackEnvironment(const JackServer &server);
  ~ScopedJackEnvironment();
  ScopedJackEnvironment(const ScopedJackEnvironment &) = delete;
  ScopedJackEnvironment &operator=(const ScopedJackEnvironment &) = delete;

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A MIDI message as it reached the recorder.
struct RecordedMidi {
  std::vector<std::uint8_t> bytes;
  // When it arrived: the JACK frame it was stamped with, as microseconds of
  // the server's clock.
  std::uint64_t microseconds = 0;
};

// A JACK client with one MIDI input port that keeps every message.
class JackMidiRecorder {
public:
  static constexpr const char *kClientName = "cantalo-recorder";
  static constexpr const char *kPortName = "cantalo-recorder:in";

  JackMidiRecorder() = default;
  ~JackMidiRecorder();
  JackMidiRecorder(const JackMidiRecorder &) = delete;
  JackMidiRecorder &operator=(const JackMidiRecorder &) = delete;

  // Opens the client on `server` (whose environment must be in force) and
  // activates it. False, with Error(), when it cannot.
  bool Start(const JackServer &server);
  // Closes the client: its port goes from the server, as when a keyboard is
  // switched off.
  void Stop();
  const std::string &Error() const { return error_; }

  std::vector<RecordedMidi> Events() const;
  void Clear();
  // Waits until at least `count` messages have arrived; false when
  // `timeout` passed first.
  bool WaitForEvents(std::size_t count,
                     std::chrono::milliseconds timeout) const;
  // Waits until a message for which `match` is true has arrived.
  template <typename Match>
  bool WaitFor(Match match, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return grown_.wait_for(lock, timeout, [&] {
      for (const auto &event : events_) {
        if (match(event)) {
          return true;
        }
      }
      return false;
    });
  }
  // The server's clock now, in microseconds, as Events' times are.
  std::uint64_t Now() const;

private:
  static int Process(std::uint32_t frames, void *self);

  _jack_client *client_ = nullptr;
  _jack_port *port_ = nullptr;
  std::string error_;
  mutable std::mutex mutex_;
  mutable std::condition_variable grown_;
  std::vector<RecordedMidi> events_;
};

} // namespace cantalo::testing
