/*
 * Builds the raw bytes sent to an external MIDI instrument: the reset, single channel messages,
 * and the burst that silences all sixteen channels. Nothing here keeps state or sends; the callers
 * get whole messages to pass on.
 */
#include "platform/midiout/midimanners.h"

namespace cantalo {

namespace {

constexpr std::uint8_t kController = 0xB0;
constexpr std::uint8_t kSustain = 64;
constexpr std::uint8_t kAllSoundOff = 120;
constexpr std::uint8_t kAllNotesOff = 123;

} // namespace

const char *MidiResetName(MidiReset reset) {
  switch (reset) {
  case MidiReset::Gs:
    return "GS";
  case MidiReset::Xg:
    return "XG";
  case MidiReset::Gm:
    break;
  }
  return "GM";
}

// Compares against MidiResetName itself, so the two directions cannot drift apart. The match is
// exact: "GS" is found, "gs" is not.
std::optional<MidiReset> ParseMidiReset(const std::string &name) {
  for (const MidiReset reset : {MidiReset::Gm, MidiReset::Gs, MidiReset::Xg}) {
    if (name == MidiResetName(reset)) {
      return reset;
    }
  }
  return std::nullopt;
}

std::vector<std::uint8_t> ResetMessage(MidiReset reset) {
  switch (reset) {
  case MidiReset::Gs:
    // GS reset: model 42, address 40 00 7F, data 00, checksum 41.
    return {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
  case MidiReset::Xg:
    // XG system on: model 4C, address 00 00 7E, data 00.
    return {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
  case MidiReset::Gm:
    break;
  }
  // General MIDI system on (universal non-real-time, all devices).
  return {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
}

std::vector<std::uint8_t> ChannelMessage(int type, int channel, int data1,
                                         int data2) {
  // A type with low bits set is refused because those bits would merge with the channel: 0x90 on
  // channel 3 must give 0x93.
  if (channel < 0 || channel > 15 || type < 0x80 || type > 0xE0 ||
      (type & 0x0F) != 0) {
    return {};
  }
  const auto status = static_cast<std::uint8_t>(type | channel);
  // A data byte with its top bit set would be read as a status byte, so values are clamped to 0 to
  // 127.
  const auto seven = [](int value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 127 ? 127 : value);
  };
  switch (type) {
  // Program change and channel pressure carry one data byte; data2 is ignored.
  case 0xC0:
  case 0xD0:
    return {status, seven(data1)};
  case 0xE0: {
    // The low seven bits go first: the centre, 8192, becomes 00 40.
    const int bend = data1 < 0 ? 0 : data1 > 16383 ? 16383 : data1;
    return {status, static_cast<std::uint8_t>(bend & 0x7F),
            static_cast<std::uint8_t>(bend >> 7)};
  }
  default:
    return {status, seven(data1), seven(data2)};
  }
}

std::vector<std::vector<std::uint8_t>> SilenceMessages() {
  std::vector<std::vector<std::uint8_t>> messages;
  for (std::uint8_t channel = 0; channel < 16; ++channel) {
    const auto status = static_cast<std::uint8_t>(kController | channel);
    messages.push_back({status, kSustain, 0});
    messages.push_back({status, kAllSoundOff, 0});
    messages.push_back({status, kAllNotesOff, 0});
  }
  return messages;
}

} // namespace cantalo
