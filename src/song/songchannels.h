#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo {

// The channels (0 to 15; 9 is General MIDI's drums) of a MIDI file, as the
// player's channel list shows them.
struct SongChannel {
  int channel = 0;
  // The first program change on the channel; 0 (General MIDI's default)
  // when there is none.
  int program = 0;
  // Whether the file sets its program at all.
  bool programSet = false;
  // The ticks of its note-ons (velocity above 0), in order; several notes
  // at one tick count once.
  std::vector<std::int32_t> onsets;
  // Its note-ons, chords counted note by note.
  int noteCount = 0;
  // The names (Track Name events) of the tracks that play notes on it.
  std::vector<std::string> trackNames;

  bool HasNotes() const { return noteCount > 0; }
};

struct SongChannels {
  // False when the bytes are not a MIDI file; the channels are then empty.
  bool read = false;
  std::array<SongChannel, 16> channels;
  // The melody channel (0 to 15) that an XF Guide Track event names, the
  // first one found; none without one.
  std::optional<int> guideChannel;
};

// Walks every MTrk chunk of the file (and an XF file's "XFIH" and "XFKM"
// chunks for their Guide Track event), bounded by its bytes: a track ends at
// its End of Track, the end of its chunk or the first byte that cannot be
// read. Running status is followed; meta and system-exclusive events are
// skipped.
SongChannels ReadSongChannels(std::span<const std::uint8_t> bytes);
// The same from the file at `path`; `read` false when it cannot be loaded.
SongChannels ReadSongChannelsFile(const std::string &path);

// General MIDI's name of `program` (0 to 127), "Acoustic Grand Piano" to
// "Gunshot"; empty outside.
std::string_view GeneralMidiName(int program);
// What the channel list calls the channel: "Drums" on channel 10, else the
// General MIDI name of its program.
std::string_view InstrumentName(const SongChannel &channel);

} // namespace cantalo
