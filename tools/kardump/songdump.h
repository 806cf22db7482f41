#pragma once

#include "jsonwriter.h"

#include "song/readresult.h"
#include "song/song.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cantalo::kardump {

// What ReadSongInfo gave for a file; an output the reader did not reach is
// empty.
struct InfoDump {
  ReadResult result;
  std::optional<std::string> fileInfo;
  std::optional<std::string> songInfo;
};

// What ReadSong gave for a file; an output the reader did not reach is empty.
struct SongDump {
  ReadResult result;
  std::optional<std::int16_t> division;
  std::optional<TempoMap> tempoMap;
  std::optional<SyllableArray> syllables;
};

// Run the readers on the file at `path`, keeping their messages instead of
// showing them.
InfoDump DumpSongInfo(const std::string &path, SongReadOptions options = {});
SongDump DumpSong(const std::string &path, SongReadOptions options = {});

// "read", "refused" or "error".
const char *OutcomeName(ReadOutcome outcome);

// The "info" and "song" members of the output, as objects.
void WriteInfo(JsonWriter &json, const InfoDump &info);
void WriteSong(JsonWriter &json, const SongDump &song);

// The exit status for a song outcome: 0 read, 1 refused, 2 error.
int ExitStatus(ReadOutcome outcome);

} // namespace cantalo::kardump
