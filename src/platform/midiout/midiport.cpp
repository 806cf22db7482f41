#include "platform/midiout/midiport.h"

#include "base/messagetext.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace cantalo {

namespace {

constexpr const char *kClientName = "Cantalo";
constexpr const char *kJackPrefix = "MIDI (JACK): ";
constexpr const char *kAlsaPrefix = "MIDI (ALSA): ";
// Messages waiting for the next JACK cycle: far more than a song sends in
// one, and bounded.
constexpr std::size_t kJackQueueBytes = 1 << 16;
// The longest message kept: a system-exclusive message of a song is seldom
// longer.
constexpr std::size_t kLongestMessage = 1024;

// libjack prints a failed connection to a server that is not running; the
// port list is asked often, and no server is a normal state.
void QuietJack(const char *) {}

void SilenceJack() {
  static const bool done = [] {
    jack_set_error_function(QuietJack);
    jack_set_info_function(QuietJack);
    return true;
  }();
  (void)done;
}

// A JACK client of ours, never starting a server.
jack_client_t *OpenJackClient(const char *name) {
  SilenceJack();
  jack_status_t status{};
  return jack_client_open(name, JackNoStartServer, &status);
}

// The ALSA sequencer's ports are found and played through the maintained
// MIDI library; it reports through exceptions and prints warnings, both kept
// inside this file.
void KeepWarning(RtMidiError::Type, const std::string &text, void *data) {
  if (data != nullptr) {
    *static_cast<std::string *>(data) = text;
  }
}

std::unique_ptr<RtMidiOut> MakeAlsaOut(std::string *warning) {
  std::error_code ignored;
  if (!std::filesystem::exists("/dev/snd/seq", ignored)) {
    return nullptr;
  }
  try {
    auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, kClientName);
    out->setErrorCallback(KeepWarning, warning);
    return out;
  } catch (const RtMidiError &) {
    return nullptr;
  }
}

std::vector<std::string> AlsaPortNames(RtMidiOut &out) {
  std::vector<std::string> names;
  try {
    const unsigned count = out.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      std::string name = out.getPortName(i);
      // Our own port is listed among the destinations; it is no instrument.
      if (!name.empty() && !name.starts_with(std::string(kClientName) + ":")) {
        names.push_back(std::move(name));
      }
    }
  } catch (const RtMidiError &) {
  }
  return names;
}

std::vector<std::string> JackPortNames(jack_client_t *client) {
  std::vector<std::string> names;
  const char **ports =
      jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
  if (ports == nullptr) {
    return names;
  }
  const std::string own = std::string(jack_get_client_name(client)) + ":";
  for (const char **port = ports; *port != nullptr; ++port) {
    const std::string name(*port);
    if (!name.starts_with(own) &&
        !name.starts_with(std::string(kClientName) + ":") &&
        !name.starts_with(std::string(kClientName) + "-")) {
      names.push_back(name);
    }
  }
  jack_free(static_cast<void *>(ports));
  return names;
}

} // namespace

std::string MidiPortLabel(const MidiPortId &port) {
  return (port.api == MidiApi::Jack ? kJackPrefix : kAlsaPrefix) + port.name;
}

bool ParseMidiPortLabel(const std::string &label, MidiPortId &port) {
  for (const auto &[prefix, api] : {std::pair{kJackPrefix, MidiApi::Jack},
                                    std::pair{kAlsaPrefix, MidiApi::Alsa}}) {
    const std::string text(prefix);
    if (label.size() > text.size() && label.starts_with(text)) {
      port = {api, label.substr(text.size())};
      return true;
    }
  }
  return false;
}

std::vector<MidiPortId> ListMidiOutPorts() {
  std::vector<MidiPortId> ports;
  if (auto alsa = MakeAlsaOut(nullptr)) {
    for (auto &name : AlsaPortNames(*alsa)) {
      ports.push_back({MidiApi::Alsa, std::move(name)});
    }
  }
  if (jack_client_t *client = OpenJackClient("Cantalo ports")) {
    for (auto &name : JackPortNames(client)) {
      ports.push_back({MidiApi::Jack, std::move(name)});
    }
    jack_client_close(client);
  }
  return ports;
}

// One way to the instrument.
struct MidiOutPort::Impl {
  virtual ~Impl() = default;
  virtual void Send(std::span<const std::uint8_t> message) = 0;
  virtual bool StillThere() = 0;
};

namespace {

// The ALSA sequencer, through the maintained MIDI library.
struct AlsaOut final : MidiOutPort::Impl {
  std::unique_ptr<RtMidiOut> out;
  std::string warning;

  void Send(std::span<const std::uint8_t> message) override {
    try {
      out->sendMessage(message.data(), message.size());
    } catch (const RtMidiError &) {
    }
  }
  bool StillThere() override {
    // The open client lists the machine's ports too, without a new
    // connection.
    return !name.empty() && [&] {
      const auto names = AlsaPortNames(*out);
      return std::find(names.begin(), names.end(), name) != names.end();
    }();
  }
  std::string name;
};

// JACK, through its own library: messages queue until the connection to
// the instrument is part of the cycle, so nothing sent just after opening
// (the reset) is lost in a cycle that does not reach it yet.
struct JackOut final : MidiOutPort::Impl {
  jack_client_t *client = nullptr;
  jack_port_t *port = nullptr;
  jack_ringbuffer_t *queue = nullptr;
  std::string target;
  std::atomic<bool> shutDown{false};
  // Cycles run, for a close that waits for its last messages.
  std::atomic<int> cycles{0};
  // Cycles the connection has been seen in (the process thread's own).
  int connectedCycles = 0;
  static constexpr int kSettleCycles = 3;

  ~JackOut() override {
    if (client != nullptr) {
      // What was sent last (the silence at a close) goes out before the
      // client does: a few cycles at the most, bounded.
      const auto deadline =
          std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
      const auto due = [&] {
        return std::chrono::steady_clock::now() < deadline;
      };
      while (!shutDown && due() && jack_port_connected(port) > 0 &&
             jack_ringbuffer_read_space(queue) > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      const int drainedAt = cycles.load();
      while (!shutDown && due() && cycles.load() < drainedAt + 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      jack_deactivate(client);
      jack_client_close(client);
    }
    if (queue != nullptr) {
      jack_ringbuffer_free(queue);
    }
  }

  static int Process(jack_nframes_t frames, void *data) {
    auto &self = *static_cast<JackOut *>(data);
    void *buffer = jack_port_get_buffer(self.port, frames);
    jack_midi_clear_buffer(buffer);
    self.cycles.fetch_add(1);
    // A new connection shows before the server's graph carries it: the
    // messages wait until it has been seen for a few cycles.
    if (jack_port_connected(self.port) == 0) {
      self.connectedCycles = 0;
      return 0;
    }
    if (self.connectedCycles < kSettleCycles) {
      ++self.connectedCycles;
      return 0;
    }
    std::uint8_t message[kLongestMessage];
    std::uint16_t size = 0;
    while (jack_ringbuffer_read_space(self.queue) >= sizeof(size)) {
      jack_ringbuffer_peek(self.queue, reinterpret_cast<char *>(&size),
                           sizeof(size));
      if (jack_ringbuffer_read_space(self.queue) < sizeof(size) + size) {
        break;
      }
      jack_ringbuffer_read_advance(self.queue, sizeof(size));
      jack_ringbuffer_read(self.queue, reinterpret_cast<char *>(message), size);
      if (jack_midi_event_write(buffer, 0, message, size) != 0) {
        break; // the cycle's buffer is full; the rest was sent too late
      }
    }
    return 0;
  }

  static void Shutdown(void *data) {
    static_cast<JackOut *>(data)->shutDown = true;
  }

  void Send(std::span<const std::uint8_t> message) override {
    const auto size = static_cast<std::uint16_t>(message.size());
    if (message.size() > kLongestMessage ||
        jack_ringbuffer_write_space(queue) < sizeof(size) + message.size()) {
      return;
    }
    jack_ringbuffer_write(queue, reinterpret_cast<const char *>(&size),
                          sizeof(size));
    jack_ringbuffer_write(queue, reinterpret_cast<const char *>(message.data()),
                          message.size());
  }

  bool StillThere() override {
    return !shutDown && jack_port_by_name(client, target.c_str()) != nullptr;
  }
};

} // namespace

MidiOutPort::MidiOutPort() = default;

MidiOutPort::~MidiOutPort() { Close(); }

bool MidiOutPort::Open(const MidiPortId &port) {
  Close();
  error_.clear();
  port_ = port;
  const std::string notThere =
      FillText(message::kMidiPortNotThere, {MidiPortLabel(port)});
  const std::string cannotOpen =
      FillText(message::kMidiPortCannotBeOpened, {MidiPortLabel(port)});
  if (port.api == MidiApi::Alsa) {
    auto alsa = std::make_unique<AlsaOut>();
    alsa->out = MakeAlsaOut(&alsa->warning);
    const auto names =
        alsa->out ? AlsaPortNames(*alsa->out) : std::vector<std::string>{};
    const auto found = std::find(names.begin(), names.end(), port.name);
    if (found == names.end()) {
      error_ = notThere;
      return false;
    }
    try {
      // The library counts every destination, ours too: find it again there.
      const unsigned count = alsa->out->getPortCount();
      unsigned index = count;
      for (unsigned i = 0; i < count; ++i) {
        if (alsa->out->getPortName(i) == port.name) {
          index = i;
        }
      }
      alsa->out->openPort(index, "out");
    } catch (const RtMidiError &) {
      error_ = cannotOpen;
      return false;
    }
    if (!alsa->out->isPortOpen() || !alsa->warning.empty()) {
      error_ = cannotOpen;
      return false;
    }
    alsa->name = port.name;
    impl_ = std::move(alsa);
    return true;
  }

  auto jack = std::make_unique<JackOut>();
  jack->target = port.name;
  jack->client = OpenJackClient(kClientName);
  if (jack->client == nullptr ||
      jack_port_by_name(jack->client, port.name.c_str()) == nullptr) {
    error_ = notThere;
    return false;
  }
  jack->queue = jack_ringbuffer_create(kJackQueueBytes);
  jack->port = jack_port_register(jack->client, "out", JACK_DEFAULT_MIDI_TYPE,
                                  JackPortIsOutput, 0);
  if (jack->queue == nullptr || jack->port == nullptr ||
      jack_set_process_callback(jack->client, JackOut::Process, jack.get()) !=
          0) {
    error_ = cannotOpen;
    return false;
  }
  jack_on_shutdown(jack->client, JackOut::Shutdown, jack.get());
  if (jack_activate(jack->client) != 0 ||
      jack_connect(jack->client, jack_port_name(jack->port),
                   port.name.c_str()) != 0) {
    error_ = cannotOpen;
    return false;
  }
  impl_ = std::move(jack);
  return true;
}

void MidiOutPort::Close() { impl_.reset(); }

bool MidiOutPort::IsOpen() const { return impl_ != nullptr; }

void MidiOutPort::Send(std::span<const std::uint8_t> message) {
  if (impl_ && !message.empty()) {
    impl_->Send(message);
  }
}

bool MidiOutPort::StillThere() const { return impl_ && impl_->StillThere(); }

} // namespace cantalo
