#pragma once

// MIDI output ports of the machine (the ALSA sequencer's and JACK's), for
// playing a song on an external synthesizer or keyboard. The libraries that
// speak to them stay inside the sources.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace cantalo {

// Which system a port belongs to.
enum class MidiApi { Alsa, Jack };

// A port as the user chooses it: its system and the port's own name there
// ("cantalo-recorder:in" on JACK, "Keyboard:Keyboard MIDI 1 24:0" on ALSA).
struct MidiPortId {
  MidiApi api = MidiApi::Jack;
  std::string name;
  bool operator==(const MidiPortId &) const = default;
};

// How a port is named in the settings and the output list: "MIDI (JACK):
// cantalo-recorder:in", "MIDI (ALSA): ...".
std::string MidiPortLabel(const MidiPortId &port);
// The port a label names; false when the text is not a MIDI port's label.
bool ParseMidiPortLabel(const std::string &label, MidiPortId &port);

// The ports that can be played into now, ALSA's then JACK's; a system that
// is not running (no JACK server, no /dev/snd/seq) gives none. Never starts
// a JACK server.
std::vector<MidiPortId> ListMidiOutPorts();

// One open MIDI output: this program's own port connected to the chosen
// one. Messages go out whole (never in running status), as soon as sent.
// Not thread-safe: one thread sends.
class MidiOutPort {
public:
  MidiOutPort();
  ~MidiOutPort();
  MidiOutPort(const MidiOutPort &) = delete;
  MidiOutPort &operator=(const MidiOutPort &) = delete;

  // Opens the port. False, with Error() saying why ("The MIDI port ... is
  // not there."), when it is not there or cannot be opened.
  bool Open(const MidiPortId &port);
  void Close();
  bool IsOpen() const;
  const MidiPortId &Port() const { return port_; }
  const std::string &Error() const { return error_; }

  // Sends one message (a channel message of 2 or 3 bytes, or a system
  // exclusive message from F0 to F7). Nothing is sent while closed.
  void Send(std::span<const std::uint8_t> message);

  // Whether the port opened is still among the machine's ports; false once
  // the instrument's client has gone (a keyboard switched off) or its server
  // has.
  bool StillThere() const;

  // One way to the instrument: the ALSA sequencer or JACK.
  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
  MidiPortId port_;
  std::string error_;
};

} // namespace cantalo
