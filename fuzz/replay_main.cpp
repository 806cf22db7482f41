// Runs a fuzz target's input function once on every file named on the
// command line, or found under a folder named there, without fuzzing: the
// normal build replays the seeds and the kept regressions this way. A folder
// that does not exist is skipped with a note.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size);

namespace {

void Replay(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  // A copy of exactly the file's size, so that a read past its end is caught
  // by the sanitizers as it would be under the fuzzer.
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  LLVMFuzzerTestOneInput(data.data(), data.size());
}

} // namespace

int main(int argc, char **argv) {
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      std::vector<std::filesystem::path> files;
      for (const auto &entry :
           std::filesystem::recursive_directory_iterator(path, error)) {
        if (entry.is_regular_file()) {
          files.push_back(entry.path());
        }
      }
      std::sort(files.begin(), files.end());
      for (const auto &file : files) {
        Replay(file);
        ++replayed;
      }
    } else if (std::filesystem::is_regular_file(path, error)) {
      Replay(path);
      ++replayed;
    } else {
      std::printf("skipped %s: not there\n", argv[i]);
    }
  }
  std::printf("replayed %d inputs\n", replayed);
  return 0;
}
