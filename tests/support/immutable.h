#pragma once

// Makes a file or folder immutable for the life of the object: nothing can
// be created in, renamed over or removed from it, not even by root, so a
// test run as root can still meet a settings file that cannot be written.
#include <linux/fs.h>
#include <sys/ioctl.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace cantalo::testing {

class Immutable {
public:
  explicit Immutable(std::string path) : path_(std::move(path)) {
    set_ = Flag(true);
  }
  ~Immutable() {
    if (set_) {
      Flag(false);
    }
  }
  Immutable(const Immutable &) = delete;
  Immutable &operator=(const Immutable &) = delete;

  // False when the file system or the user's rights do not allow it.
  bool Set() const { return set_; }

private:
  bool Flag(bool on) const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
      return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }

  std::string path_;
  bool set_ = false;
};

} // namespace cantalo::testing
