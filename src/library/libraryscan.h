#pragma once

#include "library/songlibrary.h"
#include "library/songrecord.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cantalo {

// What a scan found. `songs` counts the song files found, each once;
// `karaoke` those the song reader takes; `refused` the rest (the damaged
// among them counted again in `damaged`). `read` is how many were read
// (new or changed), `unchanged` how many kept their stored reading,
// `removed` how many stored songs were gone. `seconds` is the time the scan
// took.
struct ScanCounts {
  std::int64_t songs = 0;
  std::int64_t karaoke = 0;
  std::int64_t refused = 0;
  std::int64_t damaged = 0;
  std::int64_t read = 0;
  std::int64_t unchanged = 0;
  std::int64_t removed = 0;
  // Folders that could not be listed, and folders met again through a link
  // (a loop or a second way in), each skipped.
  std::int64_t unreadableFolders = 0;
  std::int64_t foldersSeenAgain = 0;
  double seconds = 0;
};

// Where a scan is, for a progress display: song files found so far and how
// many of them are done.
struct ScanProgress {
  std::int64_t found = 0;
  std::int64_t done = 0;
  bool walking = true;
};

struct ScanRequest {
  // The folders to read, each to every depth. Links are followed; a folder
  // met again (a loop) is skipped.
  std::vector<std::string> folders;
  SongReading reading;
  // Threads that read song files; 0 takes up to four, fewer on a small
  // machine.
  int readers = 0;
  // Called on the scanning thread now and then.
  std::function<void(const ScanProgress &)> progress;
  // Set from another thread to end the scan early; what was stored stays.
  const std::atomic<bool> *stop = nullptr;
  // When given, gets every folder listed (for a watch on them).
  std::vector<std::string> *listed = nullptr;
};

// Whether `name` is a song file by its ending: ".kar", and with the other
// formats ".mid" and ".midi" too, in any case.
bool IsSongFileName(std::string_view name, bool otherFormats);

// Reads the folders into the library: new and changed files (by size and
// modification time) are read, unchanged ones kept, and the stored songs
// under each folder that are no longer there are forgotten. Writes in
// transactions of a few hundred songs. Fails only when the library cannot
// be written; a file or folder that cannot be read is counted, never fatal.
sql::Status ScanFolders(SongLibrary &library, const ScanRequest &request,
                        ScanCounts &counts);

} // namespace cantalo
