#include "files/songfile.h"

#include "base/messagetext.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cantalo {

namespace {

// Closes the descriptor when it goes.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int Get() const { return fd_; }

private:
  int fd_;
};

Outcome CannotRead(const std::string &path, const std::string &why) {
  return Outcome::Failed(FillText(message::kCannotRead, {path, why}));
}

} // namespace

Outcome LoadSongFile(const std::string &path,
                     std::vector<std::uint8_t> &bytes) {
  bytes.clear();
  // Opened without waiting, so that a pipe or a device cannot hold the
  // program in open(); only a regular file is read.
  const Descriptor file(
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) {
    return CannotRead(path, std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    return CannotRead(path, std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    return CannotRead(path, "not a regular file");
  }
  // Read in blocks rather than trusting a size reported up front, and stop
  // one byte past the cap so that a larger file is told apart.
  constexpr std::size_t kBlock = 64 * 1024;
  for (;;) {
    const std::size_t old = bytes.size();
    bytes.resize(old + kBlock);
    const ssize_t got = ::read(file.Get(), bytes.data() + old, kBlock);
    if (got < 0) {
      if (errno == EINTR) {
        bytes.resize(old);
        continue;
      }
      const int error = errno;
      bytes.clear();
      return CannotRead(path, std::strerror(error));
    }
    bytes.resize(old + static_cast<std::size_t>(got));
    if (bytes.size() > kMaxSongFileBytes) {
      bytes.clear();
      return Outcome::Failed(FillText(message::kFileTooLarge, {path}));
    }
    if (got == 0) {
      break;
    }
  }
  return Outcome::Done();
}

} // namespace cantalo
