#include "files/songfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace cantalo {

namespace {

struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};

FileLoad CannotRead(const std::string &path, int error) {
  return {false, "Cannot read " + path + ": " + std::strerror(error)};
}

} // namespace

FileLoad LoadSongFile(const std::string &path,
                      std::vector<std::uint8_t> &bytes) {
  bytes.clear();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    return CannotRead(path, errno);
  }
  // Read in blocks rather than trusting a size reported up front, and stop
  // one byte past the cap so that a larger file is told apart.
  constexpr std::size_t kBlock = 64 * 1024;
  for (;;) {
    const std::size_t old = bytes.size();
    bytes.resize(old + kBlock);
    const std::size_t got =
        std::fread(bytes.data() + old, 1, kBlock, file.get());
    bytes.resize(old + got);
    if (bytes.size() > kMaxSongFileBytes) {
      bytes.clear();
      return {false, "File too large to read: " + path};
    }
    if (got < kBlock) {
      if (std::ferror(file.get())) {
        const int error = errno;
        bytes.clear();
        return CannotRead(path, error);
      }
      break;
    }
  }
  return {};
}

} // namespace cantalo
