/*
 * Renders one-millisecond blocks on the caller's thread and delivers status ticks from the same
 * loop, so sound and ticks advance together. Advance does nothing before Start or after Stop.
 */
#include "platform/fluidsynth/manualclockoutput.h"

#include <algorithm>
#include <cstddef>

namespace cantalo {

bool ManualClockOutput::Start(SoundSource &source) {
  source_ = &source;
  // Start zeroes the interval and leaves the output resting, so ticks need a later SetInterval and
  // sound a later Cork(false).
  interval_ = 0;
  millisecondsSinceTick_ = 0;
  resting_ = true;
  blocks_ = 0;
  return true;
}

void ManualClockOutput::Cork(bool corked) {
  resting_ = corked;
  tail_.Reset();
}

void ManualClockOutput::Stop() {
  source_ = nullptr;
  target_ = nullptr;
}

void ManualClockOutput::SetInterval(int milliseconds) {
  interval_ = std::max(0, milliseconds);
  millisecondsSinceTick_ = 0;
}

void ManualClockOutput::Advance(int milliseconds) {
  constexpr auto kFrames = static_cast<std::size_t>(kSampleRate / 1000);
  std::vector<float> left(kFrames);
  std::vector<float> right(kFrames);
  // Nothing passes while no device plays into the clock.
  for (int ms = 0; ms < milliseconds && source_ != nullptr; ++ms) {
    if (!resting_) {
      // Read before rendering, so the block in which the song ends still counts as played and only
      // the blocks after it are tested for fading.
      const bool playing = source_->Playing();
      source_->Render(static_cast<int>(kFrames), left.data(), right.data());
      ++blocks_;
      for (std::size_t i = 0; i < kFrames; ++i) {
        rendered_.push_back(left[i]);
        rendered_.push_back(right[i]);
      }
      if (!playing &&
          tail_.Faded(left.data(), right.data(), static_cast<int>(kFrames))) {
        resting_ = true;
      }
    }
    if (interval_ > 0 && ++millisecondsSinceTick_ >= interval_) {
      millisecondsSinceTick_ = 0;
      if (target_ != nullptr) {
        target_->Tick();
      }
    }
  }
}

} // namespace cantalo
