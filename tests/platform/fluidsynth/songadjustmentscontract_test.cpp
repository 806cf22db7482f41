// The song adjustments' contract, run on the device and on the fake the
// player's tests use.
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "support/tempdir.h"
#include "testkit/fakesongadjustments.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace cantalo {
namespace {

// One side of the contract: its adjustments and how it opens a song.
struct Side {
  virtual ~Side() = default;
  virtual SongAdjustments &Adjustments() = 0;
  virtual void OpenSong() = 0;
};

// The real sequencer, opened through a MIDI file on disk. Members are built in declaration order
// and destroyed in reverse, so device stays last: its constructor is handed messages, notice and
// clock, which must exist before it and outlive it.
struct DeviceSide : Side {
  DeviceSide() : device(messages, notice, {}, clock) {}
  SongAdjustments &Adjustments() override { return device; }
  void OpenSong() override {
    // The song is written anew on each call and under the same name, so a second OpenSong opens
    // the same path again.
    const std::string path = dir.filePath("song.mid").toStdString();
    testing::WriteFile(path, testing::MidiFile(96, {testing::Track()
                                                        .Tempo(0, 500000)
                                                        .NoteOn(0, 0, 60, 100)
                                                        .NoteOff(384, 0, 60)
                                                        .End()}));
    device.SetFileName(path);
    // The command's result is dropped on purpose; the tests judge an opening only by the
    // adjustments they read afterwards.
    static_cast<void>(device.Command(SequencerCommand::Open));
  }
  QTemporaryDir dir;
  testing::RecordingMessageBox messages;
  SoundFontNotice notice;
  ManualClockOutput clock;
  FluidSynthSequencer device;
};

struct FakeSide : Side {
  SongAdjustments &Adjustments() override { return fake; }
  void OpenSong() override { fake.SongOpened(); }
  testing::FakeSongAdjustments fake;
};

// The parameter is a factory, not a finished Side, so each test builds its own and no adjustment
// leaks from one test into the next.
class SongAdjustmentsContract
    : public ::testing::TestWithParam<std::function<std::unique_ptr<Side>()>> {
protected:
  void SetUp() override {
    side = GetParam()();
    side->OpenSong();
  }
  // Valid only once SetUp has filled side, which is null until then.
  SongAdjustments &a() { return side->Adjustments(); }
  std::unique_ptr<Side> side;
};

TEST_P(SongAdjustmentsContract, AnOpenedSongHasNoAdjustment) {
  EXPECT_EQ(a().Key(), 0);
  EXPECT_EQ(a().TempoPercent(), 100);
  EXPECT_DOUBLE_EQ(a().TempoFactor(), 1.0);
  for (int channel = 0; channel < kChannels; ++channel) {
    EXPECT_FALSE(a().ChannelMuted(channel)) << channel;
    EXPECT_EQ(a().ChannelVolume(channel), 100) << channel;
  }
}

TEST_P(SongAdjustmentsContract, ValuesAreClampedAndStepped) {
  // Keys are held to -12..12: 13 comes back as 12 and -99 as -12, while -12 itself is kept.
  const std::pair<int, int> keys[] = {{3, 3}, {-12, -12}, {13, 12}, {-99, -12}};
  for (const auto &[asked, key] : keys) {
    a().SetKey(asked);
    EXPECT_EQ(a().Key(), key) << asked;
  }
  // Tempos are held to 50..200 and rounded to the nearest multiple of 5, so 62 falls to 60 and 63
  // rises to 65.
  const std::pair<int, int> tempos[] = {
      {150, 150}, {49, 50}, {201, 200}, {62, 60}, {63, 65}};
  for (const auto &[asked, percent] : tempos) {
    a().SetTempoPercent(asked);
    EXPECT_EQ(a().TempoPercent(), percent) << asked;
  }
  // Volumes are held to 0..100 but have no coarse step like the tempo's tens: 35 stays 35.
  a().SetChannelVolume(4, -3);
  EXPECT_EQ(a().ChannelVolume(4), 0);
  a().SetChannelVolume(4, 101);
  EXPECT_EQ(a().ChannelVolume(4), 100);
  a().SetChannelVolume(4, 35);
  EXPECT_EQ(a().ChannelVolume(4), 35);
}

TEST_P(SongAdjustmentsContract, ChannelsOutsideTheSixteenAreIgnored) {
  // -1 and 16 lie just outside 0..15. Setting them does nothing, and reading them gives the
  // defaults, unmuted and 100.
  for (const int channel : {-1, 16, 200}) {
    a().SetChannelMuted(channel, true);
    a().SetChannelVolume(channel, 10);
    EXPECT_FALSE(a().ChannelMuted(channel));
    EXPECT_EQ(a().ChannelVolume(channel), 100);
  }
}

TEST_P(SongAdjustmentsContract, OpeningASongAgainResetsThem) {
  // Each value is first moved off its default; otherwise the checks after the second opening would
  // pass without any reset.
  a().SetKey(-4);
  a().SetTempoPercent(70);
  a().SetChannelMuted(2, true);
  a().SetChannelVolume(2, 40);
  side->OpenSong();
  EXPECT_EQ(a().Key(), 0);
  EXPECT_EQ(a().TempoPercent(), 100);
  EXPECT_FALSE(a().ChannelMuted(2));
  EXPECT_EQ(a().ChannelVolume(2), 100);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, SongAdjustmentsContract,
                         ::testing::Values(
                             []() -> std::unique_ptr<Side> {
                               return std::make_unique<DeviceSide>();
                             },
                             []() -> std::unique_ptr<Side> {
                               return std::make_unique<FakeSide>();
                             }),
                         [](const auto &param) {
                           // The index follows the order of the factories above, so swapping them
                           // means swapping these names too.
                           return param.index == 0 ? std::string("Device")
                                                   : std::string("Fake");
                         });

} // namespace
} // namespace cantalo
