// karindex --library FILE --add DIR...: reads the song files under each DIR
// into the song library FILE (made when missing) and prints the counts as one
// JSON object. karindex --library FILE --search WORDS...: prints the songs
// that match, best first, one JSON object a line. Exit status 0 when done, 1
// when the library cannot be read or written, 2 on a command line it does
// not understand.
#include "commandline.h"
#include "jsonwriter.h"
#include "library/libraryscan.h"
#include "library/songlibrary.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using cantalo::kardump::JsonWriter;

constexpr std::string_view kName = "karindex";
constexpr std::string_view kUsage =
    "usage: karindex --library FILE --add DIR [--add DIR...] "
    "[--other-formats]\n"
    "       karindex --library FILE --search WORDS... [--limit N]\n"
    "--add reads the song files under DIR (every depth) into the library\n"
    "FILE, made when missing; a rescan reads only what changed, and forgets\n"
    "the songs that went. It prints the counts as one JSON object.\n"
    "--search prints the songs whose title, author, file name or lyrics hold\n"
    "every word (or a word that starts with it), best first, one JSON object\n"
    "a line, at most N (100 unless told).\n"
    "--other-formats also takes .mid and .midi files, and lyrics in Lyric\n"
    "events or a format-0 file's Text events.\n";

// Given when the library is missing or cannot be opened, read or written, apart from the usage
// status for a command line that is not understood.
constexpr int kLibraryStatus = 1;

// What Parse hands to Run. After a successful Parse exactly one of `add` and `search` is in use,
// and the folders in `add` are absolute paths.
struct Options {
  std::string library;
  std::vector<std::string> add;
  std::optional<std::string> search;
  bool otherFormats = false;
  int limit = 100;
};

// Goes through the arguments once and checks how they fit together only afterwards, so the options
// may come in any order.
std::optional<Options> Parse(const std::vector<std::string_view> &args,
                             std::string &error) {
  Options options;
  bool searching = false;
  std::string words;
  bool limitGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool valued = arg == "--library" || arg == "--add" ||
                        arg == "--limit";
    // A known option ends the search words. Anything else that starts with a dash still counts as
    // a word while searching, so "--search rock -live" looks for "rock -live".
    if (valued || arg == "--search" || arg == "--other-formats") {
      searching = false;
    }
    if (valued) {
      if (i + 1 == args.size()) {
        error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken as it stands, even when it starts with a dash, and the loop
      // then skips it.
      const std::string value(args[++i]);
      if (arg == "--library") {
        options.library = value;
      } else if (arg == "--add") {
        options.add.push_back(value);
      } else {
        try {
          std::size_t used = 0;
          // stoi stops at the first character that is not a digit: "10x" sets used to 2 while the
          // size is 3. Throwing here sends that case, and a limit below 1, to the same handler as
          // stoi's own errors for text without a number or out of range.
          options.limit = std::stoi(value, &used);
          if (used != value.size() || options.limit < 1) {
            throw std::invalid_argument(value);
          }
        } catch (const std::exception &) {
          error = "bad value for --limit: " + value;
          return std::nullopt;
        }
        limitGiven = true;
      }
    } else if (arg == "--search") {
      searching = true;
      // Records that a search was asked for even if no words follow, so the check below can say
      // that WORDS are needed. The words are gathered apart from it, and those of a second
      // --search are added to the first.
      options.search = std::string();
    } else if (arg == "--other-formats") {
      options.otherFormats = true;
    } else if (searching) {
      if (!words.empty()) {
        words += ' ';
      }
      words += arg;
    } else {
      error = arg.starts_with("-") ? "unknown option " + std::string(arg)
                                   : "unexpected argument " + std::string(arg);
      return std::nullopt;
    }
  }
  if (options.library.empty()) {
    error = "no --library FILE given";
    return std::nullopt;
  }
  if (options.search) {
    *options.search = words;
  }
  // The two sides are equal when both options were given or neither was: with neither, both are
  // true; with both, both are false.
  if (options.add.empty() == !options.search) {
    error = "give either --add DIR or --search WORDS";
    return std::nullopt;
  }
  if (options.search && words.empty()) {
    error = "--search needs WORDS";
    return std::nullopt;
  }
  // The limit's value cannot show whether it was given, since "--limit 100" equals the default;
  // hence the flag.
  if (limitGiven && !options.search) {
    error = "--limit goes with --search";
    return std::nullopt;
  }
  if (options.otherFormats && options.search) {
    error = "--other-formats goes with --add";
    return std::nullopt;
  }
  // The disk is looked at last, once the command line itself makes sense. With the error code
  // passed in, a folder that is missing or cannot be examined gives false here, not an exception.
  for (std::string &dir : options.add) {
    std::error_code failure;
    if (!std::filesystem::is_directory(dir, failure)) {
      error = "not a folder: " + dir;
      return std::nullopt;
    }
    // Gives the library one spelling for a folder, whatever the working directory: from /music,
    // "rock/../pop/" becomes "/music/pop/" and then "/music/pop". The ".." is resolved in the text
    // alone, without following symbolic links. The size test keeps the root folder "/" from being
    // stripped to nothing.
    dir = std::filesystem::absolute(dir, failure).lexically_normal().string();
    while (dir.size() > 1 && dir.back() == '/') {
      dir.pop_back();
    }
  }
  return options;
}

// Goes to standard error, so standard output carries nothing but JSON.
int LibraryError(const std::string &library, const std::string &what) {
  std::cerr << kName << ": the library " << library << " " << what << "\n";
  return kLibraryStatus;
}

// Enters each folder in the library before the scan starts, and scans just the folders of this
// command line. A failure at either step returns before any JSON is written.
int Add(cantalo::SongLibrary &library, const Options &options) {
  cantalo::ScanRequest request;
  request.folders = options.add;
  request.reading.otherFormats = options.otherFormats;
  for (const std::string &dir : options.add) {
    const cantalo::sql::Status added = library.AddFolder(dir);
    if (!added.Ok()) {
      return LibraryError(options.library, "cannot be written: " + added.message);
    }
  }
  cantalo::ScanCounts counts;
  const cantalo::sql::Status status =
      cantalo::ScanFolders(library, request, counts);
  if (!status.Ok()) {
    return LibraryError(options.library,
                        "cannot be written: " + status.message);
  }
  JsonWriter json(std::cout);
  json.BeginObject(JsonWriter::Style::Inline);
  // The array fixes the order of the keys in the output.
  const std::pair<const char *, std::int64_t> numbers[] = {
      {"songs", counts.songs},
      {"karaoke", counts.karaoke},
      {"refused", counts.refused},
      {"damaged", counts.damaged},
      {"read", counts.read},
      {"unchanged", counts.unchanged},
      {"removed", counts.removed},
      {"unreadable_folders", counts.unreadableFolders},
  };
  for (const auto &[key, value] : numbers) {
    json.Key(key);
    json.Int(value);
  }
  // Kept out of the array because it is a double and goes through Number, not Int.
  json.Key("seconds");
  json.Number(counts.seconds);
  json.EndObject();
  return 0;
}

// The hits are gathered in full before the first is printed, so a failed search prints none. No
// hits is not an error: nothing is printed and the status is 0.
int Search(cantalo::SongLibrary &library, const Options &options) {
  std::vector<cantalo::SearchHit> hits;
  const cantalo::sql::Status status =
      library.Search(*options.search, options.limit, hits);
  if (!status.Ok()) {
    return LibraryError(options.library, "cannot be read: " + status.message);
  }
  for (const cantalo::SearchHit &hit : hits) {
    // A fresh writer for each hit makes each object a JSON value of its own: no commas between
    // them, and closing the outermost object ends the line.
    JsonWriter json(std::cout);
    json.BeginObject(JsonWriter::Style::Inline);
    json.Key("path");
    // A name that is not UTF-8 shows U+FFFD for each byte that is not.
    json.String(hit.path);
    json.Key("title");
    json.String(hit.title);
    json.Key("author");
    json.String(hit.author);
    json.Key("score");
    json.Number(hit.score);
    json.EndObject();
  }
  return 0;
}

int Run(const Options &options) {
  std::error_code failure;
  // Only a search insists that the file is already there; --add goes on to the open without it. An
  // error while checking also counts as not there.
  if (options.search && !std::filesystem::exists(options.library, failure)) {
    return LibraryError(options.library, "does not exist");
  }
  cantalo::SongLibrary library;
  const cantalo::sql::Status opened = library.OpenExisting(options.library);
  if (!opened.Ok()) {
    return LibraryError(options.library, (opened.damaged
                                              ? "is damaged or not a library: "
                                              : "cannot be opened: ") +
                                             opened.message);
  }
  // Parse has let through exactly one of the two, so testing for a search is enough to choose.
  const int status = options.search ? Search(library, options) : Add(library, options);
  std::cout.flush();
  return status;
}

} // namespace

int main(int argc, char **argv) {
  return cantalo::tools::RunTool<Options>(kName, kUsage, argc, argv, Parse, Run);
}
