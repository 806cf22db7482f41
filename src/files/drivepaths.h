#pragma once

// Path rules of the drive, directory and file lists. Linux has no drive
// letters: a "drive" is a mounted volume, named by its mount point. Plain C++,
// so tests call these directly.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo {

// The full path of a file in `directory`: the directory, a "/" only when it
// does not already end with one, then the name ("/" + "SONG.KAR" gives
// "/SONG.KAR").
std::string FullPath(const std::string &directory, const std::string &name);

// The mount point among `mountPoints` that is the longest prefix of the
// absolute `path`, counting whole path components ("/work" holds "/work/x"
// but not "/workshop"). "/" when none is (it holds every absolute path).
std::string DriveOfPath(const std::vector<std::string> &mountPoints,
                        const std::string &path);

// `path` made absolute against `base` and cleaned of ".", ".." and doubled or
// trailing separators (the root stays "/").
std::string CleanPath(const std::string &path, const std::string &base);

// The first of `path` (cleaned against `base`) and its parents that is an
// existing directory; `base` when none is, e.g. for an empty path.
std::string NearestExistingDirectory(const std::string &path,
                                     const std::string &base);

// Whether a mounted file system is one a user keeps files on. Pseudo and
// kernel file systems, runtime mounts under /proc, /sys, /dev and /run,
// snap images, memory file systems other than /tmp and /var/tmp, and
// container overlay layers other than the root are not.
bool IsBrowsableVolume(std::string_view mountPoint,
                       std::string_view fileSystemType);

// The current directory of each drive in this run: the last directory shown
// on it, at first its mount point. The program's start-up makes one and
// gives it to every directory list, as a drive's current directory is the
// process's state.
class DriveDirectories {
public:
  std::string CurrentDirectory(const std::string &mountPoint) const;
  void Remember(const std::string &mountPoint, const std::string &directory);

private:
  std::map<std::string, std::string> directories_;
};

} // namespace cantalo
