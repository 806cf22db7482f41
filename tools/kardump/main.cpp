// kardump FILE: prints what the two song readers give for a karaoke file, as
// one JSON object: {"info": {...}, "song": {...}}. --other-formats lets both
// readers take lyrics in Lyric events or a format-0 file's Text events. Exit
// status 0 when the song was read, 1 when it was refused, 2 on an error. With
// --layout, a song that was read is also laid out on a fixed-metrics surface:
// "layout": {...}.
#include "jsonwriter.h"
#include "layoutdump.h"
#include "songdump.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace cantalo::kardump;

constexpr int kUsageStatus = 2;

constexpr std::string_view kUsage =
    "usage: kardump [--other-formats] [--layout "
    "WIDTH,HEIGHT,CHARWIDTH,LINEHEIGHT [--lines N] [--just J]] FILE\n"
    "Prints what the song readers give for FILE as one JSON object.\n"
    "--layout also lays the song out on a surface WIDTH x HEIGHT pixels whose\n"
    "characters are CHARWIDTH wide and lines LINEHEIGHT high, with N lines to\n"
    "a page (-1 Auto, the default) and justification J (0 Top, the default).\n"
    "--other-formats reads lyrics from Lyric events, or from the Text events\n"
    "of a format-0 file, where the karaoke layout has none.\n";

struct Options {
  std::string path;
  std::optional<LayoutRequest> layout;
  cantalo::SongReadOptions read;
};

// The options of the command line; empty (with `error` set) when they are
// not understood.
std::optional<Options> ParseArguments(const std::vector<std::string_view> &args,
                                      std::string &error) {
  Options options;
  bool havePath = false;
  LayoutRequest layout;
  bool pageOptions = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--layout" || arg == "--lines" || arg == "--just") {
      if (i + 1 == args.size()) {
        error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      const std::string_view value = args[++i];
      const bool ok = arg == "--layout"  ? ParseLayoutSize(value, layout)
                      : arg == "--lines" ? ParseInt16(value, layout.numLines)
                                         : ParseInt16(value, layout.vertJust);
      if (!ok) {
        error = "bad value for " + std::string(arg) + ": " + std::string(value);
        return std::nullopt;
      }
      if (arg == "--layout") {
        options.layout = layout;
      } else {
        pageOptions = true;
      }
      continue;
    }
    if (arg == "--other-formats") {
      options.read.otherFormats = true;
      continue;
    }
    if (arg == "--") {
      if (i + 2 != args.size() || havePath) {
        error = "expected one FILE after --";
        return std::nullopt;
      }
      options.path = std::string(args[i + 1]);
      havePath = true;
      break;
    }
    if (arg.size() > 1 && arg.front() == '-') {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
    if (havePath) {
      error = "more than one FILE";
      return std::nullopt;
    }
    options.path = std::string(arg);
    havePath = true;
  }
  if (!havePath) {
    error = "no FILE given";
    return std::nullopt;
  }
  if (pageOptions && !options.layout) {
    error = "--lines and --just need --layout";
    return std::nullopt;
  }
  if (options.layout) {
    options.layout->numLines = layout.numLines;
    options.layout->vertJust = layout.vertJust;
  }
  return options;
}

} // namespace

int main(int argc, char **argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  std::string error;
  const auto options = ParseArguments(args, error);
  if (!options) {
    std::cerr << "kardump: " << error << '\n' << kUsage;
    return kUsageStatus;
  }

  const InfoDump info = DumpSongInfo(options->path, options->read);
  const SongDump song = DumpSong(options->path, options->read);

  JsonWriter json(std::cout);
  json.BeginObject();
  json.Key("info");
  WriteInfo(json, info);
  json.Key("song");
  WriteSong(json, song);
  if (options->layout && song.result.Ok() && song.syllables) {
    json.Key("layout");
    WriteLayout(json, *options->layout, *song.syllables);
  }
  json.EndObject();
  std::cout.flush();
  return ExitStatus(song.result.outcome);
}
