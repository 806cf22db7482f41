#include "support/jackserver.h"

#include "support/childprocess.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace cantalo::testing {

namespace {

using namespace std::chrono_literals;

// Polling interval while waiting for the server; not a measure of anything.
constexpr auto kPoll = 20ms;

// libjack prints every failed connection attempt; a test that waits for its
// server to come up expects some.
void Quiet(const char *) {}

// Opens a client on the server the environment names, never starting one.
jack_client_t *OpenClient(const char *name) {
  jack_status_t status{};
  return jack_client_open(name, JackNoStartServer, &status);
}

} // namespace

std::string JackServer::MissingPackage() {
  if (FindCommand("jackd").empty()) {
    return "the jackd command is not installed (Debian package jackd2; "
           "bash scripts/setup installs it)";
  }
  return {};
}

JackServer::~JackServer() { Stop(); }

std::vector<std::pair<std::string, std::string>>
JackServer::ClientEnvironment() const {
  return {{"JACK_DEFAULT_SERVER", name_}, {"JACK_NO_START_SERVER", "1"}};
}

std::string JackServer::Log() const {
  return folder_.empty() ? std::string() : ReadText(folder_ / "jackd.log");
}

bool JackServer::Start(std::chrono::milliseconds timeout) {
  Stop();
  error_.clear();
  if (const std::string missing = MissingPackage(); !missing.empty()) {
    error_ = missing;
    return false;
  }
  // Servers of one user share JACK's registry of shared memory, and two
  // starting at the same moment (tests run side by side) can both fail to
  // set it up: one starts at a time, and a server that ends at once is
  // started again.
  std::error_code ignored;
  const auto lockPath =
      std::filesystem::temp_directory_path(ignored) / "cantalo-jack-start.lock";
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock >= 0) {
    ::flock(lock, LOCK_EX);
  }
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    started = StartOnce(timeout);
  }
  if (lock >= 0) {
    ::flock(lock, LOCK_UN);
    ::close(lock);
  }
  return started;
}

bool JackServer::StartOnce(std::chrono::milliseconds timeout) {
  Stop();
  folder_ = MakeTemporaryFolder("cantalo-jack", error_);
  if (folder_.empty()) {
    return false;
  }
  // In step (each cycle waits for every client, so that a loaded machine
  // delays the messages instead of dropping a cycle's), with a generous
  // client time-out, as a loaded machine answers late. The
  // folder's unique name names the server too, so that two tests, or
  // a user's own JACK, never meet.
  name_ = folder_.filename().string();
  const std::string dir = folder_.string();
  pid_ = Spawn(
      {FindCommand("jackd"), "--no-realtime", "--sync", "-t", "10000", "-n",
       name_, "-d", "dummy", "-r", std::to_string(kRate), "-p",
       std::to_string(kPeriod), "-C", "0", "-P", "0"},
      ChildEnvironment(
          {{"HOME", dir}, {"TMPDIR", dir}, {"JACK_NO_AUDIO_RESERVATION", "1"}},
          {"JACK_"}),
      folder_ / "jackd.log");
  if (pid_ < 0) {
    error_ = "cannot start jackd";
    Stop();
    return false;
  }
  ScopedJackEnvironment environment(*this);
  jack_set_error_function(Quiet);
  jack_set_info_function(Quiet);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (jack_client_t *probe = OpenClient("cantalo-probe")) {
      jack_client_close(probe);
      return true;
    }
    if (ChildEnded(pid_)) {
      pid_ = -1;
      error_ = "jackd ended before it accepted clients; its log:\n" + Log();
      Stop();
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      error_ = "jackd did not accept clients within " +
               std::to_string(timeout.count()) + " ms; its log:\n" + Log();
      Stop();
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

void JackServer::Stop() {
  EndChild(pid_, 5s);
  pid_ = -1;
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
  }
}

ScopedJackEnvironment::ScopedJackEnvironment(const JackServer &server) {
  for (const auto &[name, value] : server.ClientEnvironment()) {
    const char *old = std::getenv(name.c_str());
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old)
                                             : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
}

ScopedJackEnvironment::~ScopedJackEnvironment() {
  for (const auto &[name, value] : saved_) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
}

JackMidiRecorder::~JackMidiRecorder() { Stop(); }

bool JackMidiRecorder::Start(const JackServer &server) {
  Stop();
  error_.clear();
  if (!server.Running()) {
    error_ = "the JACK server is not running";
    return false;
  }
  client_ = OpenClient(kClientName);
  if (client_ == nullptr) {
    error_ = "cannot open a JACK client on the test's server";
    return false;
  }
  port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE,
                             JackPortIsInput, 0);
  if (port_ == nullptr ||
      jack_set_process_callback(client_, Process, this) != 0 ||
      jack_activate(client_) != 0) {
    error_ = "cannot register and activate the recorder's MIDI port";
    Stop();
    return false;
  }
  return true;
}

void JackMidiRecorder::Stop() {
  if (client_ != nullptr) {
    jack_deactivate(client_);
    jack_client_close(client_);
    client_ = nullptr;
    port_ = nullptr;
  }
}

int JackMidiRecorder::Process(std::uint32_t frames, void *self) {
  auto &recorder = *static_cast<JackMidiRecorder *>(self);
  void *buffer = jack_port_get_buffer(recorder.port_, frames);
  const std::uint32_t count = jack_midi_get_event_count(buffer);
  if (count == 0) {
    return 0;
  }
  const jack_nframes_t cycleStart = jack_last_frame_time(recorder.client_);
  std::lock_guard lock(recorder.mutex_);
  for (std::uint32_t i = 0; i < count; ++i) {
    jack_midi_event_t event{};
    if (jack_midi_event_get(&event, buffer, i) != 0) {
      continue;
    }
    RecordedMidi recorded;
    recorded.bytes.assign(event.buffer, event.buffer + event.size);
    recorded.microseconds =
        jack_frames_to_time(recorder.client_, cycleStart + event.time);
    recorder.events_.push_back(std::move(recorded));
  }
  recorder.grown_.notify_all();
  return 0;
}

std::vector<RecordedMidi> JackMidiRecorder::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void JackMidiRecorder::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

bool JackMidiRecorder::WaitForEvents(std::size_t count,
                                     std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return grown_.wait_for(lock, timeout,
                         [&] { return events_.size() >= count; });
}

std::uint64_t JackMidiRecorder::Now() const {
  return client_ != nullptr ? jack_get_time() : 0;
}

} // namespace cantalo::testing
