#pragma once

#include "script.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cantalo::kartrace {

// What the command line asks for.
struct TraceRequest {
  // The lyric surface: pixels, every character `charWidth` wide, lines
  // `lineHeight` high.
  double width = 0;
  double height = 0;
  double charWidth = 0;
  double lineHeight = 0;
  // "Options" keys and their stored texts, applied in order.
  std::vector<std::pair<std::string, std::string>> options;
  // The background picture LoadPicture gives, in HIMETRIC.
  std::optional<std::pair<double, double>> picture;
  std::string path;
};

// Whether `key` is a key of section "Options".
bool IsOptionKey(std::string_view key);

// Runs the player core on the song as the window would, then the script,
// writing one JSON object a line. Returns the exit status: 0, or 1 when the
// song was not read (or its picture could not be loaded).
int RunTrace(const TraceRequest &request, const std::vector<Command> &script,
             std::ostream &out);

} // namespace cantalo::kartrace
