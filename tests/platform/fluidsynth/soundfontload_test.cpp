#include "platform/fluidsynth/soundfontload.h"

#include "platform/fluidsynth/soundfontcheck.h"
#include "platform/fluidsynth/synthesizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace cantalo {
namespace {

long ThreadsOfThisProcess() {
  std::error_code error;
  const std::filesystem::directory_iterator tasks("/proc/self/task", error);
  return error ? -1 : static_cast<long>(std::distance(tasks, {}));
}

// A SoundFont is loaded on the loading thread alone: FluidSynth's OpenMP
// workers, one a core, would spin on after every load (each opening of the
// player, each check of a chosen file).
TEST(LoadSoundFont, StartsNoWorkerThreads) {
  FluidSynthOptions options;
  std::string installed;
  for (const std::string &candidate : options.soundFontSearch) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) {
      installed = candidate;
      break;
    }
  }
  if (installed.empty()) {
    GTEST_SKIP() << "no SoundFont installed: bash scripts/setup installs one";
  }
  const long before = ThreadsOfThisProcess();
  ASSERT_GT(before, 0);
  {
    Synthesizer synth(options, 44100);
    ASSERT_EQ(synth.SoundFont(), installed);
    EXPECT_EQ(ThreadsOfThisProcess(), before) << "the synthesizer's SoundFont";
    ASSERT_TRUE(synth.UseSoundFont(installed));
    EXPECT_EQ(ThreadsOfThisProcess(), before) << "a SoundFont chosen after";
  }
  EXPECT_TRUE(SoundFontLoads(installed));
  EXPECT_EQ(ThreadsOfThisProcess(), before) << "the check of a chosen file";
}

} // namespace
} // namespace cantalo
