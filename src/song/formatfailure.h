#pragma once

#include "platform/messagebox.h"
#include "song/readresult.h"

#include <string>
#include <string_view>

namespace cantalo {

// The title of the readers' message boxes.
inline constexpr std::string_view kReaderTitle = kAppName;

// The prefixes of the layout checks both readers make, in their order.
inline constexpr std::string_view kMissingHeader =
    "Missing MIDI Header Track in ";
inline constexpr std::string_view kMissingTrack0 = "Missing MIDI Track 0 in ";
inline constexpr std::string_view kMissingTrack1 = "Missing MIDI Track 1 in ";
inline constexpr std::string_view kMissingTrack2 = "Missing MIDI Track 2 in ";

// The error both readers give for a chunk length with its top bit set, a
// length that does not fit 31 bits: "The length of the chunk of track 1 does
// not fit 31 bits". `chunk` is "the header", "track 0" and so on.
std::string ChunkLengthOverflow(std::string_view chunk);

// A UTF-8 path in upper case, as the readers' messages show it: ASCII
// letters and the letters of the Latin-1 range (a grave to thorn, y
// diaeresis) are upper-cased; every other byte is kept as it is.
std::string UpperCasePath(std::string_view path);

// Shows a reader's format message (prefix, upper-cased path, suffix) in an
// exclamation box and returns the Refused result that carries it.
ReadResult RefuseFormat(MessageBox &messages, std::string_view prefix,
                        std::string_view path, std::string_view suffix);

} // namespace cantalo
