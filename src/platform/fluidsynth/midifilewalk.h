#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo {

// A Set Tempo event of any track: from `tick` on, a quarter note lasts
// `usPerQuarter` microseconds.
struct TempoChange {
  std::int64_t tick = 0;
  int usPerQuarter = 500000;
  bool operator==(const TempoChange &) const = default;
};

// What a walk through a standard MIDI file finds: its division and the tick
// at which its longest track ends. `valid` is false for bytes that are not a
// MIDI file with ticks per quarter note and at least one track.
struct MidiFileFacts {
  bool valid = false;
  int division = 0;
  std::int64_t totalTicks = 0;
  int trackCount = 0;
  // Tracks that ended otherwise than at an End of Track event.
  int tracksCut = 0;
  // Every track's tempo changes, by tick (at one tick, the last track's
  // comes last), as the synthesizer's player follows them.
  std::vector<TempoChange> tempos;
};

// Walks every MTrk chunk, bounded by the bytes there are: a track ends at its
// End of Track, at the end of its chunk or of the file, or at the first byte
// that cannot be read, whichever comes first.
//
// With `clean`, it also gets a clean copy of what was read (empty when the
// bytes are not valid): a six-byte header with the count of tracks walked,
// and each track as the events read whole, statuses written out, closed by
// an End of Track with the right chunk lengths. Damage the walk stops at
// (a misaligned or overlong last chunk, a cut event, bytes after the last
// chunk) is left out, so a loader that refuses such files takes the copy,
// and it plays for as long as the walk says the song is.
MidiFileFacts WalkMidiFile(std::string_view bytes,
                           std::string *clean = nullptr);

} // namespace cantalo
