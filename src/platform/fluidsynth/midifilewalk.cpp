/*
 * Reads a MIDI file's header and tracks to find its division, length and tempo changes, and can
 * rebuild the file from the events it could read. WalkMidiFile checks the header, then passes each
 * MTrk chunk to WalkTrack, which adds to one shared tempo list and, when asked, writes the track's
 * events out again. The rebuilt tracks wait in a buffer because the new header needs their count,
 * known only once the walk is over.
 */
#include "platform/fluidsynth/midifilewalk.h"

#include "files/miditrack.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <span>

namespace cantalo {

namespace {

std::span<const std::uint8_t> AsBytes(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()};
}

std::uint32_t Be32(std::string_view bytes, std::size_t at) {
  ByteCursor cursor(AsBytes(bytes));
  cursor.Seek(at);
  std::uint32_t value = 0;
  cursor.ReadUint32(value);
  return value;
}

// Does no bounds check: the caller makes sure that at + 1 is inside the bytes. WalkMidiFile reads
// at 8 and 12 only after requiring 14 bytes.
unsigned Be16(std::string_view bytes, std::size_t at) {
  return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 8) |
         static_cast<unsigned char>(bytes[at + 1]);
}

struct TrackEnd {
  std::int64_t tick = 0;
  bool atEndOfTrack = false;
};

// Collects seven-bit groups lowest first, then writes them in reverse with the top bit set on all
// but the last. 200 gives the groups 0x48 and 0x01 and is written as 0x81 0x48. Five bytes are
// enough for 32 bits, and zero still writes one byte.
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
// Its tempo changes go to `tempos`.
TrackEnd WalkTrack(std::span<const std::uint8_t> data, std::string *copy,
                   std::vector<TempoChange> &tempos) {
  TrackEnd end;
  MidiTrackReader reader(data);
  MidiEvent event;
  for (;;) {
    const TrackStep step = reader.Next(event);
    if (step != TrackStep::Event && step != TrackStep::EndOfTrack) {
      break;
    }
    // Set before the End of Track test, so silence between the last note and the End of Track
    // counts towards the song's length.
    end.tick = event.tick;
    if (event.IsMeta() && event.type == kMetaSetTempo && event.data.size() == 3) {
      const int usPerQuarter = (event.data[0] << 16) | (event.data[1] << 8) |
                               event.data[2];
      // A tempo of zero is left out of the list, though the event itself still goes into the copy.
      if (usPerQuarter > 0) {
        tempos.push_back({event.tick, usPerQuarter});
      }
    }
    if (copy != nullptr) {
      PutVlq(*copy, event.delta);
      *copy += static_cast<char>(event.status);
      copy->append(reinterpret_cast<const char *>(event.body.data()),
                   event.body.size());
    }
    if (step == TrackStep::EndOfTrack) {
      end.atEndOfTrack = true;
      return end;
    }
  }
  if (copy != nullptr) {
    // The explicit length is needed because the literal begins and ends with a zero byte. The
    // delta of 0 closes the track at the tick of its last whole event.
    copy->append("\x00\xFF\x2F\x00", 4);
  }
  return end;
}

} // namespace

MidiFileFacts WalkMidiFile(std::string_view bytes, std::string *clean) {
  MidiFileFacts facts;
  if (clean != nullptr) {
    clean->clear();
  }
  std::string tracks;
  const std::span<const std::uint8_t> file = StandardMidiFile(AsBytes(bytes));
  bytes = {reinterpret_cast<const char *>(file.data()), file.size()};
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
  // The chunks start after the header's stated length, so a longer header is skipped whole: length
  // 6 gives 14, length 10 gives 18. A length beyond the file is clamped, which puts the start past
  // the end.
  std::size_t pos = 8 + static_cast<std::size_t>(std::min<std::uint64_t>(
                            headerLength, bytes.size()));
  MidiChunkReader chunks(AsBytes(bytes), pos);
  MidiChunk chunk;
  while (chunks.Next(chunk)) {
    if (chunk.tag == "MTrk") {
      std::string track;
      const TrackEnd trackEnd =
          WalkTrack(chunk.data, clean != nullptr ? &track : nullptr,
                    facts.tempos);
      if (clean != nullptr) {
        tracks += "MTrk";
        PutBe32(tracks, static_cast<std::uint32_t>(track.size()));
        tracks += track;
      }
      facts.totalTicks = std::max(facts.totalTicks, trackEnd.tick);
      ++facts.trackCount;
      facts.tracksCut += trackEnd.atEndOfTrack ? 0 : 1;
    }
  }
  // The changes were gathered track by track, so the sort must be stable to keep track order among
  // those at the same tick.
  std::stable_sort(facts.tempos.begin(), facts.tempos.end(),
                   [](const TempoChange &a, const TempoChange &b) {
                     return a.tick < b.tick;
                   });
  // FluidSynth counts ticks in an int; a song longer than that is cut there.
  facts.totalTicks = std::min<std::int64_t>(facts.totalTicks, INT_MAX);
  // The header's track count is a 16-bit field, so a file with more tracks than it can hold is not
  // valid.
  facts.valid = facts.trackCount > 0 && facts.trackCount <= 0xFFFF;
  if (clean != nullptr && facts.valid) {
    // A six-byte header; format 0 only for a single track.
    const unsigned format = Be16(bytes, 8);
    // Format 0 with three tracks walked becomes 1, format 1 with a single track stays 1, and
    // format 2 is kept.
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
