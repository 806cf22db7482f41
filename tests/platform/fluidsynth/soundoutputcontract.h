#pragma once

// The contract every sound output of the device keeps, run on each output
// (tests/platform/fluidsynth/soundoutputcontract_test.cpp for those that
// need no sound server, realsound.cpp for the PulseAudio stream on a server
// of the test's own). An output is driven by a counting source instead of a
// device; the manual clock's time passes by Advance, the others' in real
// time, waited for with generous patience (nothing here is timed).
#include "platform/fluidsynth/manualclockoutput.h"
#include "platform/fluidsynth/soundoutput.h"
#include "platform/fluidsynth/tailwatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

namespace cantalo::testing {

// A source that counts what it renders and when. It sounds while it plays
// and renders silence once it does not, as a song that has ended.
class CountingSource final : public SoundSource {
public:
  void Render(int frames, float *left, float *right) override {
    const float level = playing ? 0.25f : 0.0f;
    for (int i = 0; i < frames; ++i) {
      left[i] = level;
      right[i] = -level;
    }
    std::lock_guard lock(mutex_);
    frames_ += frames;
    if (stopped_) {
      rendersAfterStop_ += 1;
    }
    grown_.notify_all();
  }
  bool Playing() const override { return playing.load(); }
  void OutputLost() override { lost += 1; }

  long Frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
  }
  // Whether at least `frames` were rendered within `patience`.
  bool WaitForFrames(long frames, std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    return grown_.wait_for(lock, patience, [&] { return frames_ >= frames; });
  }
  // From here on, a render is one too many.
  void MarkStopped() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  int RendersAfterStop() const {
    std::lock_guard lock(mutex_);
    return rendersAfterStop_;
  }

  std::atomic<bool> playing{true};
  std::atomic<int> lost{0};

private:
  mutable std::mutex mutex_;
  std::condition_variable grown_;
  long frames_ = 0;
  bool stopped_ = false;
  int rendersAfterStop_ = 0;
};

struct OutputSubject {
  const char *name;
  std::function<std::unique_ptr<SoundOutput>()> make;
  // What the output needs around it for a test (a sound server); null when
  // it needs nothing. A null holder from it skips the test.
  std::function<std::shared_ptr<void>()> environment;
  // Whether it renders nothing while corked or once the song has ended
  // (FluidSynth's own drivers pull on; the device silences them instead).
  bool rests = true;
};

// A subject by its name in test listings.
inline void PrintTo(const OutputSubject &subject, std::ostream *out) {
  *out << subject.name;
}

// Starts the output `which` on the source `on`, or skips the test when this
// machine offers the output nothing to play into.
#define CANTALO_START_OR_SKIP(which, on)                                       \
  if (!(which).Start(on))                                                      \
  GTEST_SKIP() << (which).Name() << " cannot start on this machine"

class SoundOutputContract : public ::testing::TestWithParam<OutputSubject> {
protected:
  static constexpr auto kPatience = std::chrono::seconds(20);

  void SetUp() override {
    if (GetParam().environment) {
      environment_ = GetParam().environment();
      if (!environment_) {
        GTEST_SKIP() << GetParam().name << " has nothing to play into here";
      }
    }
    output = GetParam().make();
  }
  void TearDown() override {
    if (output) {
      output->Stop();
    }
    output.reset();
    environment_.reset();
  }

  // Lets `frames` more frames be pulled from `from`: the manual clock
  // advances; a real-time output is waited for.
  bool Pull(SoundOutput &which, CountingSource &from, long frames) {
    const long target = from.Frames() + frames;
    if (auto *clock = dynamic_cast<ManualClockOutput *>(&which)) {
      clock->Advance(static_cast<int>(
          std::ceil(1000.0 * static_cast<double>(frames) / which.SampleRate())));
    }
    return from.WaitForFrames(target, kPatience);
  }
  long Frames(double milliseconds) const {
    return static_cast<long>(milliseconds * output->SampleRate() / 1000);
  }
  // Lets `milliseconds` pass without asking the output for anything: the
  // manual clock advances; a real-time output is given the time another of
  // its kind takes to play that long (a measure of sound, not a sleep).
  void PassTime(double milliseconds) {
    if (auto *clock = dynamic_cast<ManualClockOutput *>(output.get())) {
      clock->Advance(static_cast<int>(milliseconds));
      return;
    }
    CountingSource other;
    auto second = GetParam().make();
    if (second->Start(other)) {
      second->Cork(false);
      EXPECT_TRUE(other.WaitForFrames(Frames(milliseconds), kPatience));
      second->Stop();
    }
  }

  CountingSource source;
  std::unique_ptr<SoundOutput> output;

private:
  std::shared_ptr<void> environment_;
};

TEST_P(SoundOutputContract, NamesItselfAndItsRate) {
  EXPECT_FALSE(std::string(output->Name()).empty());
  EXPECT_GE(output->SampleRate(), 8000);
  EXPECT_LE(output->SampleRate(), 192000);
}

TEST_P(SoundOutputContract, PullsSoundOnceStartedAndUncorked) {
  CANTALO_START_OR_SKIP(*output, source);
  output->Cork(false);
  EXPECT_TRUE(Pull(*output, source, Frames(200)));
  const double latency = output->LatencyMs();
  EXPECT_TRUE(std::isfinite(latency));
  EXPECT_GE(latency, 0);
  EXPECT_LT(latency, 1000);
  EXPECT_EQ(source.lost, 0);
}

TEST_P(SoundOutputContract, PullsNothingAfterItsStopReturns) {
  CANTALO_START_OR_SKIP(*output, source);
  output->Cork(false);
  ASSERT_TRUE(Pull(*output, source, Frames(50)));
  output->Stop();
  source.MarkStopped();
  EXPECT_EQ(output->LatencyMs(), 0);
  // Time passes: another output of the same kind plays 100 ms meanwhile.
  CountingSource other;
  auto second = GetParam().make();
  CANTALO_START_OR_SKIP(*second, other);
  second->Cork(false);
  EXPECT_TRUE(Pull(*second, other, Frames(100)));
  second->Stop();
  EXPECT_EQ(source.RendersAfterStop(), 0);
}

TEST_P(SoundOutputContract, StopsTwiceStartsAgainAndStopsUnstarted) {
  output->Stop(); // never started
  CANTALO_START_OR_SKIP(*output, source);
  output->Cork(false);
  ASSERT_TRUE(Pull(*output, source, Frames(20)));
  output->Stop();
  output->Stop();
  CountingSource again;
  CANTALO_START_OR_SKIP(*output, again);
  output->Cork(false);
  EXPECT_TRUE(Pull(*output, again, Frames(20)));
  output->Stop(); // before `again` goes
}

TEST_P(SoundOutputContract, PlaysOnAfterACork) {
  CANTALO_START_OR_SKIP(*output, source);
  output->Cork(false);
  ASSERT_TRUE(Pull(*output, source, Frames(20)));
  output->Cork(true);
  output->Cork(false);
  EXPECT_TRUE(Pull(*output, source, Frames(50)));
  // Corked while the song halts, and uncorked when it plays again.
  source.playing = false;
  output->Cork(true);
  source.playing = true;
  output->Cork(false);
  EXPECT_TRUE(Pull(*output, source, Frames(50)));
}

TEST_P(SoundOutputContract, RendersNothingWhileCorked) {
  if (!GetParam().rests) {
    GTEST_SKIP() << GetParam().name << " renders on while corked";
  }
  CANTALO_START_OR_SKIP(*output, source);
  PassTime(100);
  EXPECT_EQ(source.Frames(), 0) << "outputs start corked";
  output->Cork(false);
  ASSERT_TRUE(Pull(*output, source, Frames(50)));
  output->Cork(true);
  // A block under way when the cork came may still be finished.
  PassTime(50);
  const long corked = source.Frames();
  PassTime(300);
  EXPECT_EQ(source.Frames(), corked);
  output->Cork(false);
  EXPECT_TRUE(Pull(*output, source, Frames(50)));
  EXPECT_EQ(source.lost, 0);
}

// Once the song has ended by itself, the output renders on while the sound
// rings (here: silence at once) and then rests until the next play.
TEST_P(SoundOutputContract, RestsOnceTheSongHasEndedAndFaded) {
  if (!GetParam().rests) {
    GTEST_SKIP() << GetParam().name << " renders on after the end";
  }
  CANTALO_START_OR_SKIP(*output, source);
  output->Cork(false);
  ASSERT_TRUE(Pull(*output, source, Frames(50)));
  source.playing = false;
  PassTime(TailWatch::kQuietMs + 300);
  const long rested = source.Frames();
  PassTime(300);
  EXPECT_EQ(source.Frames(), rested);
  source.playing = true;
  output->Cork(false);
  EXPECT_TRUE(Pull(*output, source, Frames(50)));
  EXPECT_EQ(source.lost, 0);
}

TEST_P(SoundOutputContract, TakesTheEventsSent) {
  CANTALO_START_OR_SKIP(*output, source);
  output->Sent(ChannelEvent{0x90, 0, 60, 100});
  output->Sent(ChannelEvent{0x80, 0, 60, 0});
  output->Cork(false);
  EXPECT_TRUE(Pull(*output, source, Frames(10)));
}

} // namespace cantalo::testing
