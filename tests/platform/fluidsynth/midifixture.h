/*
 * Builds MIDI bytes in memory: chained MidiTrack calls append events to a string, and MidiFile
 * wraps the finished tracks in a header and chunks. Values are not checked, so callers keep
 * channels within 0 to 15 and data bytes within 0 to 127. A track that never calls End() is
 * written without an End of Track.
 */
#pragma once

// Small standard MIDI files built in the test.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace cantalo::testing {

// One track: events with delta times in ticks. End() closes it.
class MidiTrack {
public:
  MidiTrack &Event(std::uint32_t delta, std::initializer_list<int> bytes) {
    Delta(delta);
    for (int b : bytes) {
      data_.push_back(static_cast<char>(b));
    }
    return *this;
  }
  // The tempo takes three bytes, high byte first: 500000 is 0x07A120, written 07 A1 20.
  MidiTrack &Tempo(std::uint32_t delta, std::uint32_t usPerQuarter) {
    return Event(delta,
                 {0xFF, 0x51, 0x03, int(usPerQuarter >> 16) & 0xFF,
                  int(usPerQuarter >> 8) & 0xFF, int(usPerQuarter) & 0xFF});
  }
  MidiTrack &Program(std::uint32_t delta, int channel, int program) {
    return Event(delta, {0xC0 | channel, program});
  }
  MidiTrack &Controller(std::uint32_t delta, int channel, int number,
                        int value) {
    return Event(delta, {0xB0 | channel, number, value});
  }
  // The 14-bit value goes out low seven bits first, so the centre, 8192, becomes 00 40.
  MidiTrack &PitchBend(std::uint32_t delta, int channel, int value) {
    return Event(delta, {0xE0 | channel, value & 0x7F, (value >> 7) & 0x7F});
  }
  MidiTrack &NoteOn(std::uint32_t delta, int channel, int key, int velocity) {
    return Event(delta, {0x90 | channel, key, velocity});
  }
  MidiTrack &NoteOff(std::uint32_t delta, int channel, int key) {
    return Event(delta, {0x80 | channel, key, 0});
  }
  MidiTrack &End(std::uint32_t delta) {
    return Event(delta, {0xFF, 0x2F, 0x00});
  }

  const std::string &Data() const { return data_; }

private:
  // Collects seven-bit groups from the low end, then writes them reversed; all but the last
  // written carry the top bit. 384 gives 00, then 83, and is stored as 83 00. Five bytes are
  // enough for 32 bits.
  void Delta(std::uint32_t value) {
    char bytes[5];
    int count = 0;
    bytes[count++] = static_cast<char>(value & 0x7F);
    while ((value >>= 7) != 0) {
      bytes[count++] = static_cast<char>(0x80 | (value & 0x7F));
    }
    while (count > 0) {
      data_.push_back(bytes[--count]);
    }
  }

  std::string data_;
};

inline void PutBe(std::string &out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

// A format-1 file of the tracks.
inline std::string MidiFile(int division,
                            const std::vector<MidiTrack> &tracks) {
  std::string out = "MThd";
  // The header's length, 6, covers the three two-byte fields that follow.
  PutBe(out, 6, 4);
  PutBe(out, 1, 2);
  PutBe(out, static_cast<std::uint32_t>(tracks.size()), 2);
  PutBe(out, static_cast<std::uint32_t>(division), 2);
  for (const auto &track : tracks) {
    out += "MTrk";
    PutBe(out, static_cast<std::uint32_t>(track.Data().size()), 4);
    out += track.Data();
  }
  return out;
}

inline void WriteFile(const std::filesystem::path &path,
                      const std::string &bytes) {
  // Binary mode prevents newline translation, and the temporary stream closes at the end of the
  // statement, before a caller opens the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace cantalo::testing
