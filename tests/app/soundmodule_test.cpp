#include "app/soundmodule.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <filesystem>

namespace cantalo {
namespace {

namespace fs = std::filesystem;

QString Path(const fs::path &path) {
  return QString::fromStdString(path.string());
}

// An installation of the program: its folder and, beside it, the library
// folder the program looks in, holding the module built here.
struct Installation {
  explicit Installation(const fs::path &prefix) : bin(prefix / "bin") {
    fs::create_directories(bin);
    const QString module = QDir::cleanPath(
        Path(bin) + "/" CANTALO_SOUND_MODULE_DIR "/cantalo_sound.so");
    fs::create_directories(fs::path(module.toStdString()).parent_path());
    fs::copy_file(CANTALO_SOUND_MODULE_FILE, module.toStdString());
  }
  fs::path bin;
};

TEST(SoundModule, IsLookedForBesideTheProgramThenInTheInstallationsLibraries) {
  const std::vector<QString> places = SoundModulePlaces("/opt/x/bin");
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0], "/opt/x/bin/cantalo_sound.so");
  EXPECT_EQ(places[1], QDir::cleanPath("/opt/x/bin/" CANTALO_SOUND_MODULE_DIR
                                       "/cantalo_sound.so"));
  EXPECT_TRUE(places[1].startsWith("/opt/x/")) << places[1].toStdString();
}

TEST(SoundModule, AnInstalledProgramLoadsItsPartsOnce) {
  testing::TempDir temp;
  const Installation installed(temp.Path());
  SoundModule module(SoundModulePlaces(Path(installed.bin)));
  const SoundParts *parts = module.Parts();
  ASSERT_NE(parts, nullptr) << module.Error();
  EXPECT_EQ(module.Parts(), parts);
  EXPECT_EQ(parts->version, kSoundPartsVersion);
  // Its parts work: a file that is not a SoundFont is refused, an input
  // can be made.
  EXPECT_FALSE(parts->soundFontLoads((temp.Path() / "none.sf2").string()));
  EXPECT_NE(parts->makeSingerInput(), nullptr);
}

TEST(SoundModule, MissingOrBrokenItSaysWhyAndIsNotTriedAgain) {
  testing::TempDir temp;
  SoundModule missing({Path(temp.Path() / "a.so"), Path(temp.Path() / "b.so")});
  EXPECT_EQ(missing.Parts(), nullptr);
  EXPECT_EQ(missing.Error(), "cantalo_sound.so is in none of " +
                                 (temp.Path() / "a.so").string() + ", " +
                                 (temp.Path() / "b.so").string());
  // A file that is no library.
  QFile broken(Path(temp.Path() / "broken.so"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a library");
  broken.close();
  SoundModule damaged({broken.fileName()});
  EXPECT_EQ(damaged.Parts(), nullptr);
  EXPECT_FALSE(damaged.Error().empty());
  ASSERT_TRUE(broken.remove());
  EXPECT_EQ(damaged.Parts(), nullptr);
}

} // namespace
} // namespace cantalo
