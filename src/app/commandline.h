#pragma once

#include <iosfwd>
#include <optional>

namespace cantalo {

// Answers --help and --version on `out` before any window exists (so they
// work without a display) and gives the exit status; nullopt when the
// program is to start. Every other argument is left alone, as before: the
// toolkit takes its own options (-platform, -style, ...) and the program
// takes none.
std::optional<int> AnswerCommandLine(int argc, const char *const *argv,
                                     std::ostream &out);

} // namespace cantalo
