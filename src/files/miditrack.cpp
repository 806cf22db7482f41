/*
 * Breaks the bytes of a MIDI file into chunks and a track's bytes into events, without copying:
 * tags, data and bodies are views that last only as long as the caller's bytes. StandardMidiFile
 * strips a RIFF wrapper, MidiChunkReader steps from chunk to chunk, and MidiTrackReader turns one
 * track's data into events. Delta times and event lengths both go through ReadVarLength, whose
 * failures become the step that ends the track.
 */
#include "files/miditrack.h"

#include <algorithm>
#include <limits>

namespace cantalo {

VarLengthStatus ReadVarLength(ByteCursor &cursor, std::uint64_t &value,
                              const VarLengthForm &form) {
  value = 0;
  for (int count = 0;; ++count) {
    // Tested before the read, so a fifth byte stays unread under a four-byte form, and a number
    // still unfinished there is TooLong even when the data ends.
    if (form.maxBytes != 0 && count == form.maxBytes) {
      return VarLengthStatus::TooLong;
    }
    std::uint8_t byte = 0;
    if (!cursor.ReadByte(byte)) {
      return VarLengthStatus::End;
    }
    // The bytes 0x81 0x48 give 1, then 1 * 128 + 72 = 200. A limit below 2^56 keeps this product
    // within 64 bits, as a value past the limit is held or refused before the next round.
    value = value * 128 + (byte & 0x7Fu);
    if (value > form.limit) {
      if (!form.holdAtLimit) {
        return VarLengthStatus::Overflow;
      }
      value = form.limit;
    }
    if (byte < 128) {
      return VarLengthStatus::Ok;
    }
  }
}

bool MidiChunkReader::Next(MidiChunk &chunk) {
  if (cursor_.Remaining() < 8) {
    return false;
  }
  std::span<const std::uint8_t> tag;
  // The check for eight bytes covers this read and the length's, so their results need no test.
  cursor_.ReadBytes(4, tag);
  chunk.tag = {reinterpret_cast<const char *>(tag.data()), tag.size()};
  cursor_.ReadUint32(chunk.length);
  chunk.data = cursor_.Peek(chunk.length);
  // Moves on by the stated length, not by what was there: a length past the end leaves nothing
  // remaining, and the next call returns false.
  cursor_.Seek(cursor_.Position() + chunk.length);
  return true;
}

namespace {

std::uint32_t LittleEndian32(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(bytes[0]) |
         static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 |
         static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool HasTag(std::span<const std::uint8_t> bytes, std::uint64_t at,
            std::string_view tag) {
  return bytes.size() >= at + 4 &&
         std::equal(tag.begin(), tag.end(), bytes.begin() + at,
                    [](char a, std::uint8_t b) {
                      return static_cast<std::uint8_t>(a) == b;
                    });
}

} // namespace

std::span<const std::uint8_t>
StandardMidiFile(std::span<const std::uint8_t> bytes) {
  if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "RMID")) {
    return bytes;
  }
  // The chunks inside the RIFF chunk, as far as the file holds them.
  const std::uint64_t end = std::min<std::uint64_t>(
      8 + std::uint64_t{LittleEndian32(bytes.subspan(4, 4))}, bytes.size());
  std::uint64_t at = 12;
  while (at + 8 <= end) {
    const std::uint64_t size = LittleEndian32(bytes.subspan(at + 4, 4));
    if (HasTag(bytes, at, "data")) {
      const std::uint64_t start = at + 8;
      return bytes.subspan(
          static_cast<std::size_t>(start),
          static_cast<std::size_t>(std::min<std::uint64_t>(size, end - start)));
    }
    // Chunk data is padded to an even length: a size of 5 moves on 8 + 5 + 1 = 14 bytes. The
    // 64-bit sum cannot wrap for a 32-bit size.
    at += 8 + size + (size & 1);
  }
  return bytes;
}

namespace {

TrackStep FromVarLength(VarLengthStatus status) {
  switch (status) {
  case VarLengthStatus::Ok:
    // Event here means only that the number was read; callers go on with it and return any other
    // step.
    return TrackStep::Event;
  case VarLengthStatus::End:
    return TrackStep::EndOfData;
  case VarLengthStatus::TooLong:
    return TrackStep::Invalid;
  case VarLengthStatus::Overflow:
    break;
  }
  return TrackStep::Overflow;
}

} // namespace

TrackStep MidiTrackReader::Next(MidiEvent &event) {
  for (;;) {
    std::uint64_t delta = 0;
    if (const TrackStep step =
            FromVarLength(ReadVarLength(cursor_, delta, rules_.numbers));
        step != TrackStep::Event) {
      return step;
    }
    std::uint8_t first = 0;
    if (!cursor_.ReadByte(first)) {
      return TrackStep::EndOfData;
    }
    // The delta counts whatever the event turns out to be.
    tick_ += static_cast<std::int64_t>(delta);
    if (rules_.ticksFit32 && tick_ > std::numeric_limits<std::int32_t>::max()) {
      return TrackStep::Overflow;
    }
    event = MidiEvent{};
    // The delta before a dropped stray byte counts in the tick but in no event's delta: 10, a
    // stray byte, then 5 gives delta 5 and a tick 15 further on.
    event.delta = static_cast<std::uint32_t>(delta);
    event.tick = tick_;
    event.status = first;
    if (first < 0x80) {
      if (runningStatus_ == 0) {
        if (rules_.dropsStrayDataBytes) {
          continue;
        }
        return TrackStep::Invalid;
      }
      // Running status: the byte is the event's first data byte.
      event.status = runningStatus_;
      // Steps back so that this byte is read again as data and the body starts with it.
      cursor_.Seek(cursor_.Position() - 1);
    }
    const std::uint64_t bodyStart = cursor_.Position();
    TrackStep step = TrackStep::Event;
    if (event.IsChannel()) {
      // Only channel statuses are stored, so 0 can stand for no running status.
      runningStatus_ = event.status;
      if (!cursor_.ReadBytes(
              static_cast<std::uint64_t>(ChannelDataBytes(event.status)),
              event.data)) {
        return TrackStep::EndOfData;
      }
    } else {
      if (event.status != kMidiMeta && event.status != kMidiSysEx &&
          event.status != kMidiSysExEscape && !rules_.systemEventsHaveLength) {
        return TrackStep::Invalid;
      }
      if (rules_.metaEndsRunningStatus) {
        runningStatus_ = 0;
      }
      if (event.IsMeta()) {
        if (!cursor_.ReadByte(event.type)) {
          return TrackStep::EndOfData;
        }
        if (event.type == kMetaEndOfTrack) {
          step = TrackStep::EndOfTrack;
          if (rules_.endOfTrackWithoutLength) {
            event.body = cursor_.Peek(0);
            return step;
          }
        }
      }
      std::uint64_t length = 0;
      if (const TrackStep read =
              FromVarLength(ReadVarLength(cursor_, length, rules_.numbers));
          read != TrackStep::Event) {
        return read;
      }
      if (rules_.tempoHoldsThreeBytes && event.IsMeta() &&
          event.type == kMetaSetTempo) {
        // The stated length is read but set aside: with a stated 4, the fourth data byte is taken
        // as the start of the next delta time.
        length = 3;
      }
      if (!cursor_.ReadBytes(length, event.data)) {
        return TrackStep::EndOfData;
      }
    }
    const std::uint64_t end = cursor_.Position();
    // Reads the event's bytes again as one view, which also puts the cursor back at the event's
    // end. For FF 51 03 07 A1 20 the body is 51 03 07 A1 20, while the data is 07 A1 20.
    cursor_.Seek(bodyStart);
    cursor_.ReadBytes(end - bodyStart, event.body);
    return step;
  }
}

} // namespace cantalo
