#include "platform/midiout/midiport.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace cantalo {

namespace {

constexpr const char *kClientName = "Cantalo";
constexpr const char *kJackPrefix = "MIDI (JACK): ";
constexpr const char *kAlsaPrefix = "MIDI (ALSA): ";

RtMidi::Api ToRtMidi(MidiApi api) {
  return api == MidiApi::Alsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
}

// The library reports through exceptions and, without a callback, prints
// warnings; both stay inside this file.
void IgnoreError(RtMidiError::Type, const std::string &, void *) {}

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

// Whether asking `api` makes sense on this machine now: the ALSA sequencer
// needs its device, JACK a running server (asked without starting one, and
// before the library, which would print that none is running).
bool ApiAvailable(MidiApi api) {
  if (api == MidiApi::Alsa) {
    std::error_code ignored;
    return std::filesystem::exists("/dev/snd/seq", ignored);
  }
  SilenceJack();
  jack_status_t status{};
  jack_client_t *probe =
      jack_client_open("Cantalo probe", JackNoStartServer, &status);
  if (probe == nullptr) {
    return false;
  }
  jack_client_close(probe);
  return true;
}

std::unique_ptr<RtMidiOut> MakeOut(MidiApi api) {
  if (!ApiAvailable(api)) {
    return nullptr;
  }
  try {
    auto out = std::make_unique<RtMidiOut>(ToRtMidi(api), kClientName);
    out->setErrorCallback(IgnoreError, nullptr);
    return out;
  } catch (const RtMidiError &) {
    return nullptr;
  }
}

std::vector<std::string> PortNames(RtMidiOut &out) {
  std::vector<std::string> names;
  try {
    const unsigned count = out.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      std::string name = out.getPortName(i);
      if (!name.empty()) {
        names.push_back(std::move(name));
      }
    }
  } catch (const RtMidiError &) {
  }
  return names;
}

// Our own port is listed among the destinations on ALSA; it is no
// instrument.
bool IsOwnPort(const std::string &name) {
  return name.starts_with(std::string(kClientName) + ":");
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
  for (const MidiApi api : {MidiApi::Alsa, MidiApi::Jack}) {
    auto out = MakeOut(api);
    if (!out) {
      continue;
    }
    for (auto &name : PortNames(*out)) {
      if (!IsOwnPort(name)) {
        ports.push_back({api, std::move(name)});
      }
    }
  }
  return ports;
}

struct MidiOutPort::Impl {
  std::unique_ptr<RtMidiOut> out;
};

MidiOutPort::MidiOutPort() : impl_(std::make_unique<Impl>()) {}

MidiOutPort::~MidiOutPort() { Close(); }

bool MidiOutPort::Open(const MidiPortId &port) {
  Close();
  error_.clear();
  port_ = port;
  auto out = MakeOut(port.api);
  const std::string label = MidiPortLabel(port);
  if (!out) {
    error_ = "The MIDI port " + label + " is not there.";
    return false;
  }
  const auto names = PortNames(*out);
  const auto found = std::find(names.begin(), names.end(), port.name);
  if (found == names.end()) {
    error_ = "The MIDI port " + label + " is not there.";
    return false;
  }
  try {
    out->openPort(static_cast<unsigned>(found - names.begin()), "out");
  } catch (const RtMidiError &) {
    error_ = "The MIDI port " + label + " cannot be opened.";
    return false;
  }
  if (!out->isPortOpen()) {
    error_ = "The MIDI port " + label + " cannot be opened.";
    return false;
  }
  impl_->out = std::move(out);
  return true;
}

void MidiOutPort::Close() {
  if (impl_->out) {
    try {
      impl_->out->closePort();
    } catch (const RtMidiError &) {
    }
    impl_->out.reset();
  }
}

bool MidiOutPort::IsOpen() const { return impl_->out != nullptr; }

void MidiOutPort::Send(std::span<const std::uint8_t> message) {
  if (!impl_->out || message.empty()) {
    return;
  }
  try {
    impl_->out->sendMessage(message.data(), message.size());
  } catch (const RtMidiError &) {
  }
}

bool MidiOutPort::StillThere() const {
  if (!impl_->out) {
    return false;
  }
  // The open client lists the machine's ports too, without a new
  // connection to the server.
  const auto names = PortNames(*impl_->out);
  return std::find(names.begin(), names.end(), port_.name) != names.end();
}

} // namespace cantalo
