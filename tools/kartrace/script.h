#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace cantalo::kartrace {

// One command of a trace script.
struct Command {
  enum class Kind {
    Clock,
    Position,
    Length,
    Tick,
    Play,
    Pause,
    Rewind,
    End,
    Click,
    Drag,
    Resize
  };
  Kind kind = Kind::Tick;
  int line = 0;           // its line in the script, from 1
  std::int32_t value = 0; // clock, position, length, click, drag
  double width = 0;       // resize
  double height = 0;      // resize
};

// The command's name as written ("tick").
const char *CommandName(Command::Kind kind);

// Reads a whole script: one command a line; blank lines and lines whose
// first character other than a space is '#' are skipped. Empty, with
// `error` naming the line, when a line is not a command.
std::optional<std::vector<Command>> ReadScript(std::istream &in,
                                               std::string &error);

} // namespace cantalo::kartrace
