#include "platform/pitch/pitchdetector.h"

#include "testkit/voice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cantalo {
namespace {

using testing::SingVoice;
using testing::VoiceNote;

constexpr int kRate = 44100;
// How far a detected pitch may stand from the sung one, in cents; the
// vibrato alone swings 20 cents either side.
constexpr double kBoundCents = 35;

TEST(PitchDetector, ReadsSungNotesWithinTheBoundAcrossTheVoicesRange) {
  // From a low man's voice to a high woman's, sung an octave below the line
  // as many singers do.
  for (const double midi : {43.0, 50.0, 57.0, 62.0, 69.0, 76.0, 81.0}) {
    PitchDetector detector(kRate);
    const auto samples = SingVoice({{0.0, 1.0, midi}}, 1.0, kRate);
    const auto frames = detector.Feed(samples);
    ASSERT_FALSE(frames.empty());
    int voiced = 0;
    int inside = 0;
    for (const PitchFrame &frame : frames) {
      // The middle of the note: the window lies wholly inside it.
      if (frame.seconds < 0.1 || frame.seconds > 0.9) {
        continue;
      }
      ++inside;
      if (frame.midi) {
        ++voiced;
        EXPECT_NEAR(*frame.midi, midi, kBoundCents / 100) << "note " << midi;
      }
    }
    EXPECT_GE(voiced, inside * 9 / 10) << "note " << midi;
  }
}

TEST(PitchDetector, SilenceAndNoiseGiveNoPitch) {
  struct Case {
    const char *what;
    double noise;
  };
  for (const Case &c : {Case{"silence", 0.0}, Case{"quiet noise", 0.003},
                        Case{"loud noise", 0.3}}) {
    PitchDetector detector(kRate);
    testing::VoiceShape shape;
    shape.noise = c.noise;
    const auto frames = detector.Feed(SingVoice({}, 1.0, kRate, shape));
    int voiced = 0;
    for (const PitchFrame &frame : frames) {
      voiced += frame.midi ? 1 : 0;
    }
    EXPECT_LE(voiced, static_cast<int>(frames.size()) / 50) << c.what;
  }
}

TEST(PitchDetector, FramesComeEveryTenMillisecondsTimedAtTheirWindowsMiddle) {
  PitchDetector detector(kRate);
  EXPECT_EQ(detector.Hop(), 441u);
  // Fed in uneven pieces, the frames are those of one feed.
  const auto samples = SingVoice({{0.5, 1.0, 60}}, 1.0, kRate);
  std::vector<PitchFrame> frames;
  std::size_t at = 0;
  for (std::size_t piece = 1; at < samples.size();
       piece = piece * 3 % 1000 + 7) {
    const std::size_t n = std::min(piece, samples.size() - at);
    auto more = detector.Feed(std::span(samples).subspan(at, n));
    frames.insert(frames.end(), more.begin(), more.end());
    at += n;
  }
  ASSERT_EQ(frames.size(), samples.size() / 441);
  for (std::size_t i = 1; i < frames.size(); ++i) {
    EXPECT_NEAR(frames[i].seconds - frames[i - 1].seconds, 0.01, 1e-9);
  }
  // The note begins at 0.5 s: the first voiced frame is timed near it, not a
  // window late.
  const auto first =
      std::find_if(frames.begin(), frames.end(),
                   [](const PitchFrame &f) { return f.midi.has_value(); });
  ASSERT_NE(first, frames.end());
  EXPECT_NEAR(first->seconds, 0.5, 0.03);
}

TEST(PitchDetector, MidiOfHz) {
  EXPECT_DOUBLE_EQ(PitchDetector::MidiOf(440), 69);
  EXPECT_NEAR(PitchDetector::MidiOf(261.6256), 60, 1e-4);
  EXPECT_DOUBLE_EQ(PitchDetector::MidiOf(880), 81);
}

} // namespace
} // namespace cantalo
