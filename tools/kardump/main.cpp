// kardump FILE: prints what the two song readers give for a karaoke file, as
// one JSON object: {"info": {...}, "song": {...}}. --other-formats lets both
// readers take lyrics in Lyric events or a format-0 file's Text events. Exit
// status 0 when the song was read, 1 when it was refused, 2 on an error. With
// --layout, a song that was read is also laid out on a fixed-metrics surface:
// "layout": {...}. With --encoding NAME (or Automatic), the texts are read
// in that encoding and written decoded to UTF-8, with "encoding" the one used.
#include "commandline.h"
#include "jsonwriter.h"
#include "layoutdump.h"
#include "songdump.h"

#include "platform/qt/textdecoder.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace cantalo::kardump;

constexpr std::string_view kUsage =
    "usage: kardump [--other-formats] [--encoding NAME|Automatic] [--layout "
    "WIDTH,HEIGHT,CHARWIDTH,LINEHEIGHT [--lines N] [--just J]] FILE\n"
    "Prints what the song readers give for FILE as one JSON object.\n"
    "--layout also lays the song out on a surface WIDTH x HEIGHT pixels whose\n"
    "characters are CHARWIDTH wide and lines LINEHEIGHT high, with N lines to\n"
    "a page (-1 Auto, the default) and justification J (0 Top, the default).\n"
    "--other-formats reads lyrics from Lyric events, or from the Text events\n"
    "of a format-0 file, where the karaoke layout has none.\n"
    "--encoding reads the texts in NAME (Windows-1252, Windows-1250,\n"
    "Windows-1251, Windows-1253 to Windows-1258, Windows-874, Shift_JIS, GBK,\n"
    "Big5, EUC-KR, UTF-8) or finds it as the program's Automatic does, and\n"
    "writes them decoded to UTF-8, with \"encoding\" the one used.\n";

struct Options {
  std::string path;
  std::optional<LayoutRequest> layout;
  cantalo::SongReadOptions read;
  // --encoding was given: the texts are decoded to UTF-8.
  bool decode = false;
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
    if (arg == "--encoding") {
      const auto encoding = cantalo::ParseTextEncoding(value);
      if (!encoding) {
        refused = "unknown encoding: " + std::string(value);
        return false;
      }
      options.read.textEncoding = *encoding;
      options.decode = true;
      return true;
    }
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
  if (!cantalo::tools::ReadCommandLine(args, {"--layout", "--lines", "--just", "--encoding"},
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
  const SongDump song =
      DumpSong(options.path, options.read, info.songInfo.value_or(""));

  JsonWriter json(std::cout);
  json.BeginObject();
  if (options.decode) {
    // The lyrics' encoding, which the program shows the song's texts in;
    // composed characters (NFC), as texts are usually written, where a set
    // such as Windows-1258 gives a letter and its marks apart.
    const cantalo::TextDecoder decoder(song.syllables ? song.encoding
                                                      : info.encoding);
    json.SetSongTextDecoder([decoder](std::string_view bytes) {
      return decoder.Decode(bytes)
          .normalized(QString::NormalizationForm_C)
          .toUtf8()
          .toStdString();
    });
    json.Key("encoding");
    json.String(cantalo::TextEncodingText(decoder.Encoding()));
    // The song information's first line, the player's caption.
    if (info.songInfo) {
      const std::size_t cr = info.songInfo->find('\r');
      if (cr != std::string::npos) {
        json.Key("title");
        json.SongText(std::string_view(*info.songInfo).substr(0, cr));
      }
    }
  }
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
  return ExitStatus(song.result);
}

} // namespace

int main(int argc, char **argv) {
  return cantalo::tools::RunTool<Options>("kardump", kUsage, argc, argv,
                                          ParseArguments, Dump);
}
