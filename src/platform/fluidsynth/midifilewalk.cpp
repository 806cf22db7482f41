/*
 * Walks the chunks of a MIDI file to find its division, track count and longest track, and can
 * write a repaired copy on the way. WalkMidiFile checks the header, then hands each MTrk chunk to
 * WalkTrack through a Reader bounded by that chunk. WalkTrack counts and copies an event only once
 * its bytes are read whole. The copied tracks are gathered apart, since the header before them
 * needs their final count.
 */
#include "platform/fluidsynth/midifilewalk.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <optional>

namespace cantalo {

namespace {

// A cursor that reads no further than end_. It relies on begin <= end <= bytes.size(), which
// WalkMidiFile ensures for each chunk.
class Reader {
public:
  Reader(std::string_view bytes, std::size_t begin, std::size_t end)
      : bytes_(bytes), pos_(begin), end_(end) {}

  bool AtEnd() const { return pos_ >= end_; }

  std::optional<unsigned> Byte() {
    if (AtEnd()) {
      return std::nullopt;
    }
    return static_cast<unsigned char>(bytes_[pos_++]);
  }

  std::optional<unsigned> Peek() const {
    if (AtEnd()) {
      return std::nullopt;
    }
    return static_cast<unsigned char>(bytes_[pos_]);
  }

  // A variable-length quantity of at most four bytes.
  std::optional<std::uint32_t> Vlq() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = Byte();
      if (!byte) {
        return std::nullopt;
      }
      // Seven bits a byte, highest first; a clear top bit marks the last byte. So 0x83 0x60 gives
      // (3 << 7) | 0x60 = 480.
      value = (value << 7) | (*byte & 0x7F);
      if ((*byte & 0x80) == 0) {
        return value;
      }
    }
    return std::nullopt;
  }

  bool Skip(std::size_t count) {
    // Compared with what is left, not as pos_ + count > end_, so that a huge count cannot wrap
    // round.
    if (count > end_ - pos_) {
      return false;
    }
    pos_ += count;
    return true;
  }

  std::size_t Pos() const { return pos_; }

private:
  std::string_view bytes_;
  std::size_t pos_;
  std::size_t end_;
};

std::uint32_t Be32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

unsigned Be16(std::string_view bytes, std::size_t at) {
  return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 8) |
         static_cast<unsigned char>(bytes[at + 1]);
}

struct TrackEnd {
  std::int64_t tick = 0;
  bool atEndOfTrack = false;
};

// Splits off seven bits at a time, lowest first, then writes the groups in reverse with the top
// bit set on all but the last: 480 splits into 0x60 and 3, written as 0x83 0x60. Five groups are
// enough for 32 bits.
void PutVlq(std::string &out, std::uint32_t value) {
  char bytes[5];
  int count = 0;
  do {
    bytes[count++] = static_cast<char>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (count > 1) {
    out += static_cast<char>(bytes[--count] | 0x80);
  }
  out += bytes[0];
}

void PutBe32(std::string &out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += static_cast<char>((value >> shift) & 0xFF);
  }
}

// Where the track ends: at the tick of its last event read whole. With
// `copy`, each event read whole is appended to it, its status written out
// (no running status), and the track closed by an End of Track.
TrackEnd WalkTrack(Reader reader, std::string_view bytes,
                   std::string *copy = nullptr) {
  std::int64_t tick = 0;
  unsigned running = 0;
  while (!reader.AtEnd()) {
    const auto delta = reader.Vlq();
    const auto first = delta ? reader.Peek() : std::nullopt;
    if (!first) {
      break;
    }
    // A first byte below 0x80 is already data under the running status, so it is only peeked at
    // and stays part of the body.
    unsigned status = running;
    if (*first & 0x80) {
      status = *first;
      reader.Byte();
    } else if (running == 0) {
      break;
    }
    const std::size_t body = reader.Pos();
    bool endOfTrack = false;
    if (status == 0xFF) {
      const auto type = reader.Byte();
      const auto length = type ? reader.Vlq() : std::nullopt;
      if (!length || !reader.Skip(*length)) {
        break;
      }
      endOfTrack = *type == 0x2F;
    } else if (status == 0xF0 || status == 0xF7) {
      const auto length = reader.Vlq();
      if (!length || !reader.Skip(*length)) {
        break;
      }
    } else if (status >= 0x80 && status < 0xF0) {
      // Only channel events set the running status; meta and system exclusive events leave it as
      // it was.
      running = status;
      const auto high = status & 0xF0;
      if (!reader.Skip(high == 0xC0 || high == 0xD0 ? 1 : 2)) {
        break;
      }
    } else {
      break;
    }
    // Reached only by events read whole, so the delta of a cut event adds nothing.
    tick += *delta;
    if (copy != nullptr) {
      PutVlq(*copy, *delta);
      *copy += static_cast<char>(status);
      copy->append(bytes.substr(body, reader.Pos() - body));
    }
    if (endOfTrack) {
      return {tick, true};
    }
  }
  if (copy != nullptr) {
    // The length is given because the literal begins with a zero byte, the delta, where a plain C
    // string would end.
    copy->append("\x00\xFF\x2F\x00", 4);
  }
  return {tick, false};
}

} // namespace

// `clean` must not be the string that `bytes` views, as it is cleared before anything is read.
// Every early return thus leaves it empty.
MidiFileFacts WalkMidiFile(std::string_view bytes, std::string *clean) {
  MidiFileFacts facts;
  if (clean != nullptr) {
    clean->clear();
  }
  std::string tracks;
  if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd") {
    return facts;
  }
  const std::uint32_t headerLength = Be32(bytes, 4);
  if (headerLength < 6) {
    return facts;
  }
  const unsigned division = Be16(bytes, 12);
  // Frames-per-second timing (top bit set) has no ticks per quarter note.
  if (division == 0 || (division & 0x8000) != 0) {
    return facts;
  }
  facts.division = static_cast<int>(division);
  // A header length beyond the file puts pos past the end, so the loop finds no track and the
  // result stays invalid.
  std::size_t pos = 8 + static_cast<std::size_t>(std::min<std::uint64_t>(
                            headerLength, bytes.size()));
  while (pos + 8 <= bytes.size()) {
    const auto id = bytes.substr(pos, 4);
    const std::uint64_t length = Be32(bytes, pos + 4);
    const std::size_t begin = pos + 8;
    const std::size_t end = static_cast<std::size_t>(
        std::min<std::uint64_t>(begin + length, bytes.size()));
    if (id == "MTrk") {
      std::string track;
      const TrackEnd trackEnd = WalkTrack(Reader(bytes, begin, end), bytes,
                                          clean != nullptr ? &track : nullptr);
      if (clean != nullptr) {
        tracks += "MTrk";
        PutBe32(tracks, static_cast<std::uint32_t>(track.size()));
        tracks += track;
      }
      facts.totalTicks = std::max(facts.totalTicks, trackEnd.tick);
      ++facts.trackCount;
      facts.tracksCut += trackEnd.atEndOfTrack ? 0 : 1;
    }
    pos = end;
  }
  // FluidSynth counts ticks in an int; a song longer than that is cut there.
  facts.totalTicks = std::min<std::int64_t>(facts.totalTicks, INT_MAX);
  // The header written below has 16 bits for the track count.
  facts.valid = facts.trackCount > 0 && facts.trackCount <= 0xFFFF;
  if (clean != nullptr && facts.valid) {
    // A six-byte header; format 0 only for a single track.
    const unsigned format = Be16(bytes, 8);
    // Format 0 with three tracks becomes 1; a single track marked 1 stays 1.
    const unsigned cleanFormat =
        format == 2 ? 2 : (facts.trackCount == 1 && format == 0 ? 0 : 1);
    *clean = "MThd";
    PutBe32(*clean, 6);
    *clean += static_cast<char>(0);
    *clean += static_cast<char>(cleanFormat);
    *clean += static_cast<char>((facts.trackCount >> 8) & 0xFF);
    *clean += static_cast<char>(facts.trackCount & 0xFF);
    *clean += static_cast<char>((division >> 8) & 0xFF);
    *clean += static_cast<char>(division & 0xFF);
    *clean += tracks;
  }
  return facts;
}

} // namespace cantalo
