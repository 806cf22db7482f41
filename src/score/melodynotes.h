#pragma once

// The guide melody's notes as the scorer takes them, read from the song's
// MIDI file with the bounded track reader.
#include "score/scorer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cantalo {

// The notes of `channel` (0 to 15) in every track of the MIDI file `bytes`
// (a RIFF MIDI file's data too), by start tick then key. A note runs from
// its note-on (velocity above 0) to the next note-off of its key (a note-on
// of velocity 0 too); a note still held when its track ends runs to the
// track's last event. A note played again before its note-off ends the
// first there. Empty when the bytes are not a MIDI file.
std::vector<MelodyNote> ReadMelodyNotes(std::span<const std::uint8_t> bytes,
                                        int channel);
// The same from the file at `path`; empty when it cannot be loaded.
std::vector<MelodyNote> ReadMelodyNotesFile(const std::string &path,
                                            int channel);

} // namespace cantalo
