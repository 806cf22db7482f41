#pragma once

// A sung voice for the tests and the benchmarks: harmonic tones at given
// notes with a slight vibrato and a little noise, as a singer would give the
// pitch detector. Deterministic (a fixed noise seed).
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace cantalo::testing {

struct VoiceNote {
  double startSeconds = 0;
  double endSeconds = 0;
  // MIDI note number; none (< 0) is a rest.
  double midi = -1;
};

struct VoiceShape {
  double amplitude = 0.3;
  // Vibrato: depth in cents either side, rate in Hz.
  double vibratoCents = 20;
  double vibratoHz = 5.5;
  // White noise added everywhere, as a fraction of full scale.
  double noise = 0.01;
};

// Mono samples (-1 to 1) of `notes` at `rate`, `seconds` long.
inline std::vector<float> SingVoice(const std::vector<VoiceNote> &notes,
                                    double seconds, int rate,
                                    VoiceShape shape = {}) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> noise(-shape.noise, shape.noise);
  for (auto &sample : samples) {
    sample = static_cast<float>(noise(random));
  }
  for (const VoiceNote &note : notes) {
    if (note.midi < 0) {
      continue;
    }
    const auto first = static_cast<std::size_t>(note.startSeconds * rate);
    const auto last = std::min(
        samples.size(), static_cast<std::size_t>(note.endSeconds * rate));
    const double hz = 440.0 * std::pow(2.0, (note.midi - 69.0) / 12.0);
    double phase = 0;
    for (std::size_t i = first; i < last; ++i) {
      const double t = static_cast<double>(i - first) / rate;
      const double cents = shape.vibratoCents *
                           std::sin(2 * std::numbers::pi * shape.vibratoHz * t);
      phase += 2 * std::numbers::pi * hz * std::pow(2.0, cents / 1200.0) / rate;
      // A short fade at each end, so that no click reads as a pitch.
      const double fade = std::min(
          {1.0, t / 0.01, static_cast<double>(last - i) / rate / 0.01});
      double value = 0;
      for (int h = 1; h <= 5; ++h) {
        value += std::sin(phase * h) / h;
      }
      samples[i] += static_cast<float>(shape.amplitude * fade * value / 2.3);
    }
  }
  return samples;
}

} // namespace cantalo::testing
