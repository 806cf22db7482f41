#include "files/songfile.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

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
  const Outcome load = LoadSongFile(missing, bytes);
  EXPECT_FALSE(load.Ok());
  EXPECT_NE(load.Message().find(missing), std::string::npos) << load.Message();
  EXPECT_TRUE(bytes.empty());
  // A folder opens but cannot be read as a file.
  const Outcome folder = LoadSongFile(dir.Path().string(), bytes);
  EXPECT_FALSE(folder.Ok());
  EXPECT_FALSE(folder.Message().empty());
}

// A pipe, or a link to one, would hold open() until something writes to it;
// it is refused at once, as is a device.
TEST(LoadSongFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
  TempDir dir;
  const auto fifo = dir.Path() / "song.kar";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto link = dir.Path() / "link.kar";
  std::filesystem::create_symlink(fifo, link);
  for (const std::string &path :
       {fifo.string(), link.string(), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    std::vector<std::uint8_t> bytes{1};
    const Outcome load = LoadSongFile(path, bytes);
    EXPECT_FALSE(load.Ok());
    EXPECT_EQ(load.Message(), "Cannot read " + path + ": not a regular file");
    EXPECT_TRUE(bytes.empty());
  }
  // A link to a regular file is followed.
  const auto real = dir.Path() / "real.kar";
  testing::WriteFile(real, std::string_view("MThd"));
  std::filesystem::remove(link);
  std::filesystem::create_symlink(real, link);
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(LoadSongFile(link.string(), bytes).Ok());
  EXPECT_EQ(bytes.size(), 4u);
}

} // namespace
} // namespace cantalo
