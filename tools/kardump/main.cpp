// kardump FILE: prints what the two song readers give for a karaoke file, as
// one JSON object: {"info": {...}, "song": {...}}. --other-formats lets both
// readers take lyrics in Lyric events or a format-0 file's Text events. Exit
// status 0 when the song was read, 1 when it was refused, 2 on an error. With
// --layout, a song that was read is also laid out on a fixed-metrics surface:
// "layout": {...}.
#include "commandline.h"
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
std::optional<Options> ParseArguments(const std::vector<std::string_view> &all,
                                      std::string &error) {
  Options options;
  // The one switch without a value, taken out before the rest is read; after
  // "--" everything is the FILE.
  std::vector<std::string_view> args;
  bool ended = false;
  for (const std::string_view arg : all) {
    if (!ended && arg == "--other-formats") {
      options.read.otherFormats = true;
      continue;
    }
    ended = ended || arg == "--";
    args.push_back(arg);
  }
  LayoutRequest layout;
  bool pageOptions = false;
  const auto take = [&](std::string_view arg, std::string_view value,
                        std::string &refused) {
    const bool ok = arg == "--layout"  ? ParseLayoutSize(value, layout)
                    : arg == "--lines" ? ParseInt16(value, layout.numLines)
                                       : ParseInt16(value, layout.vertJust);
    if (!ok) {
      refused = "bad value for " + std::string(arg) + ": " + std::string(value);
      return false;
    }
    if (arg == "--layout") {
      options.layout = layout;
    } else {
      pageOptions = true;
    }
    return true;
  };
  std::optional<std::string> path;
  if (!cantalo::tools::ReadCommandLine(args, {"--layout", "--lines", "--just"},
                                       take, true, path, error)) {
    return std::nullopt;
  }
  if (!path) {
    error = "no FILE given";
    return std::nullopt;
  }
  options.path = *path;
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

int Dump(const Options &options) {
  const InfoDump info = DumpSongInfo(options.path, options.read);
  const SongDump song = DumpSong(options.path, options.read);

  JsonWriter json(std::cout);
  json.BeginObject();
  json.Key("info");
  WriteInfo(json, info);
  json.Key("song");
  WriteSong(json, song);
  if (options.layout && song.result.Ok() && song.syllables) {
    json.Key("layout");
    WriteLayout(json, *options.layout, *song.syllables);
  }
  json.EndObject();
  std::cout.flush();
  return ExitStatus(song.result.outcome);
}

} // namespace

int main(int argc, char **argv) {
  return cantalo::tools::RunTool<Options>("kardump", kUsage, argc, argv,
                                          ParseArguments, Dump);
}
