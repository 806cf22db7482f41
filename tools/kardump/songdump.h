#pragma once

#include "jsonwriter.h"

#include "song/readoptions.h"
#include "song/song.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cantalo::kardump {

// What ReadSongInfo gave for a file; an output the reader did not reach is
// empty.
struct InfoDump {
  Outcome result;
  std::optional<std::string> fileInfo;
  std::optional<std::string> songInfo;
  // The encoding the texts are in: the chosen one, or for Automatic the one
  // found for the whole song.
  TextEncoding encoding = TextEncoding::Windows1252;
};

// What ReadSong gave for a file; an output the reader did not reach is empty.
struct SongDump {
  Outcome result;
  std::optional<std::int16_t> division;
  std::optional<TempoMap> tempoMap;
  std::optional<SyllableArray> syllables;
  TextEncoding encoding = TextEncoding::Windows1252;
};

// Run the readers on the file at `path`, keeping their messages instead of
// showing them, in the encoding `options` chooses (Automatic as the program
// resolves it; `songInfo` is the song information that goes with the
// syllables into the finding).
InfoDump DumpSongInfo(const std::string &path, SongReadOptions options = {});
SongDump DumpSong(const std::string &path, SongReadOptions options = {},
                  std::string_view songInfo = {});

// "read", "refused" or "error".
const char *OutcomeName(const Outcome &outcome);

// The "info" and "song" members of the output, as objects.
void WriteInfo(JsonWriter &json, const InfoDump &info);
void WriteSong(JsonWriter &json, const SongDump &song);

// The exit status for a song outcome: 0 read, 1 refused, 2 error.
int ExitStatus(const Outcome &outcome);

} // namespace cantalo::kardump
