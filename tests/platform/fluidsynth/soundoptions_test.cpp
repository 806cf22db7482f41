#include "app/soundoptions.h"

#include <gtest/gtest.h>

namespace cantalo {
namespace {

// Without any "Sound" setting the device gets the options it had before
// there were any.
TEST(SoundOptions, TheDefaultSettingsGiveTheDefaultOptions) {
  const FluidSynthOptions options = ToFluidSynthOptions(SoundSettings{});
  const FluidSynthOptions plain;
  EXPECT_EQ(options.output, plain.output);
  EXPECT_EQ(options.soundFontPath, plain.soundFontPath);
  EXPECT_EQ(options.soundFontSearch, plain.soundFontSearch);
  EXPECT_FLOAT_EQ(static_cast<float>(options.gain),
                  static_cast<float>(plain.gain));
  EXPECT_EQ(options.reverb, plain.reverb);
  EXPECT_EQ(options.chorus, plain.chorus);
  EXPECT_EQ(options.lyricOffsetMs, plain.lyricOffsetMs);
}

TEST(SoundOptions, EverySettingReachesItsOption) {
  SoundSettings sound;
  sound.soundFont = "/fonts/a.sf2";
  sound.output = SoundOutputChoice::Silent;
  sound.gain = 1.5f;
  sound.reverb = false;
  sound.chorus = false;
  sound.lyricOffset = -200;
  const FluidSynthOptions options = ToFluidSynthOptions(sound);
  EXPECT_EQ(options.output, AudioOutput::Silent);
  EXPECT_EQ(options.soundFontPath, "/fonts/a.sf2");
  EXPECT_DOUBLE_EQ(options.gain, 1.5);
  EXPECT_FALSE(options.reverb);
  EXPECT_FALSE(options.chorus);
  EXPECT_EQ(options.lyricOffsetMs, -200);
}

} // namespace
} // namespace cantalo
