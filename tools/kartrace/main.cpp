// kartrace: runs the player core headless on a song, driven by a script on
// standard input, and prints what it did as one JSON object a line. See
// README.md. Exit status 0, 1 when the song was not read, 2 for a command
// line or script it does not understand.
#include "commandline.h"
#include "layoutdump.h"
#include "script.h"
#include "trace.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace cantalo::kartrace;

constexpr std::string_view kUsage =
    "usage: kartrace --layout W,H,CW,LH [--option KEY=VALUE]... "
    "[--picture WH,HH] FILE < SCRIPT\n"
    "Runs the player core on FILE on a W x H pixel surface whose characters\n"
    "are CW wide and lines LH high, with the display options' defaults and\n"
    "each KEY of \"Options\" stored as VALUE, and a background picture of\n"
    "WH x HH HIMETRIC. Reads commands from standard input and prints one JSON\n"
    "object a line.\n";

// Splits at the first comma only, so "100,50,2" is refused: the second part, "50,2", is not a
// number to its end. `width` may already be set when the height fails, so the caller passes locals
// and copies them on success.
bool ParsePicture(std::string_view text, double &width, double &height) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) {
    return false;
  }
  const auto parse = [](std::string_view part, double &value) {
    const char *end = part.data() + part.size();
    const auto [next, error] = std::from_chars(part.data(), end, value);
    return error == std::errc() && next == end && std::isfinite(value) &&
           value >= 0;
  };
  return parse(text.substr(0, comma), width) &&
         parse(text.substr(comma + 1), height);
}

// Works in two stages: `take` stores option values while ReadCommandLine walks the arguments, and
// the required --layout and FILE are checked after the walk, so they may come in either order.
std::optional<TraceRequest>
ParseArguments(const std::vector<std::string_view> &args, std::string &error) {
  TraceRequest request;
  bool haveLayout = false;
  const auto take = [&](std::string_view arg, std::string_view value,
                        std::string &refused) {
    if (arg == "--layout") {
      // Only the four sizes are copied from this; the line limit and justification are not part of
      // the --layout text.
      cantalo::kardump::LayoutRequest layout;
      if (!cantalo::kardump::ParseLayoutSize(value, layout)) {
        refused = "bad value for --layout: " + std::string(value);
        return false;
      }
      request.width = layout.width;
      request.height = layout.height;
      request.charWidth = layout.charWidth;
      request.lineHeight = layout.lineHeight;
      haveLayout = true;
    } else if (arg == "--option") {
      // The first '=' ends the key, so a value may contain more of them, and "KEY=" stores an
      // empty value. Without '=', substr takes the whole text as the key, which the error then
      // shows.
      const auto equals = value.find('=');
      const std::string_view key = value.substr(0, equals);
      if (equals == std::string_view::npos || !IsOptionKey(key)) {
        refused = "unknown option key: " + std::string(key);
        return false;
      }
      // Appended without a search, so a repeated key is kept each time, in command-line order.
      request.options.emplace_back(std::string(key),
                                   std::string(value.substr(equals + 1)));
    } else {
      // Only --picture can arrive here, since `take` is called just for the names listed in the
      // ReadCommandLine call below.
      double width = 0;
      double height = 0;
      if (!ParsePicture(value, width, height)) {
        refused = "bad value for --picture: " + std::string(value);
        return false;
      }
      request.picture.emplace(width, height);
    }
    return true;
  };
  std::optional<std::string> path;
  // The `false` turns off "--", which is then an unknown option; a FILE starting with '-' has to
  // be given as "./-name".
  if (!cantalo::tools::ReadCommandLine(args,
                                       {"--layout", "--option", "--picture"},
                                       take, false, path, error)) {
    return std::nullopt;
  }
  if (!haveLayout) {
    error = "--layout is needed";
    return std::nullopt;
  }
  if (!path) {
    error = "no FILE given";
    return std::nullopt;
  }
  request.path = *path;
  return request;
}

} // namespace

int main(int argc, char **argv) {
  return cantalo::tools::RunTool<TraceRequest>(
      "kartrace", kUsage, argc, argv, ParseArguments,
      [](const TraceRequest &request) {
        std::string error;
        // The whole script is read before the trace starts, so one that is not understood gives
        // status 2 and no trace. Its error is reported without the usage, which describes only the
        // command line.
        const auto script = ReadScript(std::cin, error);
        if (!script) {
          return cantalo::tools::ReportUsageError("kartrace", error);
        }
        return RunTrace(request, *script, std::cout);
      });
}
