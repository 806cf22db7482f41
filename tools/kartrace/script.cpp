/*
 * Turns the text of a trace script into a list of commands in script order. One table ties each
 * word to its kind and argument count: ReadScript searches it by word, CommandName by kind.
 * Reading stops at the first bad line, so a caller gets the whole script or no commands at all.
 */
#include "script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace cantalo::kartrace {

namespace {

struct CommandWord {
  const char *name;
  Command::Kind kind;
  int arguments; // 0, 1 (an integer) or 2 (two sizes)
};

constexpr CommandWord kCommandWords[] = {
    {"clock", Command::Kind::Clock, 1},
    {"position", Command::Kind::Position, 1},
    {"length", Command::Kind::Length, 1},
    {"tick", Command::Kind::Tick, 0},
    {"play", Command::Kind::Play, 0},
    {"pause", Command::Kind::Pause, 0},
    {"rewind", Command::Kind::Rewind, 0},
    {"end", Command::Kind::End, 0},
    {"click", Command::Kind::Click, 1},
    {"drag", Command::Kind::Drag, 1},
    {"resize", Command::Kind::Resize, 2},
};

// The whole word must be used up: for "12x" the conversion stops at the x, `next` differs from
// `end` and the word is refused. A leading "+" or a number beyond 32 bits is refused too.
bool ParseInt32(std::string_view text, std::int32_t &value) {
  const char *end = text.data() + text.size();
  const auto [next, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && next == end;
}

// std::from_chars also reads "inf" and "nan", hence the finite test; zero passes.
bool ParseSize(std::string_view text, double &value) {
  const char *end = text.data() + text.size();
  const auto [next, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && next == end && std::isfinite(value) &&
         value >= 0;
}

} // namespace

const char *CommandName(Command::Kind kind) {
  for (const CommandWord &entry : kCommandWords) {
    if (entry.kind == kind) {
      return entry.name;
    }
  }
  return "?";
}

std::optional<std::vector<Command>> ReadScript(std::istream &in,
                                               std::string &error) {
  std::vector<Command> commands;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    // Splitting into words would drop the '\r' of a CRLF file anyway; removing it here keeps it
    // out of the line quoted in an error.
    if (!text.empty() && text.back() == '\r') {
      text.pop_back();
    }
    std::istringstream words(text);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) {
      parts.push_back(word);
    }
    if (parts.empty() || parts[0].front() == '#') {
      continue;
    }
    const CommandWord *found = nullptr;
    for (const CommandWord &entry : kCommandWords) {
      if (parts[0] == entry.name) {
        found = &entry;
      }
    }
    const auto fail = [&](const std::string &why) {
      error = "line " + std::to_string(line) + ": " + why + ": " + text;
      return std::nullopt;
    };
    if (found == nullptr) {
      return fail("unknown command");
    }
    // `parts` includes the command word, so "resize 640 480" has 3 parts for 2 arguments. This
    // check also makes parts[1] and parts[2] below exist.
    if (static_cast<int>(parts.size()) != found->arguments + 1) {
      return fail(std::string(found->name) + " takes " +
                  std::to_string(found->arguments) + " argument" +
                  (found->arguments == 1 ? "" : "s"));
    }
    Command command;
    command.kind = found->kind;
    command.line = line;
    if (found->arguments == 1 && !ParseInt32(parts[1], command.value)) {
      return fail("not a 32-bit integer");
    }
    if (found->arguments == 2 && (!ParseSize(parts[1], command.width) ||
                                  !ParseSize(parts[2], command.height))) {
      return fail("not a size in pixels");
    }
    commands.push_back(command);
  }
  return commands;
}

} // namespace cantalo::kartrace
