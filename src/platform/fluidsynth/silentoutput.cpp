#include "platform/fluidsynth/silentoutput.h"

#include <array>
#include <chrono>
#include <system_error>

namespace cantalo {

namespace {

// Frames rendered at once: FluidSynth's own block, which keeps the position
// within about 2 ms of the wall clock.
constexpr int kBlockFrames = 64;

} // namespace

SilentOutput::~SilentOutput() { Stop(); }

bool SilentOutput::Start(SoundSource &source) {
  Stop();
  source_ = &source;
  corked_ = true;
  quit_ = false;
  try {
    thread_ = std::thread([this] { Loop(); });
  } catch (const std::system_error &) {
    source_ = nullptr;
    return false;
  }
  return true;
}

void SilentOutput::Stop() {
  if (!thread_.joinable()) {
    return;
  }
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
  source_ = nullptr;
}

void SilentOutput::Cork(bool corked) {
  {
    std::lock_guard lock(mutex_);
    corked_ = corked;
  }
  wake_.notify_all();
}

void SilentOutput::Loop() {
  using Clock = std::chrono::steady_clock;
  const auto block = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(kBlockFrames / SampleRate()));
  std::array<float, kBlockFrames> left{};
  std::array<float, kBlockFrames> right{};
  auto due = Clock::now();
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (corked_ || !source_->Playing()) {
      wake_.wait(lock,
                 [this] { return quit_ || (!corked_ && source_->Playing()); });
      // One block ahead: the player reads its time at the start of a block,
      // so rendering a block early keeps the position on the wall clock
      // rather than a block behind it.
      due = Clock::now() - block;
      continue;
    }
    lock.unlock();
    source_->Render(kBlockFrames, left.data(), right.data());
    due += block;
    const auto now = Clock::now();
    // After a stall (a suspended machine) carry on from now rather than
    // racing to catch up.
    if (now - due > std::chrono::milliseconds(200)) {
      due = now;
    }
    std::this_thread::sleep_until(due);
    lock.lock();
  }
}

} // namespace cantalo
