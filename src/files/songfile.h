#pragma once

#include "base/outcome.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cantalo {

// The largest song file the readers and the device take, in bytes. Karaoke
// files are a few hundred kilobytes; anything past this is refused as too
// large to hold.
inline constexpr std::size_t kMaxSongFileBytes = 16 * 1024 * 1024;

// Reads the file at `path` whole into `bytes`. Fails when it cannot be opened
// or read, is not a regular file (a pipe, a device, a folder; a link is
// followed to what it names), or is larger than kMaxSongFileBytes; `bytes`
// is then empty. Never waits for a writer. The file is closed before the
// call returns. A failure's message says what went wrong, for the caller
// to report; nothing is shown.
Outcome LoadSongFile(const std::string &path, std::vector<std::uint8_t> &bytes);

} // namespace cantalo
