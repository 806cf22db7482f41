#pragma once

// Files written by a test, and a temporary folder to hold them.
#include "testkit/midibuilder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace cantalo::testing {

// Writes `bytes` to the file at `path`, replacing it.
inline void WriteFile(const std::filesystem::path &path,
                      std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline void WriteFile(const std::filesystem::path &path, const Bytes &bytes) {
  WriteFile(path, std::string_view(reinterpret_cast<const char *>(bytes.data()),
                                   bytes.size()));
}

// A temporary folder for test files, removed with everything in it when the
// object goes.
class TempDir {
public:
  TempDir() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("cantalo-test-" + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) {
        break;
      }
    }
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  const std::filesystem::path &Path() const { return path_; }

  // Writes `bytes` to the file `name` in the folder; returns its full path.
  std::string Write(const std::string &name, const Bytes &bytes) const {
    const auto file = path_ / name;
    WriteFile(file, bytes);
    return file.string();
  }

private:
  std::filesystem::path path_;
};

} // namespace cantalo::testing
