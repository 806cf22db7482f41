#pragma once

// The messages that keep an external instrument in step with the song: the
// reset when a song opens, and the silence on stop, pause, seek, key change
// and close, so that no note hangs on the instrument.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cantalo {

// Which reset a song opens with: General MIDI's, or the GS or XG one for
// instruments that want theirs.
enum class MidiReset { Gm, Gs, Xg };

// The name kept in the settings ("GM", "GS", "XG"), and back; an unknown
// name gives nothing.
const char *MidiResetName(MidiReset reset);
std::optional<MidiReset> ParseMidiReset(const std::string &name);

// The system-exclusive message of `reset`, F0 to F7.
std::vector<std::uint8_t> ResetMessage(MidiReset reset);

// A channel message as the instrument takes it, whole (never in running
// status): `type` 0x80 to 0xE0, `channel` 0 to 15; a pitch bend's `data1`
// is its 14-bit value. Empty for anything else.
std::vector<std::uint8_t> ChannelMessage(int type, int channel, int data1,
                                         int data2);

// On every channel: sustain off, all sounds off and all notes off (in that
// order, so that a sustained note is ended too), each a whole message.
std::vector<std::vector<std::uint8_t>> SilenceMessages();

} // namespace cantalo
