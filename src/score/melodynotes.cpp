/*
 * Turns the bytes of a MIDI file into one sorted list of a channel's notes. After the header is
 * checked, each track is walked with its own table of held keys, so a note-off in one track does
 * not end a note of another. The final sort merges the tracks.
 */
#include "score/melodynotes.h"

#include "files/bytecursor.h"
#include "files/miditrack.h"
#include "files/songfile.h"

#include <algorithm>
#include <array>
#include <climits>

namespace cantalo {
namespace {

constexpr std::int32_t TickOf(std::int64_t tick) {
  // Clamped rather than cut to 32 bits, since a wrapped negative tick would look like a key not
  // held.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(tick, 0, INT32_MAX));
}

// Adds one track's notes on `channel` to `notes`.
void WalkTrack(std::span<const std::uint8_t> data, int channel,
               std::vector<MelodyNote> &notes) {
  // The start tick of each key held, or -1.
  std::array<std::int32_t, 128> held;
  held.fill(-1);
  MidiTrackReader reader(data);
  MidiEvent event;
  std::int32_t last = 0;
  const auto end = [&](int key, std::int32_t tick) {
    std::int32_t &start = held[static_cast<std::size_t>(key)];
    if (start >= 0) {
      notes.push_back({start, std::max(tick, start), key});
      start = -1;
    }
  };
  TrackStep step;
  while ((step = reader.Next(event)) == TrackStep::Event) {
    // Moved on before the filter, so events of other channels count too for where a held note
    // ends.
    last = TickOf(event.tick);
    if (!event.IsChannel() || (event.status & 0x0F) != channel ||
        event.data.size() < 2) {
      continue;
    }
    const int kind = event.status & 0xF0;
    const int key = event.data[0] & 0x7F;
    if (kind == 0x80 || (kind == 0x90 && event.data[1] == 0)) {
      end(key, last);
    } else if (kind == 0x90) {
      // Key 60 struck at 0 and 480 and released at 960 gives the notes 0 to 480 and 480 to 960.
      end(key, last);
      held[static_cast<std::size_t>(key)] = last;
    }
  }
  // If reading stops for another reason, the notes so far are kept and held ones end at the last
  // event read.
  if (step == TrackStep::EndOfTrack) {
    last = std::max(last, TickOf(event.tick));
  }
  for (int key = 0; key < 128; ++key) {
    end(key, last);
  }
}

} // namespace

std::vector<MelodyNote> ReadMelodyNotes(std::span<const std::uint8_t> bytes,
                                        int channel) {
  std::vector<MelodyNote> notes;
  if (channel < 0 || channel > 15) {
    return notes;
  }
  bytes = StandardMidiFile(bytes);
  ByteCursor cursor(bytes);
  std::uint32_t headerLength = 0;
  // A header longer than 6 bytes is accepted and skipped whole.
  if (!cursor.ReadTag("MThd") || !cursor.ReadUint32(headerLength) ||
      headerLength < 6 || !cursor.Skip(headerLength)) {
    return notes;
  }
  MidiChunkReader chunks(bytes, cursor.Position());
  MidiChunk chunk;
  while (chunks.Next(chunk)) {
    if (chunk.tag == "MTrk") {
      WalkTrack(chunk.data, channel, notes);
    }
  }
  std::sort(notes.begin(), notes.end(),
            [](const MelodyNote &a, const MelodyNote &b) {
              return a.startTick != b.startTick ? a.startTick < b.startTick
                                                : a.key < b.key;
            });
  return notes;
}

std::vector<MelodyNote> ReadMelodyNotesFile(const std::string &path,
                                            int channel) {
  std::vector<std::uint8_t> bytes;
  if (!LoadSongFile(path, bytes).Ok()) {
    return {};
  }
  return ReadMelodyNotes(bytes, channel);
}

} // namespace cantalo
