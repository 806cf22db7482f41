/*
 * Counts the frames rendered after a song's end until enough silence in a row, or the longest
 * tail, has passed.
 */
#include "platform/fluidsynth/tailwatch.h"

#include <cmath>

namespace cantalo {

namespace {

// Below the smallest step of 16-bit sound: silence to any listener.
constexpr float kSilentLevel = 1.0f / 32768;

} // namespace

TailWatch::TailWatch(double sampleRate)
    : quietFrames_(static_cast<long>(sampleRate * kQuietMs / 1000)),
      longestFrames_(static_cast<long>(sampleRate * kLongestTailMs / 1000)) {}

void TailWatch::Reset() {
  silentFrames_ = 0;
  tailFrames_ = 0;
}

bool TailWatch::Faded(const float *left, const float *right, int frames) {
  for (int i = 0; i < frames; ++i) {
    const bool silent =
        std::abs(left[i]) < kSilentLevel && std::abs(right[i]) < kSilentLevel;
    // One audible frame on either side restarts the count, which otherwise carries over between
    // blocks.
    silentFrames_ = silent ? silentFrames_ + 1 : 0;
  }
  tailFrames_ += frames;
  return silentFrames_ >= quietFrames_ || tailFrames_ >= longestFrames_;
}

} // namespace cantalo
