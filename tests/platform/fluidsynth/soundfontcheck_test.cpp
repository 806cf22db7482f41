/*
 * Checks the SoundFont test on a malformed file, a missing path, a directory and an empty path,
 * then on a font found on the machine.
 */
#include "platform/fluidsynth/soundfontcheck.h"

#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace cantalo {
namespace {

// The check the "Sound" dialog refuses a file by: only what FluidSynth
// loads passes.
TEST(SoundFontLoads, RefusesWhatIsNotASoundFont) {
  testing::TempDir dir;
  const std::string notes =
      dir.Write("notes.sf2", testing::Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0});
  EXPECT_FALSE(SoundFontLoads(notes));
  EXPECT_FALSE(SoundFontLoads((dir.Path() / "missing.sf2").string()));
  EXPECT_FALSE(SoundFontLoads(dir.Path().string()));
  EXPECT_FALSE(SoundFontLoads(""));
}

TEST(SoundFontLoads, TakesAnInstalledSoundFont) {
  for (const std::string &candidate :
       FluidSynthOptions::DefaultSoundFontSearch()) {
    // The error code overload makes an unreadable candidate count as absent instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) {
      EXPECT_TRUE(SoundFontLoads(candidate)) << candidate;
      // One installed font is enough; the skip is reached only when no candidate is a regular
      // file.
      return;
    }
  }
  GTEST_SKIP() << "No General MIDI SoundFont is installed";
}

} // namespace
} // namespace cantalo
