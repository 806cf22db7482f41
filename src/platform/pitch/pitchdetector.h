#pragma once

// The singer's pitch from the microphone's samples: a YIN-family detector
// (the maintained library's yinfast) on hops of about 10 ms, with a
// confidence gate and a level gate so that breath, noise and silence give no
// pitch. The library stays inside the sources.
#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace cantalo {

// What the detector found in one hop.
struct PitchFrame {
  // The middle of the window the pitch was read from, in seconds from the
  // first sample fed.
  double seconds = 0;
  // When that middle sample was captured, from the capture time of the
  // piece it came in (FeedCaptured); the epoch when pieces came untimed.
  std::chrono::steady_clock::time_point captured{};
  // The pitch as a MIDI note number with a fraction (69 is A4, 440 Hz);
  // none when a gate held it back.
  std::optional<double> midi;
  // The detector's confidence, 0 to 1.
  double confidence = 0;
  // The hop's level in dB of full scale (0 is full scale).
  double levelDb = -120;
};

struct PitchGates {
  // Below this confidence a hop gives no pitch.
  double minConfidence = 0.8;
  // Below this level a hop gives no pitch.
  double minLevelDb = -45;
  // Pitches outside the human voice are taken as noise.
  double lowestHz = 60;
  double highestHz = 1500;
};

class PitchDetector {
public:
  // `sampleRate` of the mono samples fed; hops of 10 ms.
  explicit PitchDetector(int sampleRate, PitchGates gates = {});
  ~PitchDetector();
  PitchDetector(const PitchDetector &) = delete;
  PitchDetector &operator=(const PitchDetector &) = delete;

  int SampleRate() const { return sampleRate_; }
  std::size_t Hop() const { return hop_; }
  std::size_t Window() const { return window_; }

  // Feeds samples (-1 to 1); gives a frame for each hop completed.
  std::vector<PitchFrame> Feed(std::span<const float> samples);
  // The same for a piece whose first sample was captured at `captured`:
  // each frame is timed from the piece its middle sample came in, so that
  // an early piece's wrong latency never moves the frames after it.
  std::vector<PitchFrame>
  FeedCaptured(std::span<const float> samples,
               std::chrono::steady_clock::time_point captured);

  // Hz as a MIDI note number with a fraction.
  static double MidiOf(double hz);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int sampleRate_;
  std::size_t hop_;
  std::size_t window_;
  PitchGates gates_;
  std::vector<float> pending_;
  std::size_t hopsDone_ = 0;
  // Samples fed so far, and where each timed piece began.
  std::size_t samplesFed_ = 0;
  struct Piece {
    std::size_t firstSample;
    std::chrono::steady_clock::time_point captured;
  };
  std::deque<Piece> pieces_;
};

} // namespace cantalo
