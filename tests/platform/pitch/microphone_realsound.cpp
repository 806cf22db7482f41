// The microphone, the pitch detector and the score on a real sound server
// of the test's own: a null sink's monitor is the microphone, and the test
// sings into the sink a voice made from a song's melody.
#include "platform/pitch/microphone.h"
#include "platform/pitch/pitchdetector.h"
#include "score/scorer.h"

#include "support/soundserver.h"
#include "testkit/playintosink.h"
#include "testkit/voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace cantalo {
namespace {

using namespace std::chrono_literals;
using testing::SoundServer;
using testing::VoiceNote;
using SteadyTime = std::chrono::steady_clock::time_point;

constexpr int kRate = 44100;
constexpr int kDivision = 480;
// 120 beats a minute: a quarter note is half a second.
constexpr double kSecondsPerQuarter = 0.5;
// How far a detected pitch may stand from the sung one (the vibrato swings
// 20 cents either side).
constexpr double kPitchBoundCents = 35;
// How far a sung onset, read through the microphone with its latency taken
// out, may stand from when it was heard.
constexpr double kOnsetBoundMs = 30;

double SecondsOf(std::int32_t tick) {
  return tick * kSecondsPerQuarter / kDivision;
}

// A song of 24 eighth notes, one syllable each, in lines of four, with a
// rest after every line.
struct Song {
  SyllableArray syllables;
  std::vector<MelodyNote> melody;
  Song() {
    syllables.Append({kSentinelText, ParagraphStart, 0});
    const int keys[] = {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65};
    std::int32_t tick = kDivision;
    for (int i = 0; i < 24; ++i) {
      syllables.Append(
          {"la", static_cast<std::int16_t>(i % 4 == 0 ? LineStart : Joined),
           tick});
      melody.push_back({tick, tick + kDivision / 2 - 20, keys[i % 12]});
      tick += kDivision / 2;
      if (i % 4 == 3) {
        tick += kDivision / 2;
      }
    }
    syllables.Append({kSentinelText, ParagraphStart, tick + kDivision});
  }
  double Seconds() const {
    return SecondsOf(syllables[syllables.Upper()].tick);
  }
};

// The melody sung an octave down; every `offEvery`-th note a tritone off.
std::vector<float> Sing(const Song &song, int offEvery) {
  std::vector<VoiceNote> notes;
  for (std::size_t i = 0; i < song.melody.size(); ++i) {
    const MelodyNote &note = song.melody[i];
    const bool off =
        offEvery > 0 && i % static_cast<std::size_t>(offEvery) == offEvery - 1u;
    notes.push_back({SecondsOf(note.startTick), SecondsOf(note.endTick),
                     note.key - 12.0 + (off ? 6.0 : 0.0)});
  }
  return testing::SingVoice(notes, song.Seconds(), kRate);
}

// What the microphone gave: the detector's frames, each timed by when it
// was captured.
struct Heard {
  std::mutex mutex;
  std::condition_variable grown;
  std::unique_ptr<PitchDetector> detector;
  std::vector<PitchFrame> frames;

  void Take(std::span<const float> samples, SteadyTime captured) {
    std::lock_guard lock(mutex);
    for (const PitchFrame &frame : detector->FeedCaptured(samples, captured)) {
      frames.push_back(frame);
    }
    grown.notify_all();
  }
};

class PitchThroughTheSoundServer : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string missing = SoundServer::MissingPackage();
    ASSERT_TRUE(missing.empty()) << missing;
    ASSERT_TRUE(server_.Start()) << server_.Error();
    environment_.emplace(server_);
    heard_.detector = std::make_unique<PitchDetector>(kRate);
    ASSERT_TRUE(microphone_.Open(
        SoundServer::kMonitorName, kRate,
        [this](std::span<const float> samples, SteadyTime captured) {
          heard_.Take(samples, captured);
        }))
        << microphone_.Error();
    // The stream's first second carries the server's start-up latency,
    // which settles after it; the player opens the microphone with the song,
    // long before anyone sings.
    std::unique_lock lock(heard_.mutex);
    ASSERT_TRUE(heard_.grown.wait_for(
        lock, 20s, [&] { return heard_.frames.size() >= 200; }));
    heard_.frames.clear();
  }

  // Plays `samples` into the sink in real time; gives when its first sample
  // was heard.
  SteadyTime Play(const std::vector<float> &samples) {
    const std::optional<SteadyTime> heard =
        testing::PlayIntoSink(samples, kRate, SoundServer::kSinkName);
    EXPECT_TRUE(heard.has_value());
    return heard.value_or(SteadyTime{});
  }

  // The score of the frames heard since `start` (when the song's tick 0
  // was heard).
  int Score(const Song &song, SteadyTime start) {
    Scorer scorer(song.syllables, song.melody);
    std::lock_guard lock(heard_.mutex);
    for (const PitchFrame &frame : heard_.frames) {
      const double seconds =
          std::chrono::duration<double>(frame.captured - start).count();
      if (seconds >= 0 && seconds <= song.Seconds()) {
        scorer.AddFrame(seconds / kSecondsPerQuarter * kDivision, frame.midi);
      }
    }
    return scorer.SongScore();
  }

  void ForgetHeard() {
    std::lock_guard lock(heard_.mutex);
    heard_.frames.clear();
  }

  SoundServer server_;
  std::optional<testing::ScopedClientEnvironment> environment_;
  Heard heard_;
  Microphone microphone_;
  Song song_;
};

TEST_F(PitchThroughTheSoundServer, ListsTheServersSourcesWithTheMonitorMarked) {
  const auto sources = ListMicrophoneSources();
  const auto monitor =
      std::find_if(sources.begin(), sources.end(), [](const auto &source) {
        return source.name == SoundServer::kMonitorName;
      });
  ASSERT_NE(monitor, sources.end());
  EXPECT_TRUE(monitor->monitor);
}

TEST_F(
    PitchThroughTheSoundServer,
    ScoreIsHighForTheMelodyThreeQuartersWithEveryFourthNoteOffAndZeroInSilence) {
  const SteadyTime rightStart = Play(Sing(song_, 0));
  const int right = Score(song_, rightStart);
  ForgetHeard();
  const SteadyTime offStart = Play(Sing(song_, 4));
  const int off = Score(song_, offStart);
  ForgetHeard();
  const SteadyTime silentStart = Play(std::vector<float>(
      static_cast<std::size_t>(song_.Seconds() * kRate), 0.0f));
  const int silent = Score(song_, silentStart);

  EXPECT_GE(right, 8500);
  EXPECT_NEAR(static_cast<double>(off) / right, 0.75, 0.08)
      << off << " of " << right;
  EXPECT_EQ(silent, 0);
  std::cout << "scores: melody " << right << ", every fourth note off " << off
            << ", silence " << silent << "\n";
}

TEST_F(PitchThroughTheSoundServer, PitchesAndOnsetsAreHeardWhereTheyWereSung) {
  const SteadyTime start = Play(Sing(song_, 0));
  std::lock_guard lock(heard_.mutex);
  double worstCents = 0;
  double worstOnsetMs = 0;
  int judged = 0;
  for (const MelodyNote &note : song_.melody) {
    const double from = SecondsOf(note.startTick);
    const double to = SecondsOf(note.endTick);
    std::optional<double> onset;
    for (const PitchFrame &frame : heard_.frames) {
      const double seconds =
          std::chrono::duration<double>(frame.captured - start).count();
      if (seconds < from - 0.1 || seconds > to) {
        continue;
      }
      // The onset: the first frame nearer this note than the semitones
      // around it (the note before may be a semitone away).
      if (frame.midi && std::abs(*frame.midi - (note.key - 12)) < 0.5 &&
          !onset) {
        onset = seconds;
      }
      // The middle of the note: the detector's window lies inside it.
      if (frame.midi && seconds > from + 0.04 && seconds < to - 0.04) {
        worstCents =
            std::max(worstCents, std::abs(*frame.midi - (note.key - 12)) * 100);
        ++judged;
      }
    }
    ASSERT_TRUE(onset.has_value()) << "note at " << from << " s not heard";
    worstOnsetMs = std::max(worstOnsetMs, std::abs(*onset - from) * 1000);
  }
  EXPECT_GT(judged, 100);
  EXPECT_LE(worstCents, kPitchBoundCents);
  EXPECT_LE(worstOnsetMs, kOnsetBoundMs);
  std::cout << "worst pitch " << worstCents << " cents, worst onset "
            << worstOnsetMs << " ms, latency " << microphone_.LatencyMs()
            << " ms\n";
}

TEST(PitchWithoutASoundServer,
     AServerThatGoesEndsTheMicrophoneWithoutBlocking) {
  SoundServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  testing::ScopedClientEnvironment environment(server);
  std::mutex mutex;
  std::condition_variable ended;
  bool told = false;
  Microphone microphone;
  ASSERT_TRUE(microphone.Open(SoundServer::kMonitorName, kRate, {}, 2s, [&] {
    std::lock_guard lock(mutex);
    told = true;
    ended.notify_all();
  })) << microphone.Error();
  server.Stop();
  {
    std::unique_lock lock(mutex);
    EXPECT_TRUE(ended.wait_for(lock, 20s, [&] { return told; }));
  }
  EXPECT_TRUE(microphone.Failed());
  EXPECT_EQ(microphone.Error(), "the microphone's stream ended");
  microphone.Close();
  // No server at all: refused within the time given.
  Microphone again;
  EXPECT_FALSE(again.Open(SoundServer::kMonitorName, kRate, {}, 500ms));
  EXPECT_TRUE(again.Failed());
  EXPECT_EQ(again.Error(), "no sound server answers");
}

} // namespace
} // namespace cantalo
