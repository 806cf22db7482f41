/*
 * Works out from path text and mount points which volume holds a path, which directory to open and
 * which volumes count as browsable. NearestExistingDirectory alone asks the disk; the other
 * functions compare or join strings, so links are not resolved. DriveOfPath needs the absolute,
 * cleaned form that CleanPath gives for an absolute base. DriveDirectories holds the state kept
 * between calls, keyed by the exact mount point text.
 */
#include "files/drivepaths.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace cantalo {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Whether `path` is `directory` or lies inside it (both cleaned, absolute).
bool IsInside(const std::string &path, const std::string &directory) {
  // The root already ends in the separator, so the test below would look for a second one:
  // "/work"[1] is 'w', not '/'.
  if (directory == "/") {
    return StartsWith(path, "/");
  }
  // Equality goes first: past it, a path starting with `directory` is longer, which keeps the
  // index in range.
  return path == directory ||
         (StartsWith(path, directory) && path[directory.size()] == '/');
}

} // namespace

std::string FullPath(const std::string &directory, const std::string &name) {
  if (!directory.empty() && directory.back() == '/') {
    return directory + name;
  }
  return directory + "/" + name;
}

std::string DriveOfPath(const std::vector<std::string> &mountPoints,
                        const std::string &path) {
  std::string best = "/";
  for (const std::string &mountPoint : mountPoints) {
    // The longest match wins whatever the list order: "/work/usb/a" gives "/work/usb" even when
    // "/work" comes later.
    if (mountPoint.size() > best.size() && IsInside(path, mountPoint)) {
      best = mountPoint;
    }
  }
  return best;
}

std::string CleanPath(const std::string &path, const std::string &base) {
  std::filesystem::path full(path);
  if (full.is_relative()) {
    full = std::filesystem::path(base) / full;
  }
  std::string cleaned = full.lexically_normal().string();
  // Normalizing can leave a trailing separator, as "/a/b/.." becomes "/a/"; the size test spares
  // the root.
  while (cleaned.size() > 1 && cleaned.back() == '/') {
    cleaned.pop_back();
  }
  return cleaned.empty() ? std::string("/") : cleaned;
}

std::string NearestExistingDirectory(const std::string &path,
                                     const std::string &base) {
  if (path.empty()) {
    return base;
  }
  std::filesystem::path candidate(CleanPath(path, base));
  while (true) {
    // With an error code, a failed query returns false instead of throwing, and the climb goes on
    // to the parent.
    std::error_code error;
    if (std::filesystem::is_directory(candidate, error)) {
      return candidate.string();
    }
    // The root is its own parent, so without this exit the loop would never end.
    if (!candidate.has_relative_path()) {
      return base; // not even the root is there
    }
    candidate = candidate.parent_path();
  }
}

bool IsBrowsableVolume(std::string_view mountPoint,
                       std::string_view fileSystemType) {
  if (mountPoint == "/") {
    return true;
  }
  static constexpr std::array<std::string_view, 6> kSystemTrees = {
      "/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi"};
  for (std::string_view tree : kSystemTrees) {
    if (mountPoint == tree ||
        (StartsWith(mountPoint, tree) && mountPoint[tree.size()] == '/')) {
      return false;
    }
  }
  static constexpr std::array<std::string_view, 25> kPseudoTypes = {
      "proc",       "sysfs",       "devpts",   "devtmpfs", "cgroup",
      "cgroup2",    "securityfs",  "debugfs",  "tracefs",  "pstore",
      "bpf",        "configfs",    "fusectl",  "mqueue",   "hugetlbfs",
      "autofs",     "binfmt_misc", "efivarfs", "ramfs",    "nsfs",
      "rpc_pipefs", "selinuxfs",   "squashfs", "overlay",  "fuse.portal"};
  if (fileSystemType == "tmpfs") {
    // Memory file systems are runtime mounts, except the temporary folders.
    return mountPoint == "/tmp" || mountPoint == "/var/tmp";
  }
  // Types not listed pass, so an unfamiliar file system is shown.
  return std::find(kPseudoTypes.begin(), kPseudoTypes.end(), fileSystemType) ==
         kPseudoTypes.end();
}

std::string
DriveDirectories::CurrentDirectory(const std::string &mountPoint) const {
  auto found = directories_.find(mountPoint);
  return found == directories_.end() ? mountPoint : found->second;
}

void DriveDirectories::Remember(const std::string &mountPoint,
                                const std::string &directory) {
  directories_[mountPoint] = directory;
}

} // namespace cantalo
