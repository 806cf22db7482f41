// Real sound, end to end (built as its own test program, run alone): the device
// plays the demo song through its normal System output into a sound server of
// the test's own (a PulseAudio null sink), and the server's monitor is
// recorded. The recording's frame count is the clock of every figure here; the
// test waits on conditions with generous timeouts and never takes a sleep for a
// measure.
#include "platform/fluidsynth/fluidsynthsequencer.h"

#include "platform/fluidsynth/fluidsynthdriveroutput.h"
#include "platform/fluidsynth/pulseoutput.h"
#include "soundoutputcontract.h"
#include "support/soundserver.h"
#include "support/tempdir.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <QTemporaryDir>
#include <QTest>

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cantalo {
namespace {

using namespace std::chrono_literals;
using testing::MonitorRecording;
using testing::SoundServer;
using testing::SoundServerKind;
using Clock = std::chrono::steady_clock;

constexpr const char *kSmallSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// Nothing here is timed: these only keep a broken run from hanging.
constexpr auto kPatience = 20s;
constexpr int kPatienceMs = 20000;

// A frame whose largest sample exceeds this (of 32767) is sound; one at or
// below kSilentLevel is silence. Between the two a frame is neither: a
// fading tail counts as sound until it is truly quiet.
constexpr int kSoundLevel = 64;
constexpr int kSilentLevel = 16;

// The bounds this test holds the device to, in milliseconds.
// A stop, a pause or the device's end must silence the server this soon.
constexpr double kSilenceBoundMs = 50;
// A play's first note is heard this soon after the press: the stream's
// buffer (the server plays what is written at once), with room for a busy
// machine's delay in noting the press.
constexpr double kFirstSoundBoundMs = PulseOutput::kBufferMs + 25;
// The position read while playing is the one being heard: the device takes
// off the latency the server reports for its stream (without that it ran
// about 18 ms ahead). On average and in the median it stays within 15 ms of
// what is heard; single readings scatter by the matching's error and the
// test's own delay in noting a reading, and on a busy machine by the
// server's dropouts, so nine readings in ten are held to 60 ms and the odd
// one is not.
constexpr double kPositionMeanBoundMs = 15;
constexpr double kPositionMostReadingsBoundMs = 60;
constexpr double kPositionMostReadingsShare = 0.9;
// A position change is a reading only when the poll before it was this
// recent; the polling itself waits 0.2 ms between reads.
constexpr auto kLongestPollGap = std::chrono::milliseconds(3);
// How much worse than the best match any match further off must be for a
// reading to count.
constexpr double kDistinctMatch = 1.5;
// A match whose envelope is off by more than this share of its loudness is
// no reading: on a busy machine such matches land a note away.
constexpr double kWorstMatch = 0.2;
// Readings enough for the share above to be a share: a play gives about 35.
constexpr std::size_t kPositionReadings = 60;

std::string DemoSong() {
  return std::string(CANTALO_SOURCE_DIR) + "/demo/twinkle.kar";
}

// The first frame at or after `from` that is sound; nullopt when none is.
std::optional<std::size_t> FirstSound(const std::vector<int> &peaks,
                                      std::size_t from) {
  for (std::size_t i = from; i < peaks.size(); ++i) {
    if (peaks[i] > kSoundLevel) {
      return i;
    }
  }
  return std::nullopt;
}

// The frame from which every frame up to the end of `peaks` is silence.
std::size_t SilenceFrom(const std::vector<int> &peaks) {
  std::size_t i = peaks.size();
  while (i > 0 && peaks[i - 1] <= kSilentLevel) {
    --i;
  }
  return i;
}

// Frames in [from, to) that lie in gaps: runs of at least 2 ms of true
// zeros, which the music never has (its reverb alone keeps the signal off
// zero) and which the server plays when the output's buffer ran dry because
// the machine was busy.
std::size_t GapFrames(const std::vector<int> &peaks, std::size_t from,
                      std::size_t to) {
  const auto shortest = static_cast<std::size_t>(MonitorRecording::FramesIn(2));
  to = std::min(to, peaks.size());
  std::size_t gaps = 0;
  std::size_t run = 0;
  for (std::size_t i = from; i < to; ++i) {
    run = peaks[i] == 0 ? run + 1 : 0;
    if (run == shortest) {
      gaps += shortest;
    } else if (run > shortest) {
      ++gaps;
    }
  }
  return gaps;
}

// The share of 20 ms windows in [from, to) that hold sound.
double ShareOfWindowsWithSound(const std::vector<int> &peaks, std::size_t from,
                               std::size_t to) {
  const auto window = static_cast<std::size_t>(MonitorRecording::FramesIn(20));
  int windows = 0;
  int sounding = 0;
  for (std::size_t start = from; start + window <= to; start += window) {
    ++windows;
    if (std::any_of(peaks.begin() + static_cast<std::ptrdiff_t>(start),
                    peaks.begin() + static_cast<std::ptrdiff_t>(start + window),
                    [](int peak) { return peak > kSoundLevel; })) {
      ++sounding;
    }
  }
  return windows == 0 ? 0.0 : double(sounding) / windows;
}

std::size_t Frame(double frame) {
  return static_cast<std::size_t>(std::max(0.0, frame));
}

// Each test runs on PulseAudio and on PipeWire (through pipewire-pulse, as
// a Debian desktop runs it), each server the test's own.
class RealSound : public ::testing::TestWithParam<SoundServerKind> {
protected:
  RealSound() : server_(GetParam()) {}

  void SetUp() override {
    const std::string missing = SoundServer::MissingPackage(GetParam());
    if (!missing.empty()) {
      GTEST_SKIP() << "no sound server to play into: " << missing;
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(kSmallSoundFont))
        << kSmallSoundFont << " is missing: bash scripts/setup installs it";
    ASSERT_TRUE(server_.Start()) << server_.Error();
    client_.emplace(server_);
    ASSERT_TRUE(recording_.Start(server_)) << recording_.Error();
    ASSERT_TRUE(recording_.WaitForFrames(1, kPatience))
        << "parec recorded nothing; the server's log:\n"
        << server_.Log();

    FluidSynthOptions options;
    options.output = AudioOutput::System;
    options.soundFontPath = kSmallSoundFont;
    device_ =
        std::make_unique<FluidSynthSequencer>(messages_, notice_, options);
    ASSERT_EQ(device_->OutputName(), "pulseaudio")
        << "the device did not reach the test's server; its log:\n"
        << server_.Log();
    ASSERT_EQ(device_->SoundFont(), kSmallSoundFont);
    device_->SetFileName(DemoSong());
    static_cast<void>(device_->Command(SequencerCommand::Open));
    ASSERT_EQ(device_->Mode(), SequencerMode::Stopped) << "cannot open " << DemoSong();
  }

  void TearDown() override {
    device_.reset();
    recording_.Stop();
    client_.reset();
    server_.Stop();
  }

  // Waits until the recording reaches `milliseconds` after the moment
  // `since`.
  void WaitUntilHeard(Clock::time_point since, double milliseconds) {
    const double frame =
        recording_.FrameAt(since) + MonitorRecording::FramesIn(milliseconds);
    ASSERT_TRUE(recording_.WaitForFrames(Frame(frame), kPatience))
        << "the recording stopped growing at " << recording_.Frames()
        << " frames";
  }

  // Plays until `milliseconds` of the song were heard after its first sound;
  // the moment of the press.
  Clock::time_point PlayFor(double milliseconds) {
    const auto pressed = Clock::now();
    device_->PressPlay();
    EXPECT_EQ(device_->Mode(), SequencerMode::Playing);
    const double from = recording_.FrameAt(pressed);
    std::optional<std::size_t> onset;
    EXPECT_TRUE(recording_.WaitForFrames(Frame(from), kPatience));
    const auto deadline = Clock::now() + kPatience;
    while (!onset && Clock::now() < deadline) {
      recording_.WaitForFrames(recording_.Frames() + 1, kPatience);
      onset = FirstSound(recording_.Peaks(0, recording_.Frames()), Frame(from));
    }
    EXPECT_TRUE(onset) << "no sound after the play";
    if (onset) {
      EXPECT_TRUE(recording_.WaitForFrames(
          *onset + Frame(MonitorRecording::FramesIn(milliseconds)), kPatience));
    }
    return pressed;
  }

  // How long after the moment `when` the server fell silent, in
  // milliseconds, looking at the half second after it; checks that there
  // was sound just before.
  double SilenceAfter(Clock::time_point when, const std::string &what) {
    WaitUntilHeard(when, 500);
    const double at = recording_.FrameAt(when);
    const auto peaks =
        recording_.Peaks(0, Frame(at + MonitorRecording::FramesIn(500)));
    const std::size_t before = Frame(at - MonitorRecording::FramesIn(100));
    EXPECT_GT(ShareOfWindowsWithSound(peaks, before, Frame(at)), 0.0)
        << "no sound just before the " << what;
    const std::size_t silence = SilenceFrom(peaks);
    return MonitorRecording::Milliseconds(double(silence) - at);
  }

  // Waits until the server lists the device's stream, its only one, as
  // `corked`; false when it did not within the patience.
  bool StreamCorked(bool corked) {
    const auto deadline = Clock::now() + kPatience;
    std::vector<bool> streams;
    while (Clock::now() < deadline) {
      if (server_.StreamsCorked(streams) && streams.size() == 1 &&
          streams[0] == corked) {
        return true;
      }
      // Asked again a moment later; nothing is measured by this wait.
      std::this_thread::sleep_for(20ms);
    }
    ADD_FAILURE() << server_.Error() << " (" << streams.size() << " streams)";
    return false;
  }

  // Opens a song of `notes` loud piano notes, one each quarter second from
  // the start, made in the test's folder.
  void OpenNotes(int notes) {
    testing::Track track;
    track.Program(0, 0, 0);
    for (int i = 0; i < notes; ++i) {
      track.NoteOn(0, 0, 60, 127).NoteOff(48, 0, 60);
    }
    const std::string path = folder_.filePath("notes.mid").toStdString();
    track.End(0);
    testing::WriteFile(path, testing::MidiFile(96, {track}));
    device_->SetFileName(path);
    ASSERT_TRUE(device_->Command(SequencerCommand::Open).Ok());
  }

  QTemporaryDir folder_;
  SoundServer server_;
  std::optional<testing::ScopedClientEnvironment> client_;
  MonitorRecording recording_;
  testing::RecordingMessageBox messages_;
  SoundFontNotice notice_;
  std::unique_ptr<FluidSynthSequencer> device_;
};

TEST_P(RealSound, TheSongSoundsThroughTheSystemOutput) {
  const auto pressed = PlayFor(3000);
  const auto peaks = recording_.Peaks(0, recording_.Frames());
  const auto onset = FirstSound(peaks, Frame(recording_.FrameAt(pressed)));
  ASSERT_TRUE(onset);
  const std::size_t end = *onset + Frame(MonitorRecording::FramesIn(3000));
  // The demo's accompaniment and beat leave no 20 ms without sound; a busy
  // machine can make the server run dry now and then (gaps), which is the
  // machine's doing, so only most of the windows must sound.
  const double share = ShareOfWindowsWithSound(peaks, *onset, end);
  const double gapMs =
      MonitorRecording::Milliseconds(double(GapFrames(peaks, *onset, end)));
  std::cout << "20 ms windows with sound: " << share * 100
            << " %; gaps (output ran dry): " << gapMs << " ms in 3 s\n";
  EXPECT_GT(share, 0.75);
  const int loudest = *std::max_element(peaks.begin(), peaks.end());
  EXPECT_GT(loudest, 1000) << "the song is barely audible";
  EXPECT_LT(loudest, 32767) << "the song clips";
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_P(RealSound, AStopOrAPauseSilencesTheServerAtOnce) {
  struct Case {
    const char *what;
    void (*act)(FluidSynthSequencer &);
  };
  const Case cases[] = {
      {"Stop command", [](FluidSynthSequencer &d) { static_cast<void>(d.Command(SequencerCommand::Stop)); }},
      {"pause button", [](FluidSynthSequencer &d) { d.PressPause(); }},
  };
  std::ostringstream figures;
  double worst = 0;
  for (int round = 0; round < 3; ++round) {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      PlayFor(800);
      const auto acted = Clock::now();
      c.act(*device_);
      const double tookMs =
          std::chrono::duration<double, std::milli>(Clock::now() - acted)
              .count();
      EXPECT_NE(device_->Mode(), SequencerMode::Playing);
      const double silence = SilenceAfter(acted, c.what);
      figures << ' ' << c.what << ' ' << silence << " ms (the call took "
              << tookMs << " ms);";
      worst = std::max(worst, silence);
      EXPECT_LE(silence, kSilenceBoundMs)
          << "sound went on after the " << c.what;
    }
  }
  RecordProperty("silence_after_stop_or_pause_ms_worst", std::to_string(worst));
  std::cout << "silence after:" << figures.str() << " worst " << worst
            << " ms\n";
}

TEST_P(RealSound, NothingSoundsAfterTheDeviceIsDestroyed) {
  PlayFor(800);
  const auto destroyed = Clock::now();
  device_.reset();
  WaitUntilHeard(destroyed, 1000);
  const double at = recording_.FrameAt(destroyed);
  const auto peaks =
      recording_.Peaks(0, Frame(at + MonitorRecording::FramesIn(1000)));
  const double silence =
      MonitorRecording::Milliseconds(double(SilenceFrom(peaks)) - at);
  std::cout << "silence after the device's end: " << silence << " ms\n";
  EXPECT_LE(silence, kSilenceBoundMs);
}

// While nothing plays the device's stream is corked at the server (and
// nothing renders): opened and not played, paused, and after the song's end
// once its last sound has faded. A play uncorks it.
TEST_P(RealSound, TheStreamIsCorkedAtTheServerWhileNothingPlays) {
  EXPECT_TRUE(StreamCorked(true)) << "opened, not played";
  PlayFor(300);
  EXPECT_TRUE(StreamCorked(false)) << "playing";
  device_->PressPause();
  EXPECT_TRUE(StreamCorked(true)) << "paused";
  OpenNotes(2);
  PlayFor(100);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return device_->Mode() != SequencerMode::Playing; }, kPatienceMs));
  EXPECT_TRUE(StreamCorked(true)) << "after the end";
  EXPECT_TRUE(messages_.messages.empty());
}

// A play sounds at once, without a click: the first note of the song is
// heard within the stream's buffer of the press, the first play and a play
// after a pause alike, and nothing of what played before the pause comes
// back with it.
TEST_P(RealSound, APlaySoundsWithinTheBufferOfThePress) {
  OpenNotes(8);
  std::ostringstream figures;
  double worst = 0;
  for (int round = 0; round < 4; ++round) {
    device_->PressRewind();
    const auto pressed = Clock::now();
    device_->PressPlay();
    WaitUntilHeard(pressed, 600);
    device_->PressPause();
    const auto paused = Clock::now();
    const double from = recording_.FrameAt(pressed);
    const auto peaks =
        recording_.Peaks(0, Frame(from + MonitorRecording::FramesIn(600)));
    const auto onset = FirstSound(peaks, Frame(from));
    ASSERT_TRUE(onset) << "no sound after the play";
    const double lag = MonitorRecording::Milliseconds(double(*onset) - from);
    figures << ' ' << lag << " ms;";
    worst = std::max(worst, lag);
    // Silence from the pause to the next play: nothing comes back later.
    WaitUntilHeard(paused, 300);
    const double at = recording_.FrameAt(paused);
    const auto after = recording_.Peaks(
        Frame(at + MonitorRecording::FramesIn(kSilenceBoundMs)),
        Frame(at + MonitorRecording::FramesIn(300)));
    EXPECT_LE(*std::max_element(after.begin(), after.end()), kSilentLevel);
  }
  std::cout << "the first sound after a play:" << figures.str() << " worst "
            << worst << " ms\n";
  RecordProperty("first_sound_after_play_ms_worst", std::to_string(worst));
  EXPECT_LE(worst, kFirstSoundBoundMs);
}

// How long the call `act` took, in milliseconds of the test's own clock.
template <typename Act> double MillisecondsOf(Act act) {
  const auto start = Clock::now();
  act();
  return std::chrono::duration<double, std::milli>(Clock::now() - start)
      .count();
}

// Closing the player while the sound server takes no sound (its sink
// suspended) stops the device and destroys it; neither waits for the
// server. The device moves to the silent output and says so once, and a
// song played then advances as before.
TEST_P(RealSound, ClosingWithTheSinkSuspendedReturnsAtOnceOnTheSilentOutput) {
  PlayFor(800);
  ASSERT_TRUE(server_.SuspendSink(true)) << server_.Error();
  const double stopMs = MillisecondsOf([&] {
    static_cast<void>(device_->Command(SequencerCommand::Stop));
    device_->SetUpdateInterval(0);
  });
  EXPECT_LT(stopMs, 1000);
  EXPECT_NE(device_->Mode(), SequencerMode::Playing);
  if (GetParam() == SoundServerKind::PipeWire) {
    // PipeWire's pulse server goes on taking a suspended sink's streams:
    // nothing is lost, and the device stays on it.
    const double endMs = MillisecondsOf([&] { device_.reset(); });
    EXPECT_LT(endMs, 1000);
    EXPECT_TRUE(server_.SuspendSink(false)) << server_.Error();
    return;
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return device_->OutputName() == "silent"; },
                              kPatienceMs))
      << "the device stayed on " << device_->OutputName();
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].text, SoundLostText());
  const std::int32_t stopped = device_->Position();
  device_->PressPlay();
  EXPECT_TRUE(QTest::qWaitFor([&] { return device_->Position() >= stopped + 4; },
                              kPatienceMs));
  const double destroyMs = MillisecondsOf([&] { device_.reset(); });
  EXPECT_LT(destroyMs, 1000);
  EXPECT_TRUE(server_.SuspendSink(false)) << server_.Error();
  std::cout << "with the sink suspended: the stop took " << stopMs
            << " ms, the device's end " << destroyMs << " ms\n";
  RecordProperty("stop_with_sink_suspended_ms", std::to_string(stopMs));
  RecordProperty("destroy_with_sink_suspended_ms", std::to_string(destroyMs));
}

// The device destroyed while it plays into a suspended sink, before it could
// notice, returns at once too.
TEST_P(RealSound, ADeviceDestroyedWhilePlayingIntoASuspendedSinkReturnsAtOnce) {
  PlayFor(800);
  ASSERT_TRUE(server_.SuspendSink(true)) << server_.Error();
  const double destroyMs = MillisecondsOf([&] { device_.reset(); });
  EXPECT_LT(destroyMs, 1000);
  EXPECT_TRUE(server_.SuspendSink(false)) << server_.Error();
  std::cout << "the device's end with the sink suspended: " << destroyMs
            << " ms\n";
}

// A sink suspended or a server gone while the song plays: the song goes on
// on the silent output by itself, and the user is told once in the run.
TEST_P(RealSound, TheSongGoesOnSilentlyWhenTheServerStopsTakingIt) {
  if (GetParam() == SoundServerKind::PipeWire) {
    GTEST_SKIP() << "PipeWire's pulse server goes on taking a suspended "
                    "sink's streams";
  }
  PlayFor(800);
  ASSERT_TRUE(server_.SuspendSink(true)) << server_.Error();
  EXPECT_TRUE(QTest::qWaitFor([&] { return device_->OutputName() == "silent"; },
                              kPatienceMs));
  const std::int32_t moved = device_->Position();
  EXPECT_TRUE(QTest::qWaitFor([&] { return device_->Position() >= moved + 4; },
                              kPatienceMs));
  EXPECT_EQ(device_->Mode(), SequencerMode::Playing);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].text, SoundLostText());
  EXPECT_TRUE(server_.SuspendSink(false)) << server_.Error();

  // A second device of the run loses a server that went away.
  device_.reset();
  FluidSynthOptions options;
  options.soundFontPath = kSmallSoundFont;
  device_ = std::make_unique<FluidSynthSequencer>(messages_, notice_, options);
  ASSERT_EQ(device_->OutputName(), "pulseaudio");
  device_->SetFileName(DemoSong());
  ASSERT_TRUE(device_->Command(SequencerCommand::Open).Ok());
  PlayFor(500);
  recording_.Stop();
  const double goneMs = MillisecondsOf([&] { server_.Stop(); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return device_->OutputName() == "silent"; },
                              kPatienceMs));
  const std::int32_t gone = device_->Position();
  EXPECT_TRUE(QTest::qWaitFor([&] { return device_->Position() >= gone + 4; },
                              kPatienceMs));
  EXPECT_EQ(messages_.messages.size(), 1u) << "told again";
  std::cout << "the server's end took " << goneMs << " ms\n";
}

// The position read while playing against what was heard at that moment.
// The song is rendered once more by the manual clock, where the millisecond
// at which each position is reached is exact. What was heard when a position
// was read is found by matching the last 150 ms of the recording against
// that rendering, millisecond by millisecond (their loudness envelopes agree
// to a few per cent), so a gap where the server ran dry on a busy machine
// spoils only the readings whose 150 ms hold it.
TEST_P(RealSound, ThePositionReadWhilePlayingFollowsWhatIsHeard) {
  constexpr int kPlayedMs = 5000;
  constexpr int kWindowMs = 150;
  std::map<std::int32_t, int> reachedMs; // position -> song ms
  std::vector<double> reference;         // loudest sample of each song ms
  {
    testing::RecordingMessageBox messages;
    SoundFontNotice notice;
    FluidSynthOptions options;
    options.soundFontPath = kSmallSoundFont;
    ManualClockOutput clock;
    FluidSynthSequencer device(messages, notice, options, clock);
    device.SetFileName(DemoSong());
    static_cast<void>(device.Command(SequencerCommand::Open));
    device.PressPlay();
    for (int ms = 1; ms <= kPlayedMs + 1000; ++ms) {
      clock.Advance(1);
      reachedMs.emplace(device.Position(), ms);
    }
    const auto &samples = clock.RenderedSamples();
    const auto framesPerMs =
        static_cast<std::size_t>(device.SampleRate() / 1000);
    for (std::size_t ms = 0; (ms + 1) * framesPerMs * 2 <= samples.size();
         ++ms) {
      float loudest = 0;
      for (std::size_t i = ms * framesPerMs * 2; i < (ms + 1) * framesPerMs * 2;
           ++i) {
        loudest = std::max(loudest, std::abs(samples[i]));
      }
      reference.push_back(double(loudest) * 32768.0);
    }
  }

  struct Reading {
    Clock::time_point when;
    std::int32_t position;
  };
  std::vector<double> aheadMs;
  int attempts = 0;
  int skipped = 0;
  while (aheadMs.size() < kPositionReadings && attempts < 4) {
    ++attempts;
    device_->PressRewind();
    std::vector<Reading> changes;
    const auto pressed = Clock::now();
    device_->PressPlay();
    std::int32_t last = device_->Position();
    const double endFrame =
        recording_.FrameAt(pressed) + MonitorRecording::FramesIn(kPlayedMs);
    const auto deadline = Clock::now() + kPatience;
    auto polled = Clock::now();
    while (double(recording_.Frames()) < endFrame && Clock::now() < deadline) {
      const std::int32_t position = device_->Position();
      const auto now = Clock::now();
      if (position != last) {
        // A change seen after the test itself was held up (a busy machine
        // parks the polling thread) may have happened anywhere in that
        // hold-up, so its moment is unknown and it is not a reading.
        if (now - polled <= kLongestPollGap) {
          changes.push_back({now, position});
        } else {
          ++skipped;
        }
        last = position;
      }
      polled = now;
      // Polling, as the status tick does; nothing is measured by it.
      std::this_thread::sleep_for(200us);
    }
    ASSERT_GE(double(recording_.Frames()), endFrame);
    static_cast<void>(device_->Command(SequencerCommand::Stop));
    WaitUntilHeard(Clock::now(), 200);

    const auto peaks = recording_.Peaks(0, recording_.Frames());
    for (const Reading &reading : changes) {
      const auto reached = reachedMs.find(reading.position);
      const double frame = recording_.FrameAt(reading.when);
      const double start = frame - MonitorRecording::FramesIn(kWindowMs);
      if (reached == reachedMs.end() || reached->second < kWindowMs + 1 ||
          start < 0 || frame > double(peaks.size()) ||
          GapFrames(peaks, Frame(start), Frame(frame)) > 0) {
        ++skipped;
        continue;
      }
      // The recording's envelope over the window, oldest millisecond first.
      std::vector<double> heard;
      for (int ms = 0; ms < kWindowMs; ++ms) {
        const std::size_t from = Frame(start + MonitorRecording::FramesIn(ms));
        const std::size_t to =
            Frame(start + MonitorRecording::FramesIn(ms + 1));
        heard.push_back(
            *std::max_element(peaks.begin() + static_cast<std::ptrdiff_t>(from),
                              peaks.begin() + static_cast<std::ptrdiff_t>(to)));
      }
      const double loudness = std::accumulate(heard.begin(), heard.end(), 0.0);
      // The song millisecond whose end was being heard at `frame`: the best
      // match within 400 ms behind and 100 ms ahead of the position.
      const int firstEnd = std::max(kWindowMs, reached->second - 400);
      std::vector<double> errors;
      for (int end = firstEnd;
           end <= reached->second + 100 && end <= int(reference.size());
           ++end) {
        double error = 0;
        for (int ms = 0; ms < kWindowMs; ++ms) {
          error += std::abs(heard[ms] - reference[end - kWindowMs + ms]);
        }
        errors.push_back(error);
      }
      if (errors.empty() || loudness <= 0) {
        ++skipped;
        continue;
      }
      const auto bestAt = std::min_element(errors.begin(), errors.end());
      const int best = firstEnd + int(bestAt - errors.begin());
      const double bestError = *bestAt;
      // A song that repeats itself can match well in two places; a reading
      // whose runner-up lies further off than the bound and matches nearly
      // as well says nothing of where the song was.
      double rivalError = -1;
      for (std::size_t i = 0; i < errors.size(); ++i) {
        if (std::abs(firstEnd + int(i) - best) > kPositionMostReadingsBoundMs &&
            (rivalError < 0 || errors[i] < rivalError)) {
          rivalError = errors[i];
        }
      }
      if (bestError / loudness > kWorstMatch ||
          (rivalError >= 0 && rivalError < bestError * kDistinctMatch)) {
        ++skipped;
        continue;
      }
      aheadMs.push_back(reached->second - best);
    }
  }
  ASSERT_GE(aheadMs.size(), 10u)
      << "too few readings could be matched with what was heard";
  const auto [least, most] =
      std::minmax_element(aheadMs.begin(), aheadMs.end());
  const double mean = std::accumulate(aheadMs.begin(), aheadMs.end(), 0.0) /
                      double(aheadMs.size());
  std::cout << "position ahead of what was heard: " << *least << " to " << *most
            << " ms, mean " << mean << " ms, over " << aheadMs.size()
            << " readings (" << skipped << " not matched) in " << attempts
            << " plays\n";
  RecordProperty("position_ahead_of_heard_ms_most", std::to_string(*most));
  std::vector<double> sorted = aheadMs;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const auto close =
      std::count_if(aheadMs.begin(), aheadMs.end(), [](double a) {
        return std::abs(a) <= kPositionMostReadingsBoundMs;
      });
  EXPECT_LE(std::abs(mean), kPositionMeanBoundMs);
  EXPECT_LE(std::abs(median), kPositionMeanBoundMs);
  EXPECT_GE(static_cast<double>(close),
            kPositionMostReadingsShare * static_cast<double>(aheadMs.size()))
      << "readings within " << kPositionMostReadingsBoundMs << " ms";
}

// How long until a position is heard, as the device foretells it, is when
// Position reads it: the paced ticks wait on that figure for the next
// syllable. Each reading foretells the next song-pointer step and polls for
// it; the polling's own delay is in every figure, so only the median is held
// to a close bound.
TEST_P(RealSound, TheTimeUntilAPositionIsWhenPositionReadsIt) {
  constexpr double kMedianBoundMs = 4;
  constexpr double kMostBoundMs = 12;
  std::vector<double> errorsMs;
  const auto pressed = Clock::now();
  device_->PressPlay();
  WaitUntilHeard(pressed, 300);
  while (errorsMs.size() < 30 && Clock::now() - pressed < kPatience) {
    const std::int32_t target = device_->Position() + 1;
    const auto asked = Clock::now();
    const std::optional<double> untilMs = device_->MillisecondsUntil(target);
    ASSERT_TRUE(untilMs) << "nothing foretold while playing";
    auto polled = asked;
    while (device_->Position() < target && Clock::now() - asked < 2s) {
      polled = Clock::now();
      std::this_thread::sleep_for(200us);
    }
    const auto reached = Clock::now();
    // A reading held up by a busy machine says nothing of the device.
    if (reached - polled > kLongestPollGap) {
      continue;
    }
    errorsMs.push_back(
        std::chrono::duration<double, std::milli>(reached - asked).count() -
        *untilMs);
  }
  ASSERT_GE(errorsMs.size(), 10u);
  std::vector<double> sizes;
  for (const double e : errorsMs) {
    sizes.push_back(std::abs(e));
  }
  std::sort(sizes.begin(), sizes.end());
  const double median = sizes[sizes.size() / 2];
  const double most = sizes[sizes.size() * 9 / 10];
  std::cout << "foretold against read: median " << median
            << " ms, nine in ten within " << most << " ms, over "
            << sizes.size() << " readings\n";
  EXPECT_LE(median, kMedianBoundMs);
  EXPECT_LE(most, kMostBoundMs);
}

// A note of 100 ms every 800 ms, the same each time: a woodblock (dry and
// short, so what sounds after it is the reverb) at full reverb send, middle
// C, full velocity; 120 beats a minute at division 480, so 800 ms is 768
// ticks.
testing::Bytes NoteCycles(int cycles) {
  testing::Track notes;
  notes.Tempo(0, 500000).Program(0, 0, 115).Controller(0, 0, 91, 127);
  for (int i = 0; i < cycles; ++i) {
    notes.NoteOn(i == 0 ? 0 : 672, 0, 60, 127).NoteOff(96, 0, 60);
  }
  notes.End(672);
  return testing::MidiBuilder().Division(480).AddTrack(notes).Build();
}

// The largest sample of `peaks` in [from, to) frames.
int Loudest(const std::vector<int> &peaks, double from, double to) {
  const std::size_t begin = std::min(Frame(std::max(0.0, from)), peaks.size());
  const std::size_t end = std::min(Frame(to), peaks.size());
  return begin < end ? *std::max_element(peaks.begin() +
                                             static_cast<std::ptrdiff_t>(begin),
                                         peaks.begin() +
                                             static_cast<std::ptrdiff_t>(end))
                     : 0;
}

int Median(std::vector<int> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The gain and the reverb changed while the song plays: the recording's
// level follows each at once. The same note sounds every 800 ms; the gain
// goes from 0.2 to 0.6 in the middle of cycle 3 and the reverb off in the
// middle of cycle 7, so cycles 1-3, 5-7 and 9-11 are each heard whole with
// one setting (whatever the server's latency, up to half a cycle).
TEST_P(RealSound, GainAndReverbChangedWhilePlayingTheRecordingFollows) {
  constexpr int kCycles = 13;
  const double cycle = MonitorRecording::FramesIn(800);
  testing::TempDir dir;
  device_->SetFileName(dir.Write("cycles.mid", NoteCycles(kCycles)));
  static_cast<void>(device_->Command(SequencerCommand::Open));
  ASSERT_EQ(device_->Mode(), SequencerMode::Stopped);
  device_->SetGain(0.2);
  device_->SetReverb(true);
  // The output names the server's sink it plays on, for settings kept per
  // output.
  EXPECT_EQ(device_->OutputDevice(), "pulseaudio:test");

  const auto pressed = PlayFor(100);
  const auto heard = recording_.Peaks(0, recording_.Frames());
  const auto onset = FirstSound(heard, Frame(recording_.FrameAt(pressed)));
  ASSERT_TRUE(onset);
  const double first = double(*onset);
  const auto waitFor = [&](double cycles) {
    ASSERT_TRUE(recording_.WaitForFrames(Frame(first + cycles * cycle),
                                         kPatience));
  };
  waitFor(3.5);
  device_->SetGain(0.6);
  EXPECT_DOUBLE_EQ(device_->Gain(), 0.6);
  waitFor(7.5);
  device_->SetReverb(false);
  waitFor(12);
  EXPECT_EQ(device_->Mode(), SequencerMode::Playing);
  const auto peaks = recording_.Peaks(0, recording_.Frames());

  // Each cycle's note (its first 300 ms) and its tail (200 to 500 ms in),
  // where only the reverb still sounds.
  const auto notes = [&](int from, int to) {
    std::vector<int> loudest;
    for (int k = from; k <= to; ++k) {
      const double start = first + k * cycle;
      loudest.push_back(Loudest(peaks, start - MonitorRecording::FramesIn(20),
                                start + MonitorRecording::FramesIn(300)));
    }
    return Median(loudest);
  };
  const auto tails = [&](int from, int to) {
    std::vector<int> loudest;
    for (int k = from; k <= to; ++k) {
      const double start = first + k * cycle;
      loudest.push_back(Loudest(peaks, start + MonitorRecording::FramesIn(200),
                                start + MonitorRecording::FramesIn(500)));
    }
    return Median(loudest);
  };
  const int quiet = notes(1, 3);
  const int loud = notes(5, 7);
  const int wetTail = tails(5, 7);
  const int dryTail = tails(9, 11);
  std::cout << "note at gain 0.2: " << quiet << ", at 0.6: " << loud
            << " (ratio " << double(loud) / std::max(quiet, 1)
            << "); tail with reverb: " << wetTail << ", without: " << dryTail
            << "\n";
  ASSERT_GT(quiet, kSoundLevel);
  EXPECT_GT(double(loud) / quiet, 2.4);
  EXPECT_LT(double(loud) / quiet, 3.6);
  EXPECT_GT(wetTail, kSoundLevel);
  EXPECT_LE(dryTail, kSilentLevel);
  EXPECT_TRUE(messages_.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(PulseAudio, RealSound,
                         ::testing::Values(SoundServerKind::PulseAudio),
                         [](const auto &) { return std::string("Server"); });
INSTANTIATE_TEST_SUITE_P(PipeWire, RealSound,
                         ::testing::Values(SoundServerKind::PipeWire),
                         [](const auto &) { return std::string("Server"); });

// A sound server of the test's own for the outputs' contract, the process's
// clients pointed at it; null when none can run here.
std::shared_ptr<void> OwnServer() {
  if (!SoundServer::MissingPackage().empty()) {
    return nullptr;
  }
  struct Running {
    SoundServer server;
    std::optional<testing::ScopedClientEnvironment> client;
  };
  auto running = std::make_shared<Running>();
  if (!running->server.Start()) {
    ADD_FAILURE() << running->server.Error();
    return nullptr;
  }
  running->client.emplace(running->server);
  return running;
}

// FluidSynth's ALSA driver playing through ALSA's PulseAudio plugin, so that
// it has a device to play into on a machine without a card.
fluid_settings_t *AlsaThroughPulse() {
  static fluid_settings_t *settings = [] {
    fluid_settings_t *made = new_fluid_settings();
    fluid_settings_setnum(made, "synth.sample-rate", 44100);
    fluid_settings_setint(made, "audio.period-size", 64);
    fluid_settings_setstr(made, "audio.alsa.device", "pulse");
    return made;
  }();
  return settings;
}

using testing::SoundOutputContract;

INSTANTIATE_TEST_SUITE_P(
    OnTheTestsServer, SoundOutputContract,
    ::testing::Values(
        testing::OutputSubject{"PulseAudioStream",
                               [] { return std::make_unique<PulseOutput>(); },
                               OwnServer},
        testing::OutputSubject{"FluidSynthAlsaDriverThroughPulseAudio",
                               [] {
                                 return std::make_unique<FluidSynthDriverOutput>(
                                     AlsaThroughPulse(), "alsa");
                               },
                               OwnServer, false}),
    [](const ::testing::TestParamInfo<testing::OutputSubject> &param) {
      return std::string(param.param.name);
    });

} // namespace
} // namespace cantalo
