#pragma once

#include "platform/qt/drivelistbox.h"

#include <string>
#include <vector>

namespace cantalo {

class DriveDirectories;

// The drives a window's drive and directory lists offer, and the memory of
// each drive's current directory. The program makes the memory once at
// start-up and lists the volumes as each window opens.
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
