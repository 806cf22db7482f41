// The sequencer's contract, run on the device (by its manual clock) and on the
// fake that the player's tests use, so the fake behaves as the device does.
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "support/tempdir.h"
#include "testkit/fakesequencer.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"
#include "testkit/requestrecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::MidiFile;
using testing::Track;

// The contract's song: 120 beats a minute for 8 quarters, so 32 song-pointer
// units of 125 ms each, 4 s in all.
constexpr std::int32_t kSongLength = 32;
constexpr int kMillisecondsPerPosition = 125;

// A sequencer with its clock.
class SequencerUnderTest {
public:
  virtual ~SequencerUnderTest() = default;
  virtual Sequencer &Device() = 0;
  // Lets time pass: the song plays on and the status ticks come.
  virtual void Advance(int milliseconds) = 0;

  // Opens the contract's song in the player's calling order.
  void OpenSong() {
    Sequencer &device = Device();
    device.SetDeviceType(SequencerDeviceType::Sequencer);
    device.SetTimeFormat(SequencerTimeFormat::SongPointer);
    device.SetFileName(SongPath());
    device.SetUpdateInterval(0);
    EXPECT_TRUE(device.Command(SequencerCommand::Open).Ok());
  }

protected:
  virtual std::string SongPath() = 0;
};

class FakeUnderTest final : public SequencerUnderTest {
public:
  FakeUnderTest() {
    fake_.length = kSongLength;
    fake_.millisecondsPerPosition = kMillisecondsPerPosition;
  }
  Sequencer &Device() override { return fake_; }
  void Advance(int milliseconds) override { fake_.Advance(milliseconds); }

private:
  std::string SongPath() override { return "/songs/contract.kar"; }
  testing::FakeSequencer fake_;
};

class DeviceUnderTest final : public SequencerUnderTest {
public:
  DeviceUnderTest() : device_(messages_, notice_, Options(), clock_) {}
  Sequencer &Device() override { return device_; }
  void Advance(int milliseconds) override { clock_.Advance(milliseconds); }

private:
  static FluidSynthOptions Options() {
    FluidSynthOptions options;
    return options;
  }
  std::string SongPath() override {
    return dir_.Write("contract.mid",
                      MidiFile(96, {Track().Tempo(0, 500000).End(768),
                                    Track()
                                        .Program(0, 0, 19)
                                        .NoteOn(0, 0, 60, 100)
                                        .NoteOff(768, 0, 60)
                                        .End(0)}));
  }
  testing::TempDir dir_;
  testing::RecordingMessageBox messages_;
  SoundFontNotice notice_;
  ManualClockOutput clock_;
  FluidSynthSequencer device_;
};

struct Subject {
  const char *name;
  std::unique_ptr<SequencerUnderTest> (*make)();
};

class SequencerContract : public ::testing::TestWithParam<Subject> {
protected:
  SequencerContract()
      : subject(GetParam().make()), device(subject->Device()),
        recorder(device, true) {
    device.SetListener(&recorder);
  }
  ~SequencerContract() override { device.SetListener(nullptr); }

  void Advance(int milliseconds) { subject->Advance(milliseconds); }

  std::unique_ptr<SequencerUnderTest> subject;
  Sequencer &device;
  testing::RequestRecorder recorder;
};

TEST_P(SequencerContract, EachPressActsOnlyInTheModesThatEnableIt) {
  // Before a song is open no button answers.
  device.PressPlay();
  device.PressPause();
  device.PressRewind();
  EXPECT_EQ(device.Mode(), SequencerMode::NotReady);
  EXPECT_TRUE(recorder.requests.empty());

  subject->OpenSong();
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped);
  device.PressPause(); // not playing
  EXPECT_TRUE(recorder.requests.empty());
  device.PressPlay();
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  device.PressPlay(); // already playing
  Advance(510);
  device.PressPause();
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped);
  device.PressPause(); // no longer playing
  device.PressRewind();
  device.PressRewind(); // once open, rewind always answers
  device.PressPlay();
  Advance(260);
  device.PressRewind(); // while playing: it halts
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped);
  EXPECT_EQ(device.Position(), 0);
  EXPECT_EQ(recorder.requests,
            (std::vector<std::string>{"play 525 @0", "pause 526 @4",
                                      "rewind 525 @4", "rewind 525 @0",
                                      "play 525 @0", "rewind 526 @2"}));
}

TEST_P(SequencerContract, EachRequestComesBeforeTheDeviceActsOnIt) {
  subject->OpenSong();
  device.SetFrom(8);
  device.PressPlay();
  Advance(10);
  device.PressPause();
  device.PressRewind();
  // The play request sees the device stopped and not yet at From; the pause
  // request sees it playing; the rewind request sees it where it stopped.
  EXPECT_EQ(recorder.requests,
            (std::vector<std::string>{"play 525 @0", "pause 526 @8",
                                      "rewind 525 @8"}));
  EXPECT_EQ(device.Position(), 0);
}

TEST_P(SequencerContract, FromIsUsedByTheNextPlayOnly) {
  subject->OpenSong();
  device.SetFrom(8);
  device.PressPlay();
  Advance(10);
  EXPECT_EQ(device.Position(), 8);
  Advance(500);
  EXPECT_EQ(device.Position(), 12);
  device.PressPause();
  EXPECT_EQ(device.Position(), 12);
  // The next play goes on where the device stopped, not at From again.
  device.PressPlay();
  Advance(10);
  EXPECT_EQ(device.Position(), 12);
  static_cast<void>(device.Command(SequencerCommand::Stop));
  device.SetFrom(20);
  device.PressPlay();
  Advance(10);
  EXPECT_EQ(device.Position(), 20);
}

TEST_P(SequencerContract, ModeIs526OnlyWhilePlayingAndStopHalts) {
  subject->OpenSong();
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  device.PressPlay();
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  Advance(260);
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  EXPECT_TRUE(device.Command(SequencerCommand::Stop).Ok());
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  EXPECT_EQ(device.Position(), 2);
  Advance(500);
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  EXPECT_EQ(device.Position(), 2);
  // A stop while stopped changes nothing, and says so.
  EXPECT_EQ(device.Command(SequencerCommand::Stop).Code(), kNothingToStop);
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  EXPECT_EQ(device.Position(), 2);
  // A play after a stop goes on from there.
  device.PressPlay();
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  Advance(10);
  EXPECT_EQ(device.Position(), 2);
  EXPECT_EQ(recorder.requests.size(), 2u);
}

TEST_P(SequencerContract, StatusTicksComeOnlyWhileUpdateIntervalIsNotZero) {
  subject->OpenSong();
  device.PressPlay();
  Advance(50);
  EXPECT_EQ(recorder.ticks, 0);
  device.SetUpdateInterval(1);
  EXPECT_EQ(device.UpdateInterval(), 1);
  Advance(10);
  EXPECT_EQ(recorder.ticks, 10);
  device.SetUpdateInterval(0);
  EXPECT_EQ(device.UpdateInterval(), 0);
  Advance(50);
  EXPECT_EQ(recorder.ticks, 10);
}

TEST_P(SequencerContract, PositionCountsSixteenthsFromTheStart) {
  subject->OpenSong();
  EXPECT_EQ(device.Length(), kSongLength);
  EXPECT_EQ(device.Position(), 0);
  device.PressPlay();
  struct Case {
    int ms;
    std::int32_t position;
  };
  // Times inside a sixteenth (125 ms each), away from its edges.
  const Case cases[] = {{60, 0},    {1060, 8},  {1990, 15},
                        {2030, 16}, {3030, 24}, {3990, 31}};
  int now = 0;
  for (const Case &c : cases) {
    Advance(c.ms - now);
    now = c.ms;
    EXPECT_EQ(device.Position(), c.position) << c.ms << " ms";
  }
}

TEST_P(SequencerContract, AtTheEndOfTheSongOnlyAPlayFromStartsAgain) {
  subject->OpenSong();
  device.PressPlay();
  Advance(4200);
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  EXPECT_EQ(device.Position(), device.Length());
  // A play without From starts nothing; the request still comes.
  device.PressPlay();
  Advance(100);
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  EXPECT_EQ(device.Position(), device.Length());
  // A play from a position does start.
  device.SetFrom(8);
  device.PressPlay();
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  Advance(10);
  EXPECT_EQ(device.Position(), 8);
  // So does one after a rewind.
  Advance(4000);
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  device.PressRewind();
  device.PressPlay();
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  Advance(10);
  EXPECT_EQ(device.Position(), 0);
  EXPECT_EQ(
      recorder.requests,
      (std::vector<std::string>{"play 525 @0", "play 525 @32", "play 525 @32",
                                "rewind 525 @32", "play 525 @0"}));
}

std::unique_ptr<SequencerUnderTest> MakeFake() {
  return std::make_unique<FakeUnderTest>();
}
std::unique_ptr<SequencerUnderTest> MakeDevice() {
  return std::make_unique<DeviceUnderTest>();
}

INSTANTIATE_TEST_SUITE_P(BothSequencers, SequencerContract,
                         ::testing::Values(Subject{"FakeSequencer", &MakeFake},
                                           Subject{"FluidSynthSequencer",
                                                   &MakeDevice}),
                         [](const ::testing::TestParamInfo<Subject> &param) {
                           return std::string(param.param.name);
                         });

} // namespace
} // namespace cantalo
