#pragma once

#include "files/bytecursor.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace cantalo {

// The one reader of MIDI file structure that the song readers and the
// device share: variable-length numbers, chunks and the events of a track.
// Every length is checked against the bytes that are left; nothing reads
// outside the data it is given.

enum class VarLengthStatus { Ok, End, TooLong, Overflow };

// How a variable-length number (seven bits a byte, most significant first,
// the top bit set on every byte but the last) is read.
struct VarLengthForm {
  // At most this many bytes (0: any number); a number longer is TooLong.
  int maxBytes = 4;
  // The largest value taken; below 2^56.
  std::uint64_t limit = 0x0FFFFFFF;
  // A value beyond `limit`: held at `limit` while its bytes are read on to
  // the last (true), or Overflow at once at the byte that takes it beyond
  // (false), whatever follows.
  bool holdAtLimit = false;
};

// The standard's numbers: at most four bytes.
inline constexpr VarLengthForm kStandardVarLength{};
// Any number of bytes, the value within a signed 32-bit integer.
inline constexpr VarLengthForm kSigned32VarLength{0, 0x7FFFFFFF, false};

VarLengthStatus ReadVarLength(ByteCursor &cursor, std::uint64_t &value,
                              const VarLengthForm &form = kStandardVarLength);

// One chunk: its tag, the length the file gives it, and its data as far as
// the file holds it (at most `length` bytes).
struct MidiChunk {
  std::string_view tag;
  std::uint32_t length = 0;
  std::span<const std::uint8_t> data;
};

// The chunks of a file from `offset` on, one after another by their
// lengths, as long as eight bytes are left for a tag and a length.
class MidiChunkReader {
public:
  MidiChunkReader(std::span<const std::uint8_t> bytes, std::uint64_t offset)
      : cursor_(bytes) {
    cursor_.Seek(offset);
  }

  bool Next(MidiChunk &chunk);

private:
  ByteCursor cursor_;
};

// The standard MIDI file that `bytes` hold: the bytes themselves, or the
// "data" chunk of a RIFF MIDI file ("RIFF", its size, "RMID", then chunks of
// a tag, a little-endian size and data padded to an even length), as far as
// the file holds it. A RIFF MIDI file without a "data" chunk is given back
// whole, so a reader refuses it as it refuses any file without a MIDI
// header.
std::span<const std::uint8_t>
StandardMidiFile(std::span<const std::uint8_t> bytes);

// The data of a chunk whose length the cursor has just read: up to `length`
// bytes from its position, fewer when the data ends sooner.
inline std::span<const std::uint8_t> ChunkData(const ByteCursor &cursor,
                                               std::uint64_t length) {
  return cursor.Peek(length);
}

// How a track's events are read where readers differ. The defaults are the
// standard's; the karaoke song reader takes events its own way.
struct MidiTrackRules {
  // Delta times and event lengths.
  VarLengthForm numbers = kStandardVarLength;
  // A tick sum beyond the signed 32-bit range is Overflow.
  bool ticksFit32 = false;
  // Meta and system events end running status.
  bool metaEndsRunningStatus = false;
  // A data byte with no running status is dropped on its own and the next
  // byte starts the next event (else the track is Invalid there).
  bool dropsStrayDataBytes = false;
  // Status bytes 0xF1 to 0xFE other than 0xF7 carry a length as system
  // exclusive does (else the track is Invalid there).
  bool systemEventsHaveLength = false;
  // End of Track ends the track as soon as its type is read, its length
  // unread.
  bool endOfTrackWithoutLength = false;
  // A Set Tempo event holds exactly three data bytes, whatever its length.
  bool tempoHoldsThreeBytes = false;
};

// How the karaoke song reader walks its tracks: numbers of any length
// within 32 bits, meta and system events ending running status, a data byte
// with no running status dropped on its own, every status from 0xF0 up with
// a length, and End of Track ending the walk before its length.
inline constexpr MidiTrackRules kKaraokeTrackRules{
    .numbers = kSigned32VarLength,
    .ticksFit32 = true,
    .metaEndsRunningStatus = true,
    .dropsStrayDataBytes = true,
    .systemEventsHaveLength = true,
    .endOfTrackWithoutLength = true};

enum class TrackStep {
  Event,      // an event was read whole
  EndOfTrack, // the End of Track event was read; the track ends
  EndOfData,  // the track's data ends before End of Track, or inside an event
  Overflow,   // a number or the tick sum does not fit
  Invalid,    // a byte that cannot start or continue an event
};

inline constexpr std::uint8_t kMidiMeta = 0xFF;
inline constexpr std::uint8_t kMidiSysEx = 0xF0;
inline constexpr std::uint8_t kMidiSysExEscape = 0xF7;
inline constexpr std::uint8_t kMetaText = 0x01;
inline constexpr std::uint8_t kMetaTrackName = 0x03;
inline constexpr std::uint8_t kMetaLyric = 0x05;
inline constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
inline constexpr std::uint8_t kMetaSetTempo = 0x51;

struct MidiEvent {
  std::uint32_t delta = 0;
  // The sum of the delta times up to and including this event's.
  std::int64_t tick = 0;
  // The status byte, also where the file leaves it to running status.
  std::uint8_t status = 0;
  // A meta event's type.
  std::uint8_t type = 0;
  // A channel event's data bytes, a meta or system event's data.
  std::span<const std::uint8_t> data;
  // The event's bytes as the file holds them after its status byte (from
  // the first data byte under running status).
  std::span<const std::uint8_t> body;

  bool IsMeta() const { return status == kMidiMeta; }
  bool IsChannel() const { return status >= 0x80 && status < 0xF0; }
  std::string_view Text() const {
    return {reinterpret_cast<const char *>(data.data()), data.size()};
  }
};

// The events of one track's data, in order.
class MidiTrackReader {
public:
  explicit MidiTrackReader(std::span<const std::uint8_t> track,
                           const MidiTrackRules &rules = {})
      : cursor_(track), rules_(rules) {}

  // The next event; anything but Event ends the track.
  TrackStep Next(MidiEvent &event);

private:
  ByteCursor cursor_;
  MidiTrackRules rules_;
  std::int64_t tick_ = 0;
  std::uint8_t runningStatus_ = 0;
};

// The data bytes after the status byte of a channel event (0x80 to 0xEF).
inline int ChannelDataBytes(std::uint8_t status) {
  const int high = status & 0xF0;
  return high == 0xC0 || high == 0xD0 ? 1 : 2;
}

} // namespace cantalo
