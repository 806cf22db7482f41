#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace cantalo {

// Answers --help and --version on `out` before any window exists (so they
// work without a display) and gives the exit status; nullopt when the
// program is to start. Every other argument is left alone, as before: the
// toolkit takes its own options (-platform, -style, ...) and the program
// only a song to open (SongArgument). Nothing after "--" is an option.
std::optional<int> AnswerCommandLine(int argc, const char *const *argv,
                                     std::ostream &out);

// The song to open: the first argument that is not an option (one starting
// with "-"; after "--" every argument is a file), as the file manager passes
// it. To be asked once the toolkit has taken its own options out. Nothing
// when no file is named; files after the first are ignored.
std::optional<std::string> SongArgument(int argc, const char *const *argv);

} // namespace cantalo
