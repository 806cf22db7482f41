#include "player/pacedticks.h"
#include "playerrig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cantalo::testing {
namespace {

// Timers that run out only when the test says.
struct FakeTimers final : PacerTimers {
  void SetTick(std::function<void()> value) override { tick = std::move(value); }
  void StartFrames() override { frames = true; }
  void StopFrames() override { frames = false; }
  void StartDue(int milliseconds) override { due = milliseconds; }
  void StopDue() override { due.reset(); }

  // The single shot runs out.
  void FireDue() {
    ASSERT_TRUE(due.has_value());
    due.reset();
    tick();
  }
  // A display frame passes.
  void FireFrame() {
    ASSERT_TRUE(frames);
    tick();
  }

  std::function<void()> tick;
  bool frames = false;
  std::optional<int> due;
};

// The fake device as one that plays in real time: it tells how long until a
// position is read, from its pace of `msPerPosition` a unit. Not owning.
class RealTimeDevice final : public Sequencer {
public:
  RealTimeDevice(FakeSequencer &device, bool realTime)
      : device_(device), realTime_(realTime) {}
  void SetDeviceType(SequencerDeviceType type) override {
    device_.SetDeviceType(type);
  }
  void SetTimeFormat(SequencerTimeFormat format) override {
    device_.SetTimeFormat(format);
  }
  void SetFileName(const std::string &path) override {
    device_.SetFileName(path);
  }
  Outcome Command(SequencerCommand command) override {
    return device_.Command(command);
  }
  void SetUpdateInterval(int ms) override { device_.SetUpdateInterval(ms); }
  int UpdateInterval() const override { return device_.UpdateInterval(); }
  SequencerMode Mode() const override { return device_.Mode(); }
  std::int32_t Position() const override { return device_.Position(); }
  std::int32_t Length() const override { return device_.Length(); }
  void SetFrom(std::int32_t position) override { device_.SetFrom(position); }
  void SetListener(SequencerListener *listener) override {
    device_.SetListener(listener);
  }
  bool PlaysInRealTime() const override { return realTime_; }
  std::optional<double> MillisecondsUntil(std::int32_t position) const override {
    if (!realTime_ || device_.Mode() != SequencerMode::Playing) {
      return std::nullopt;
    }
    return double(position - device_.Position()) *
               device_.millisecondsPerPosition -
           aheadMs;
  }
  // How far the time told runs ahead of the position read.
  double aheadMs = 0;

  void PressPlay() override { device_.PressPlay(); }
  void PressPause() override { device_.PressPause(); }
  void PressRewind() override { device_.PressRewind(); }

private:
  FakeSequencer &device_;
  bool realTime_;
};

// The player core on the rig, its ticks paced through fake timers.
struct PacedRig {
  explicit PacedRig(bool showBall = false, bool realTime = true) {
    rig.options.showBall = showBall;
    rig.Load(Twinkle());
    rig.device.millisecondsPerPosition = 50;
    rig.device.length = 40;
    rig.core.reset();
    auto owned = std::make_unique<FakeTimers>();
    timers = owned.get();
    auto device = std::make_unique<RealTimeDevice>(rig.device, realTime);
    told = device.get();
    paced = std::make_unique<PacedTicksDevice>(std::move(device),
                                               std::move(owned));
    rig.core = std::make_unique<PlayerCore>(rig.state, rig.surface, rig.label,
                                            *paced, rig.clock, rig.bar);
    rig.Clear();
  }
  // The core goes before the device it listens to.
  ~PacedRig() { rig.core.reset(); }
  PacedRig(const PacedRig &) = delete;
  PacedRig &operator=(const PacedRig &) = delete;

  // `ms` pass on the device and the clock.
  void Pass(int ms) {
    rig.clock.Set(rig.clock.timeGetTime() + ms);
    rig.device.Advance(ms);
  }

  Rig rig;
  FakeTimers *timers = nullptr;
  RealTimeDevice *told = nullptr;
  std::unique_ptr<PacedTicksDevice> paced;
};

TEST(PacedTicks, NoTimerRunsBeforePlayOrAfterPause) {
  PacedRig paced;
  EXPECT_FALSE(paced.timers->frames);
  EXPECT_FALSE(paced.timers->due);
  paced.paced->PressPlay();
  EXPECT_EQ(paced.timers->due, 0);
  paced.timers->FireDue();
  paced.paced->PressPause();
  EXPECT_FALSE(paced.timers->frames);
  EXPECT_FALSE(paced.timers->due);
  // The device's own ticks stay off all along.
  EXPECT_EQ(paced.rig.device.updateInterval, 0);
}

TEST(PacedTicks, EachSyllableIsTickedAtItsDueTimeAndNothingBetween) {
  PacedRig paced;
  paced.paced->PressPlay();
  // The first tick at once: syllable 1 turns the page.
  paced.timers->FireDue();
  EXPECT_EQ(paced.rig.state.syllableIndex, 2);
  EXPECT_FALSE(paced.timers->frames);
  // The next is a beat on: 4 units of 50 ms.
  for (int s = 2; s <= 7; ++s) {
    ASSERT_EQ(paced.timers->due, 200) << "syllable " << s;
    paced.Pass(200);
    paced.rig.Clear();
    paced.timers->FireDue();
    EXPECT_EQ(paced.rig.state.syllableIndex, s + 1);
    EXPECT_THAT(paced.rig.Ops(), ::testing::Contains(::testing::HasSubstr(
                                     "high")));
  }
  // The trailing sentinel, a beat after the last: the ticks end, and with
  // them every timer.
  ASSERT_EQ(paced.timers->due, 200);
  paced.Pass(200);
  paced.timers->FireDue();
  EXPECT_EQ(paced.paced->UpdateInterval(), 0);
  EXPECT_FALSE(paced.timers->due);
  EXPECT_FALSE(paced.timers->frames);
}

TEST(PacedTicks, TheBallMovesEachFrame) {
  PacedRig paced(/*showBall=*/true);
  paced.paced->PressPlay();
  paced.timers->FireDue();
  EXPECT_TRUE(paced.timers->frames);
  paced.Pass(50);
  paced.rig.Clear();
  paced.timers->FireFrame();
  EXPECT_THAT(paced.rig.Ops(),
              ::testing::Contains(::testing::HasSubstr("ball")));
  // The single shot is set again from the position read at the frame.
  EXPECT_EQ(paced.timers->due, 150);
}

TEST(PacedTicks, ALongWaitIsCutShortAndWaitsAgain) {
  PacedRig paced;
  paced.rig.device.millisecondsPerPosition = 1000;
  paced.paced->PressPlay();
  paced.timers->FireDue();
  ASSERT_EQ(paced.timers->due, PacedTicksDevice::kLongestWaitMs);
  paced.Pass(PacedTicksDevice::kLongestWaitMs);
  paced.timers->FireDue();
  EXPECT_EQ(paced.rig.state.syllableIndex, 2);
  EXPECT_EQ(paced.timers->due, PacedTicksDevice::kLongestWaitMs);
}

TEST(PacedTicks, ATickThatFindsItsSyllableNotYetReadWaitsAMillisecond) {
  PacedRig paced;
  paced.paced->PressPlay();
  paced.timers->FireDue();
  // Due by the time told, but the position read still lags: the first try
  // at once, then a millisecond apart until the position is read.
  paced.told->aheadMs = 1000;
  paced.paced->SetUpdateInterval(0);
  paced.paced->SetUpdateInterval(1);
  EXPECT_EQ(paced.timers->due, 0);
  paced.timers->FireDue();
  EXPECT_EQ(paced.rig.state.syllableIndex, 2);
  EXPECT_EQ(paced.timers->due, 1);
  paced.timers->FireDue();
  EXPECT_EQ(paced.timers->due, 1);
  paced.rig.device.position = 4;
  paced.timers->FireDue();
  EXPECT_EQ(paced.rig.state.syllableIndex, 3);
}

TEST(PacedTicks, ADeviceNotInRealTimeTicksByItself) {
  PacedRig paced(/*showBall=*/false, /*realTime=*/false);
  paced.paced->PressPlay();
  EXPECT_EQ(paced.rig.device.updateInterval, 1);
  EXPECT_FALSE(paced.timers->due);
  paced.rig.device.Tick();
  EXPECT_EQ(paced.rig.state.syllableIndex, 2);
}

TEST(PacedTicks, TheCoreAsksForItsNextSyllableOrTempoEntry) {
  Rig rig;
  rig.options.showBall = false;
  SongSpec plan = Twinkle();
  plan.tempos = {{500000, 0}, {400000, 240}};
  rig.Load(plan);
  rig.device.PressPlay();
  EXPECT_FALSE(rig.core->NextTickNeed().position);
  rig.Tick(1000, 0);
  // Syllable 2 at unit 4, the tempo entry at unit 2 before it.
  EXPECT_EQ(rig.core->NextTickNeed().position, 2);
  EXPECT_FALSE(rig.core->NextTickNeed().moves);
  rig.Tick(1125, 2);
  EXPECT_EQ(rig.core->NextTickNeed().position, 4);
}

} // namespace
} // namespace cantalo::testing
