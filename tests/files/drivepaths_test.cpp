/*
 * Checks the path helpers behind drive and folder browsing, mostly as tables of inputs and
 * expected answers run through one loop, with the failing input printed. Mount points and file
 * system types are passed in as plain strings, so those cases don't depend on the machine's own
 * mounts. Only the nearest-directory tests touch the disk, inside a temporary folder.
 */
#include "files/drivepaths.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace cantalo {
namespace {

TEST(FullPath, AddsASeparatorOnlyWhenTheDirectoryLacksOne) {
  struct Case {
    std::string directory, name, expected;
  };
  const Case cases[] = {
      {"/", "SONG.KAR", "/SONG.KAR"},
      {"/karaoke", "SONG.KAR", "/karaoke/SONG.KAR"},
      {"/karaoke/", "SONG.KAR", "/karaoke/SONG.KAR"},
      {"/media/usb", "a b.kar", "/media/usb/a b.kar"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FullPath(c.directory, c.name), c.expected) << c.directory;
  }
}

TEST(DriveOfPath, IsTheLongestMountPointThatHoldsThePath) {
  // "/" comes first and holds every absolute path, so answering with the first match would fail
  // the cases below.
  const std::vector<std::string> mounts = {"/", "/work", "/media/usb",
                                           "/media/usb/inner"};
  struct Case {
    std::string path, drive;
  };
  const Case cases[] = {
      {"/", "/"},
      {"/home/me/songs", "/"},
      {"/work", "/work"},
      {"/work/songs", "/work"},
      {"/workshop/songs", "/"}, // a prefix of letters is not a prefix of path
      {"/media/usb/inner/x", "/media/usb/inner"},
      {"/media/usb/innerx", "/media/usb"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(DriveOfPath(mounts, c.path), c.drive) << c.path;
  }
  // With no mount points at all the answer falls back to the root.
  EXPECT_EQ(DriveOfPath({}, "/anything"), "/");
}

TEST(CleanPath, MakesPathsAbsoluteWithoutDotsOrTrailingSeparators) {
  struct Case {
    std::string path, expected;
  };
  // Relative paths are joined to "/base" before the dots are resolved: "../up" becomes
  // "/base/../up", then "/up".
  const Case cases[] = {
      {"/", "/"},
      {"//", "/"},
      {"/a/b/", "/a/b"},
      {"/a/./b/../c", "/a/c"},
      {"songs", "/base/songs"},
      {"../up", "/up"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(CleanPath(c.path, "/base"), c.expected) << c.path;
  }
}

TEST(NearestExistingDirectory, WalksUpToAnExistingParent) {
  testing::TempDir temp;
  const std::string root = temp.Path().string();
  // The expectations below need this folder to exist, so a failure here ends the test.
  ASSERT_TRUE(std::filesystem::create_directory(temp.Path() / "songs"));

  EXPECT_EQ(NearestExistingDirectory(root + "/songs", "/"), root + "/songs");
  EXPECT_EQ(NearestExistingDirectory(root + "/songs/", "/"), root + "/songs");
  // Neither "deeper" nor "gone" exists, so the search climbs two levels to the temporary folder.
  EXPECT_EQ(NearestExistingDirectory(root + "/gone/deeper", "/"), root);
  // The second argument is the answer for an empty path and the base for a relative one, as the
  // next line shows.
  EXPECT_EQ(NearestExistingDirectory("", root), root);
  EXPECT_EQ(NearestExistingDirectory("songs", root), root + "/songs");
  EXPECT_EQ(NearestExistingDirectory("/", root), "/");
}

// The path exists here, so a check for existence alone would wrongly return the file; its parent
// is expected.
TEST(NearestExistingDirectory, TreatsAFileAsNotADirectory) {
  testing::TempDir temp;
  temp.Write("plain.kar", {});
  const std::string root = temp.Path().string();
  EXPECT_EQ(NearestExistingDirectory(root + "/plain.kar", "/"), root);
}

TEST(IsBrowsableVolume, KeepsUserFileSystemsAndSkipsPseudoAndRuntimeMounts) {
  struct Case {
    std::string mountPoint, type;
    bool browsable;
  };
  // The type alone does not decide: tmpfs is kept at "/tmp" but skipped at "/dev/shm", and overlay
  // is kept at "/" but skipped under Docker's folder.
  const Case cases[] = {
      {"/", "ext4", true},
      {"/", "overlay", true}, // a container's root
      {"/home", "btrfs", true},
      {"/media/me/USB", "vfat", true},
      {"/mnt/share", "nfs4", true},
      {"/tmp", "tmpfs", true},
      {"/proc", "proc", false},
      {"/sys", "sysfs", false},
      {"/sys/fs/cgroup/cpu", "cgroup", false},
      {"/dev", "devtmpfs", false},
      {"/dev/shm", "tmpfs", false},
      {"/run/user/1000", "tmpfs", false},
      {"/mnt/runtime", "tmpfs", false},
      {"/snap/core/1", "squashfs", false},
      {"/var/lib/docker/overlay2/x/merged", "overlay", false},
      {"/proc/sys/fs/binfmt_misc", "binfmt_misc", false},
      {"/running", "ext4", true}, // /run only as a whole path component
  };
  for (const Case &c : cases) {
    EXPECT_EQ(IsBrowsableVolume(c.mountPoint, c.type), c.browsable)
        << c.mountPoint << " " << c.type;
  }
}

TEST(DriveDirectories, RemembersTheLastDirectoryShownOnEachDrive) {
  DriveDirectories memory;
  // A drive with nothing remembered yet answers with its own mount point.
  EXPECT_EQ(memory.CurrentDirectory("/media/usb"), "/media/usb");
  memory.Remember("/media/usb", "/media/usb/songs");
  memory.Remember("/", "/home");
  // A later call for the same drive replaces the earlier folder, and leaves the other drive's
  // entry as it was.
  memory.Remember("/", "/home/me");
  EXPECT_EQ(memory.CurrentDirectory("/media/usb"), "/media/usb/songs");
  EXPECT_EQ(memory.CurrentDirectory("/"), "/home/me");
}

} // namespace
} // namespace cantalo
