#include "files/songfile.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace cantalo {
namespace {

using testing::TempDir;

TEST(LoadSongFile, TakesAFileUpToTheLargestSizeAndNoLarger) {
  TempDir dir;
  const auto file = dir.Path() / "large.kar";
  { std::ofstream(file, std::ios::binary) << "MThd"; }
  std::vector<std::uint8_t> bytes;
  std::filesystem::resize_file(file, kMaxSongFileBytes);
  EXPECT_TRUE(LoadSongFile(file.string(), bytes).Ok());
  EXPECT_EQ(bytes.size(), kMaxSongFileBytes);
  std::filesystem::resize_file(file, kMaxSongFileBytes + 1);
  EXPECT_FALSE(LoadSongFile(file.string(), bytes).Ok());
  EXPECT_TRUE(bytes.empty());
}

TEST(LoadSongFile, SaysWhatWentWrongWithAFileItCannotRead) {
  TempDir dir;
  std::vector<std::uint8_t> bytes{1, 2, 3};
  const std::string missing = (dir.Path() / "missing.kar").string();
  const FileLoad load = LoadSongFile(missing, bytes);
  EXPECT_FALSE(load.Ok());
  EXPECT_NE(load.error.find(missing), std::string::npos) << load.error;
  EXPECT_TRUE(bytes.empty());
  // A folder opens but cannot be read as a file.
  const FileLoad folder = LoadSongFile(dir.Path().string(), bytes);
  EXPECT_FALSE(folder.Ok());
  EXPECT_FALSE(folder.error.empty());
}

} // namespace
} // namespace cantalo
