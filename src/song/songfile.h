#pragma once

#include "song/readresult.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cantalo {

// The largest song file the readers take, in bytes. Karaoke files are a few
// hundred kilobytes; anything past this is refused as too large to hold.
inline constexpr std::size_t kMaxSongFileBytes = 16 * 1024 * 1024;

// Reads the file at `path` whole into `bytes`. Failed (no message shown) when
// it cannot be opened or read, or is larger than kMaxSongFileBytes. The file
// is closed before the call returns.
ReadResult LoadSongFile(const std::string &path,
                        std::vector<std::uint8_t> &bytes);

} // namespace cantalo
