#include "player/songsoundcontrols.h"

#include "testkit/fakesongadjustments.h"

#include <gtest/gtest.h>

namespace cantalo::testing {
namespace {

// A song whose channels cannot be read lists none and has no melody: the
// controls still reset the device, and "Guide melody off" does nothing.
TEST(SongSoundControls, AnUnreadableSongListsNoChannelsAndStillResets) {
  PlayerState state;
  FakeSongAdjustments device;
  device.key = 4;
  device.tempoPercent = 60;
  device.muted[2] = true;
  state.tempoFactor = 0.6;
  SongSoundControls controls(state, device);
  controls.SongOpened("/no/such/song.kar");
  EXPECT_TRUE(controls.Channels().empty());
  EXPECT_FALSE(controls.HasMelody());
  EXPECT_EQ(controls.Key(), 0);
  EXPECT_EQ(controls.Tempo(), 100);
  EXPECT_FALSE(controls.ChannelMuted(2));
  EXPECT_DOUBLE_EQ(state.tempoFactor, 1.0);
  controls.SetGuideMelodyOff(true);
  EXPECT_FALSE(controls.GuideMelodyOff());
  for (int channel = 0; channel < kChannels; ++channel) {
    EXPECT_FALSE(device.ChannelMuted(channel)) << channel;
  }
}

TEST(SongSoundControls, KeyAndTempoKeepToTheDevicesRanges) {
  PlayerState state;
  FakeSongAdjustments device;
  SongSoundControls controls(state, device);
  controls.SetKey(20);
  EXPECT_EQ(controls.Key(), 12);
  controls.SetTempo(123);
  EXPECT_EQ(controls.Tempo(), 125);
  EXPECT_DOUBLE_EQ(state.tempoFactor, 1.25);
  controls.SetChannelVolume(1, 140);
  EXPECT_EQ(controls.ChannelVolume(1), 100);
  controls.SetChannelVolume(1, 40);
  EXPECT_EQ(controls.ChannelVolume(1), 40);
}

} // namespace
} // namespace cantalo::testing
