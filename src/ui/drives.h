#pragma once

#include "platform/qt/drivelistbox.h"
#include "platform/qt/drivepaths.h"

#include <string>
#include <vector>

namespace cantalo {

// The drives a window's drive and directory lists offer, and the memory of
// each drive's current directory. The program's start-up makes both once
// and gives them to every window.
struct Drives {
  std::vector<Volume> volumes;
  DriveDirectories *memory = nullptr;
};

// The drives' mount points as path bytes.
inline std::vector<std::string> MountPoints(const Drives &drives) {
  std::vector<std::string> mountPoints;
  for (const Volume &volume : drives.volumes) {
    mountPoints.push_back(PathBytes(volume.mountPoint));
  }
  return mountPoints;
}

} // namespace cantalo
