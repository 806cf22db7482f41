#pragma once

// A sound server of a test's own: Debian's PulseAudio run as an ordinary
// user process in a temporary runtime folder, with one null sink whose
// monitor can be recorded, so that sound can be tested end to end on a
// machine without a sound card. No Qt and no test framework in here, so any
// test, tool or benchmark can use it.
//
//   SoundServer server;
//   if (!server.Start()) { fail or skip with server.Error() }
//   ScopedClientEnvironment client(server);   // this process's clients
//   MonitorRecording recording;
//   recording.Start(server);
//   ... play into the server ...
//   recording.WaitForFrames(n, seconds(10));
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace cantalo::testing {

using SteadyTime = std::chrono::steady_clock::time_point;

// Which server: Debian's PulseAudio, or PipeWire (Debian's pipewire,
// wireplumber and pipewire-pulse, with a session bus of their own), which
// clients reach through the same PulseAudio protocol.
enum class SoundServerKind { PulseAudio, PipeWire };

class SoundServer {
public:
  // The null sink every client of the server plays into.
  static constexpr const char *kSinkName = "test";
  static constexpr const char *kMonitorName = "test.monitor";

  // What is missing to run a server and record it ("the pulseaudio command
  // is not installed (Debian package pulseaudio)"); empty when nothing is.
  static std::string
  MissingPackage(SoundServerKind kind = SoundServerKind::PulseAudio);

  explicit SoundServer(SoundServerKind kind = SoundServerKind::PulseAudio)
      : kind_(kind) {}
  // Stops the server (by its process id) and removes its folder.
  ~SoundServer();
  SoundServer(const SoundServer &) = delete;
  SoundServer &operator=(const SoundServer &) = delete;

  // Starts the server in a fresh folder (mode 700) and waits, up to
  // `timeout`, until it accepts clients. False, with Error() saying why and
  // the server's log, when it did not come up.
  bool Start(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Stops the server and removes its folder; Start may be called again.
  void Stop();

  bool Running() const { return pid_ > 0; }
  const std::string &Error() const { return error_; }
  const std::filesystem::path &Folder() const { return folder_; }
  pid_t Pid() const { return pid_; }
  // The server's address for clients: "unix:<folder>/native" (PipeWire:
  // "unix:<folder>/pulse/native").
  std::string Address() const;
  // What a client of this server needs in its environment (the server's
  // address, its cookie and a client configuration of its own, so nothing
  // of the real user's is read or written), as NAME=value texts.
  std::vector<std::pair<std::string, std::string>> ClientEnvironment() const;
  // The server's own messages so far.
  std::string Log() const;
  // Runs pactl with `arguments` as a client of the server and waits, up to
  // `timeout`, for it to end. False, with Error(), when it failed.
  bool Control(const std::vector<std::string> &arguments,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Suspends the null sink (no sound is taken from its streams) or resumes
  // it, with pactl.
  bool SuspendSink(bool suspended);
  // Whether each playback stream of the server is corked, in the server's
  // order, as pactl lists them. False, with Error(), when pactl failed.
  bool StreamsCorked(std::vector<bool> &corked);

private:
  bool StartPulseAudio(std::chrono::milliseconds timeout);
  bool StartPipeWire(std::chrono::milliseconds timeout);
  // Starts one of PipeWire's processes, logging to <name>.log; false with
  // Error() when it could not be started.
  bool StartHelper(const std::string &command,
                   const std::vector<std::string> &arguments);
  // Runs pactl on the server with `arguments` until it ends; true when it
  // succeeded.
  bool RunPactl(const std::vector<std::string> &arguments,
                std::chrono::milliseconds timeout);
  // Waits until `socket` accepts a connection, while every process lives.
  bool WaitForSocket(const std::filesystem::path &socket, const char *what,
                     std::chrono::steady_clock::time_point deadline);

  SoundServerKind kind_;
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  // PipeWire's processes besides the server clients talk to: its session
  // bus, the PipeWire daemon and its session manager, in starting order.
  std::vector<pid_t> helpers_;
  std::string error_;
};

// Points this process's sound clients (libpulse, so FluidSynth's PulseAudio
// driver) at a server for as long as it lives, and restores the variables
// after.
class ScopedClientEnvironment {
public:
  explicit ScopedClientEnvironment(const SoundServer &server);
  ~ScopedClientEnvironment();
  ScopedClientEnvironment(const ScopedClientEnvironment &) = delete;
  ScopedClientEnvironment &operator=(const ScopedClientEnvironment &) = delete;

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Records a server's monitor with parec (16-bit stereo) on a thread of its
// own, keeping every frame and when it arrived. The recording's frame count
// is its clock: frame i was heard i / rate seconds after frame 0.
class MonitorRecording {
public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  MonitorRecording() = default;
  // Stops parec (by its process id) and the reading thread.
  ~MonitorRecording();
  MonitorRecording(const MonitorRecording &) = delete;
  MonitorRecording &operator=(const MonitorRecording &) = delete;

  // Starts parec on the server's monitor. False, with Error(), when it
  // could not be started.
  bool Start(const SoundServer &server);
  void Stop();
  const std::string &Error() const { return error_; }

  // Frames recorded so far.
  std::size_t Frames() const;
  // Waits until at least `frames` frames are recorded; false when `timeout`
  // passed first or parec ended.
  bool WaitForFrames(std::size_t frames, std::chrono::milliseconds timeout);
  // The largest absolute sample value of each frame in [from, to) (to is
  // clamped to what was recorded).
  std::vector<int> Peaks(std::size_t from, std::size_t to) const;
  // The frame being heard at the steady-clock time `when`, as frame 0 plus
  // the time since it. Frame 0's time is taken as the latest that the
  // arrivals so far allow (no frame arrives before it was heard, and the
  // machine's load only ever delays an arrival), so the frame given is never
  // later than the true one. May lie past Frames().
  double FrameAt(SteadyTime when) const;
  // When each read of parec's output arrived and the frames recorded by
  // then.
  struct Arrival {
    SteadyTime when;
    std::size_t frames;
  };
  std::vector<Arrival> Arrivals() const;
  // Frames as milliseconds.
  static double Milliseconds(double frames) { return frames * 1000.0 / kRate; }
  static double FramesIn(double milliseconds) {
    return milliseconds * kRate / 1000.0;
  }

private:
  void ReadLoop(int fd);

  pid_t pid_ = -1;
  std::thread reader_;
  std::string error_;

  mutable std::mutex mutex_;
  std::condition_variable grown_;
  std::vector<std::int16_t> samples_;
  std::vector<Arrival> arrivals_;
  bool ended_ = false;
  // The latest time frame 0 can have been heard, from the arrivals so far.
  std::optional<SteadyTime> frameZero_;
};

} // namespace cantalo::testing
