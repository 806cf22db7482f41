#pragma once

#include "platform/textencoding.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace cantalo {

// How a song file read for the library. Karaoke: the song reader takes it.
// Refused: it does not fit the karaoke layout (nor the other formats, when
// those are taken). Damaged: it cannot be read at all (unreadable, cut, a
// number that does not fit); it stays listed as such.
enum class SongState { Karaoke = 0, Refused = 1, Damaged = 2 };

// A file's size in bytes and modification time in nanoseconds: a rescan
// reads a file again only when one of them changed.
struct FileStamp {
  std::int64_t size = 0;
  std::int64_t modified = 0;
  friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// What the library keeps of one song file. `path` is the file system's
// bytes; every text is UTF-8.
struct SongRecord {
  std::string path;
  FileStamp stamp;
  // The first and second "@T" texts; the title falls back to the file name
  // without its ending.
  std::string title;
  std::string author;
  // The song information ("@T" texts) and the file information ("@I").
  std::string songInfo;
  std::string fileInfo;
  // The lyrics as plain text, lines and paragraphs on lines of their own.
  std::string lyrics;
  // From the start to the last note or syllable, in seconds.
  double seconds = 0;
  SongState state = SongState::Karaoke;
  // Why it was refused or is damaged.
  std::string problem;
};

// Turns song bytes into UTF-8 in the given encoding (never Automatic).
using TextToUtf8 =
    std::function<std::string(std::string_view bytes, TextEncoding encoding)>;

// The plain conversion, without a toolkit: UTF-8 kept as it is where it is
// well-formed, everything else read as Windows-1252. The program hands the
// library its toolkit's decoder for the other encodings.
std::string PlainTextToUtf8(std::string_view bytes, TextEncoding encoding);

// How song files are read for the library: the "Lyrics" settings, and the
// decoder of their texts.
struct SongReading {
  bool otherFormats = false;
  TextEncoding encoding = TextEncoding::Windows1252;
  TextToUtf8 decode = PlainTextToUtf8;
};

// Reads the song file's bytes into a record (every field but `path` and
// `stamp`, which the caller sets). Never fails: what cannot be read is a
// Damaged or Refused record with its problem.
SongRecord ReadSongRecord(std::span<const std::uint8_t> bytes,
                          const std::string &path, const SongReading &reading);

// Reads the file at `path` (its stamp too) into a record; a file that cannot
// be loaded is Damaged.
SongRecord ReadSongRecordFile(const std::string &path,
                              const SongReading &reading);

// The file name of `path` as UTF-8: its bytes when they are well-formed
// UTF-8, else read as Windows-1252 (so a name in another 8-bit set is still
// found by its ASCII letters).
std::string FileNameText(std::string_view path);

} // namespace cantalo
