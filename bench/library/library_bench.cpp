// Indexing a tree of made-up karaoke songs into the song library, cold (the
// files out of the page cache) and warm, a rescan with nothing changed, and
// search as you type on the largest library, against the plain reference of
// walking the same tree with find and reading each file once. Prints one
// table; memory is the process's peak resident size and the library file.
//
//   library_bench [SONGS...]   (1000 10000 100000 unless told)
#include "library/libraryscan.h"
#include "library/songlibrary.h"
#include "testkit/midibuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace cantalo;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

long PeakKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Made-up words of two or three syllables, so that titles, authors and
// lyrics share a vocabulary as real ones do.
class Words {
public:
  explicit Words(std::uint32_t seed) : random_(seed) {
    const char *const starts[] = {"b", "c", "d", "f", "g", "l",  "m",  "n",
                                  "p", "r", "s", "t", "v", "br", "st", "tr"};
    // Song texts are 8-bit: "\xE9" is é in Windows-1252.
    const char *const vowels[] = {"a", "e", "i", "o", "u", "ai", "ou", "\xE9"};
    for (int i = 0; i < 3000; ++i) {
      std::string word;
      const int syllables = 2 + i % 2;
      for (int s = 0; s < syllables; ++s) {
        word += starts[Pick(std::size(starts))];
        word += vowels[Pick(std::size(vowels))];
      }
      vocabulary_.push_back(word);
    }
  }
  const std::string &Word() { return vocabulary_[Pick(vocabulary_.size())]; }
  std::string Phrase(int words) {
    std::string phrase;
    for (int i = 0; i < words; ++i) {
      if (i > 0) {
        phrase += ' ';
      }
      phrase += Word();
    }
    return phrase;
  }
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

private:
  std::mt19937 random_;
  std::vector<std::string> vocabulary_;
};

// A song of about 120 syllables and some music: a few kilobytes, as real
// karaoke files are.
testing::Bytes MadeUpSong(Words &words, const std::string &title,
                          const std::string &author) {
  testing::KaraokeSong song;
  song.infoTexts = {"@KMIDI KARAOKE FILE", "@V0100", "@IMade up"};
  song.titleTexts = {"@LENGL", "@T" + title, "@T" + author};
  for (int line = 0; line < 12; ++line) {
    for (int w = 0; w < 10; ++w) {
      song.lyrics.push_back(
          {240u, (w == 0 ? (line % 4 == 0 ? "\\" : "/") : " ") + words.Word()});
    }
  }
  testing::Track music;
  for (int note = 0; note < 300; ++note) {
    music.NoteOn(note == 0 ? 0u : 120u, 0, 60 + note % 12, 100)
        .NoteOn(120, 0, 60 + note % 12, 0);
  }
  song.musicTracks.push_back(music.End());
  return testing::KaraokeFile(song);
}

// A tree of `songs` songs, 100 to a folder in folders of authors.
std::vector<std::string> MakeTree(const fs::path &root, int songs) {
  Words words(static_cast<std::uint32_t>(songs));
  std::vector<std::string> titles;
  fs::path folder;
  std::string author;
  for (int i = 0; i < songs; ++i) {
    if (i % 100 == 0) {
      author = words.Phrase(2);
      folder = root / ("shelf " + std::to_string(i / 10000)) / author;
      fs::create_directories(folder);
    }
    const std::string title = words.Phrase(1 + static_cast<int>(words.Pick(4)));
    const testing::Bytes bytes = MadeUpSong(words, title, author);
    std::ofstream out(folder / (title + " " + std::to_string(i) + ".kar"),
                      std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    titles.push_back(PlainTextToUtf8(title, TextEncoding::Windows1252));
  }
  return titles;
}

// Puts every file of the tree out of the page cache (written out first), so
// the next reading comes from the disk; folders stay cached.
void Evict(const fs::path &root) {
  for (const auto &entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) {
      continue;
    }
    const int fd = ::open(entry.path().c_str(), O_RDONLY);
    if (fd >= 0) {
      (void)::fdatasync(fd);
      (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      ::close(fd);
    }
  }
}

// The reference: find walks the tree and cat reads each song once.
double FindAndRead(const fs::path &root) {
  const auto start = Clock::now();
  const std::string command = "find '" + root.string() +
                              "' -name '*.kar' -type f -print0 | xargs -0 cat "
                              "> /dev/null";
  if (std::system(command.c_str()) != 0) {
    std::cerr << "find and cat failed\n";
  }
  return Since(start);
}

ScanCounts Index(const fs::path &libraryFile, const fs::path &root) {
  SongLibrary library;
  const LibraryOpening opening = library.Open(libraryFile.string());
  if (!opening.status.Ok()) {
    std::cerr << "library: " << opening.status.message << "\n";
    std::exit(1);
  }
  ScanRequest request;
  request.folders = {root.string()};
  ScanCounts counts;
  const sql::Status status = ScanFolders(library, request, counts);
  if (!status.Ok()) {
    std::cerr << "scan: " << status.message << "\n";
    std::exit(1);
  }
  return counts;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const std::size_t at = std::min(
      values.size() - 1,
      static_cast<std::size_t>(p * static_cast<double>(values.size())));
  return values[at];
}

void SearchAsYouType(const fs::path &libraryFile,
                     const std::vector<std::string> &titles, int songs) {
  SongLibrary library;
  if (!library.Open(libraryFile.string()).status.Ok()) {
    return;
  }
  Words words(7);
  std::vector<double> milliseconds;
  std::size_t hitsShown = 0;
  for (int phrase = 0; phrase < 40; ++phrase) {
    // Half the searches type a title, half a title's word and an author's.
    const std::string text =
        phrase % 2 == 0 ? titles[words.Pick(titles.size())]
                        : PlainTextToUtf8(words.Word() + " " + words.Word(),
                                          TextEncoding::Windows1252);
    for (std::size_t typed = 1; typed <= text.size(); ++typed) {
      if ((static_cast<unsigned char>(text[typed - 1]) & 0xC0) == 0x80 &&
          typed < text.size()) {
        continue; // within a character
      }
      std::vector<SearchHit> hits;
      const auto start = Clock::now();
      const sql::Status status =
          library.Search(text.substr(0, typed), 200, hits);
      milliseconds.push_back(Since(start) * 1000);
      if (std::getenv("CANTALO_BENCH_SLOW") != nullptr &&
          milliseconds.back() > 16) {
        std::printf("  %.1f ms: %s\n", milliseconds.back(),
                    text.substr(0, typed).c_str());
      }
      hitsShown += hits.size();
      if (!status.Ok()) {
        std::cerr << "search: " << status.message << "\n";
        return;
      }
    }
  }
  std::printf("search as you type, %d songs: %zu keystrokes, median %.2f ms, "
              "p99 %.2f ms, max %.2f ms (at most 200 hits each, %.0f on "
              "average)\n",
              songs, milliseconds.size(), Percentile(milliseconds, 0.5),
              Percentile(milliseconds, 0.99), Percentile(milliseconds, 1.0),
              static_cast<double>(hitsShown) /
                  static_cast<double>(milliseconds.size()));
}

} // namespace

int main(int argc, char **argv) {
  // --search LIBRARY: search as you type on a library kept before.
  if (argc == 3 && std::string_view(argv[1]) == "--search") {
    SongLibrary library;
    if (!library.Open(argv[2]).status.Ok()) {
      return 1;
    }
    std::vector<std::string> titles;
    sql::Statement all;
    if (!library.Db().Prepare("SELECT title FROM songs", all).Ok()) {
      return 1;
    }
    sql::Status status;
    while (all.Row(status)) {
      titles.push_back(all.Text(0));
    }
    SearchAsYouType(argv[2], titles, static_cast<int>(titles.size()));
    return 0;
  }
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    sizes.push_back(std::atoi(argv[i]));
  }
  if (sizes.empty()) {
    sizes = {1000, 10000, 100000};
  }
  const fs::path base = fs::temp_directory_path() /
                        ("cantalo-library-bench-" + std::to_string(::getpid()));
  std::printf("%8s  %12s  %12s  %12s  %12s  %12s  %10s  %10s\n", "songs",
              "find+cat cold", "index cold", "find+cat warm", "index warm",
              "rescan", "peak RSS", "library");
  for (const int songs : sizes) {
    const fs::path root = base / ("tree-" + std::to_string(songs));
    const std::vector<std::string> titles = MakeTree(root, songs);
    const fs::path coldLibrary =
        base / ("cold-" + std::to_string(songs) + ".sqlite");
    const fs::path warmLibrary =
        base / ("warm-" + std::to_string(songs) + ".sqlite");

    Evict(root);
    const double findCold = FindAndRead(root);
    Evict(root);
    const ScanCounts cold = Index(coldLibrary, root);
    const double findWarm = FindAndRead(root);
    const ScanCounts warm = Index(warmLibrary, root);
    const ScanCounts rescan = Index(warmLibrary, root);
    if (cold.karaoke != songs || warm.karaoke != songs || rescan.read != 0) {
      std::cerr << "unexpected counts: " << cold.karaoke << " " << warm.karaoke
                << " " << rescan.read << "\n";
    }
    std::printf("%8d  %11.2fs  %11.2fs  %11.2fs  %11.2fs  %11.2fs  %7ld MiB  "
                "%6ju MiB\n",
                songs, findCold, cold.seconds, findWarm, warm.seconds,
                rescan.seconds, PeakKib() / 1024,
                static_cast<std::uintmax_t>(fs::file_size(warmLibrary) /
                                            (1024 * 1024)));
    std::fflush(stdout);
    if (songs == sizes.back()) {
      SearchAsYouType(warmLibrary, titles, songs);
    }
  }
  // CANTALO_BENCH_KEEP keeps the trees and libraries for a closer look.
  if (std::getenv("CANTALO_BENCH_KEEP") == nullptr) {
    std::error_code error;
    fs::remove_all(base, error);
  } else {
    std::printf("kept in %s\n", base.c_str());
  }
  return 0;
}
