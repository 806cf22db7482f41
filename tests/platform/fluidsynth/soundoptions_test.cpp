/*
 * Checks how sound settings become synthesizer options, and how a changed set is applied to a live
 * device. The first tests convert settings with ToFluidSynthOptions and compare the fields. The
 * last one passes the settings before and the settings chosen to ApplySoundSettings, then compares
 * the settings it returns with the device's own state and with the messages shown.
 */
#include "app/soundoptions.h"

#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/fluidsynth/soundfontnotice.h"

#include "support/tempdir.h"
#include "testkit/recordingmessagebox.h"

#include <QTemporaryDir>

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
  // Compared as floats because the setting's gain is a float: widened to double, a value such as
  // 0.2f no longer equals the double 0.2.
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
  // 1.5 is exact in binary, so here the double can be compared directly.
  EXPECT_DOUBLE_EQ(options.gain, 1.5);
  EXPECT_FALSE(options.reverb);
  EXPECT_FALSE(options.chorus);
  EXPECT_EQ(options.lyricOffsetMs, -200);
}

} // namespace
} // namespace cantalo

namespace cantalo {
namespace {

TEST(ApplySoundSettings, AppliesTheChoicesAndKeepsARefusedSoundFontOut) {
  QTemporaryDir dir;
  const std::string junk = dir.filePath("junk.sf2").toStdString();
  testing::WriteFile(junk, "not a SoundFont");
  testing::RecordingMessageBox messages;
  SoundFontNotice notice;
  ManualClockOutput clock;
  FluidSynthSequencer device(messages, notice, {}, clock);
  // May be empty when the device has no SoundFont loaded; the last part of the test depends on it.
  const std::string inUse = device.SoundFont();
  SoundSettings before;
  SoundSettings chosen;
  chosen.soundFont = junk;
  chosen.lyricOffset = 120;
  chosen.gain = 0;
  // The result is what took effect, not what was asked: the refused path gives way to the one from
  // before, while the lyric offset of 120 is kept.
  const SoundSettings applied = ApplySoundSettings(device, before, chosen);
  EXPECT_EQ(applied.soundFont, before.soundFont);
  EXPECT_EQ(applied.lyricOffset, 120);
  EXPECT_EQ(device.LyricOffset(), 120);
  EXPECT_EQ(device.SoundFont(), inUse);
  // Must be an ASSERT, since the next line reads the first message.
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, SoundFontRefusedText(junk));
  // Nothing changed: nothing told.
  messages.messages.clear();
  EXPECT_EQ(ApplySoundSettings(device, applied, applied), applied);
  EXPECT_TRUE(messages.messages.empty());
  // A SoundFont that loads is kept.
  if (!inUse.empty()) {
    // The path the device already uses is one known to load on this machine.
    SoundSettings other = applied;
    other.soundFont = inUse;
    EXPECT_EQ(ApplySoundSettings(device, applied, other).soundFont, inUse);
    EXPECT_TRUE(messages.messages.empty());
  }
}

} // namespace
} // namespace cantalo
