// kartrace: runs the player core headless on a song, driven by a script on
// standard input, and prints what it did as one JSON object a line. See
// README.md. Exit status 0, 1 when the song was not read, 2 for a command
// line or script it does not understand.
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

constexpr int kUsageStatus = 2;

constexpr std::string_view kUsage =
    "usage: kartrace --layout W,H,CW,LH [--option KEY=VALUE]... "
    "[--picture WH,HH] FILE < SCRIPT\n"
    "Runs the player core on FILE on a W x H pixel surface whose characters\n"
    "are CW wide and lines LH high, with the display options' defaults and\n"
    "each KEY of \"Options\" stored as VALUE, and a background picture of\n"
    "WH x HH HIMETRIC. Reads commands from standard input and prints one JSON\n"
    "object a line.\n";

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

std::optional<TraceRequest>
ParseArguments(const std::vector<std::string_view> &args, std::string &error) {
  TraceRequest request;
  bool haveLayout = false;
  bool havePath = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--layout" || arg == "--option" || arg == "--picture") {
      if (i + 1 == args.size()) {
        error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      const std::string_view value = args[++i];
      if (arg == "--layout") {
        cantalo::kardump::LayoutRequest layout;
        if (!cantalo::kardump::ParseLayoutSize(value, layout)) {
          error = "bad value for --layout: " + std::string(value);
          return std::nullopt;
        }
        request.width = layout.width;
        request.height = layout.height;
        request.charWidth = layout.charWidth;
        request.lineHeight = layout.lineHeight;
        haveLayout = true;
      } else if (arg == "--option") {
        const auto equals = value.find('=');
        const std::string_view key = value.substr(0, equals);
        if (equals == std::string_view::npos || !IsOptionKey(key)) {
          error = "unknown option key: " + std::string(key);
          return std::nullopt;
        }
        request.options.emplace_back(std::string(key),
                                     std::string(value.substr(equals + 1)));
      } else {
        double width = 0;
        double height = 0;
        if (!ParsePicture(value, width, height)) {
          error = "bad value for --picture: " + std::string(value);
          return std::nullopt;
        }
        request.picture.emplace(width, height);
      }
      continue;
    }
    if (arg.size() > 1 && arg.front() == '-') {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
    if (havePath) {
      error = "more than one FILE";
      return std::nullopt;
    }
    request.path = std::string(arg);
    havePath = true;
  }
  if (!haveLayout) {
    error = "--layout is needed";
    return std::nullopt;
  }
  if (!havePath) {
    error = "no FILE given";
    return std::nullopt;
  }
  return request;
}

} // namespace

int main(int argc, char **argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  std::string error;
  const auto request = ParseArguments(args, error);
  if (!request) {
    std::cerr << "kartrace: " << error << '\n' << kUsage;
    return kUsageStatus;
  }
  const auto script = ReadScript(std::cin, error);
  if (!script) {
    std::cerr << "kartrace: " << error << '\n';
    return kUsageStatus;
  }
  return RunTrace(*request, *script, std::cout);
}
