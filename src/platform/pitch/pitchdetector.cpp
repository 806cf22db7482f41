/*
 * Cuts a stream of samples into fixed hops and runs aubio's pitch detector once per hop, whatever
 * the size of the pieces fed. Samples short of a hop wait in pending_ for the next call.
 * FeedCaptured notes where a timed piece starts in the stream and then goes through Feed, which
 * counts positions in samples from the first one fed, so hops and pieces share one scale. A hop
 * that fails a gate still yields a frame, without a note.
 */
#include "platform/pitch/pitchdetector.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

namespace cantalo {

namespace {

// 10 ms hops; a window of at least three periods of the lowest voice and a
// power of two for the detector's transform.
std::size_t HopFor(int sampleRate) {
  // At least 1, since a hop of 0 would keep the loop in Feed from ending.
  return static_cast<std::size_t>(std::max(1, sampleRate / 100));
}

std::size_t WindowFor(int sampleRate, double lowestHz) {
  // At 44100 Hz and a lowest voice of 60 Hz this is 2205 samples, so the window doubles from 512
  // to 4096.
  const auto least = static_cast<std::size_t>(3.0 * sampleRate / lowestHz);
  std::size_t window = 512;
  while (window < least) {
    window *= 2;
  }
  return window;
}

double LevelDb(std::span<const float> samples) {
  double sum = 0;
  for (const float s : samples) {
    sum += static_cast<double>(s) * s;
  }
  // Digital silence has no logarithm, so it gets the floor that quieter hops are also clamped to.
  if (samples.empty() || sum <= 0) {
    return -120;
  }
  return std::max(-120.0,
                  10.0 * std::log10(sum / static_cast<double>(samples.size())));
}

} // namespace

struct PitchDetector::Impl {
  aubio_pitch_t *pitch = nullptr;
  fvec_t *in = nullptr;
  fvec_t *out = nullptr;
  ~Impl() {
    if (pitch != nullptr) {
      del_aubio_pitch(pitch);
    }
    if (in != nullptr) {
      del_fvec(in);
    }
    if (out != nullptr) {
      del_fvec(out);
    }
  }
};

PitchDetector::PitchDetector(int sampleRate, PitchGates gates)
    : impl_(std::make_unique<Impl>()), sampleRate_(sampleRate),
      hop_(HopFor(sampleRate)), window_(WindowFor(sampleRate, gates.lowestHz)),
      gates_(gates) {
  char method[] = "yinfast";
  impl_->pitch = new_aubio_pitch(method, static_cast<uint_t>(window_),
                                 static_cast<uint_t>(hop_),
                                 static_cast<uint_t>(sampleRate));
  impl_->in = new_fvec(static_cast<uint_t>(hop_));
  impl_->out = new_fvec(1);
  if (impl_->pitch != nullptr) {
    char unit[] = "Hz";
    aubio_pitch_set_unit(impl_->pitch, unit);
    // The level gate is ours, measured on the hop itself.
    aubio_pitch_set_silence(impl_->pitch, -120);
  }
}

PitchDetector::~PitchDetector() = default;

double PitchDetector::MidiOf(double hz) {
  // Twelve semitones an octave: 880 Hz gives 81. Needs hz above zero.
  return 69.0 + 12.0 * std::log2(hz / 440.0);
}

std::vector<PitchFrame>
PitchDetector::FeedCaptured(std::span<const float> samples,
                            std::chrono::steady_clock::time_point captured) {
  // Must come before Feed, which moves samplesFed_ past this piece.
  pieces_.push_back({samplesFed_, captured});
  return Feed(samples);
}

std::vector<PitchFrame> PitchDetector::Feed(std::span<const float> samples) {
  std::vector<PitchFrame> frames;
  if (impl_->pitch == nullptr) {
    return frames;
  }
  samplesFed_ += samples.size();
  pending_.insert(pending_.end(), samples.begin(), samples.end());
  std::size_t used = 0;
  while (pending_.size() - used >= hop_) {
    const std::span<const float> hop(pending_.data() + used, hop_);
    std::copy(hop.begin(), hop.end(), impl_->in->data);
    aubio_pitch_do(impl_->pitch, impl_->in, impl_->out);
    used += hop_;
    ++hopsDone_;

    PitchFrame frame;
    // The window ends with this hop; its middle is half a window back.
    const double end = static_cast<double>(hopsDone_ * hop_);
    const double middle = end - static_cast<double>(window_) / 2;
    // Negative for the first frames: at 44100 Hz with a 4096 window, the first middle is 441 -
    // 2048 = -1607 samples, about -0.036 s.
    frame.seconds = middle / sampleRate_;
    // The piece that the middle sample came in; pieces wholly before it are
    // no longer needed.
    while (pieces_.size() > 1 &&
           static_cast<double>(pieces_[1].firstSample) <= middle) {
      pieces_.pop_front();
    }
    if (!pieces_.empty()) {
      // Also negative while the middle lies before the first piece, which puts the capture time
      // ahead of that piece's own.
      const double into =
          (middle - static_cast<double>(pieces_.front().firstSample)) /
          sampleRate_;
      frame.captured =
          pieces_.front().captured +
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double>(into));
    }
    frame.confidence = aubio_pitch_get_confidence(impl_->pitch);
    frame.levelDb = LevelDb(hop);
    const double hz = impl_->out->data[0];
    if (frame.confidence >= gates_.minConfidence &&
        frame.levelDb >= gates_.minLevelDb && hz >= gates_.lowestHz &&
        hz <= gates_.highestHz) {
      frame.midi = MidiOf(hz);
    }
    frames.push_back(frame);
  }
  // Erased once after the loop, as each hop is a view into pending_.
  pending_.erase(pending_.begin(),
                 pending_.begin() + static_cast<std::ptrdiff_t>(used));
  return frames;
}

} // namespace cantalo
