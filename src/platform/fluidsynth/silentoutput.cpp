#include "platform/fluidsynth/silentoutput.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <system_error>

namespace cantalo {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRate = 44100;
// Frames rendered at once: one period.
constexpr int kBlockFrames =
    static_cast<int>(kRate * SilentOutput::kPeriodMs / 1000);

std::int64_t Nanoseconds(Clock::time_point when) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             when.time_since_epoch())
      .count();
}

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
    if (corked) {
      dueNs_ = 0;
    }
  }
  wake_.notify_all();
}

double SilentOutput::LatencyMs() const {
  const std::int64_t due = dueNs_.load();
  if (due == 0) {
    return 0;
  }
  return std::max(0.0, static_cast<double>(due - Nanoseconds(Clock::now())) /
                           1e6);
}

void SilentOutput::Loop() {
  const auto block = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(kBlockFrames / SampleRate()));
  std::array<float, kBlockFrames> left{};
  std::array<float, kBlockFrames> right{};
  auto due = Clock::now();
  std::unique_lock lock(mutex_);
  const auto halted = [this] { return quit_ || corked_ || !source_->Playing(); };
  while (!quit_) {
    if (corked_ || !source_->Playing()) {
      dueNs_ = 0;
      wake_.wait(lock,
                 [this] { return quit_ || (!corked_ && source_->Playing()); });
      // The first period starts now.
      due = Clock::now();
      continue;
    }
    lock.unlock();
    // The period from `due` on is rendered as it begins; what is heard
    // now is that much before its end.
    source_->Render(kBlockFrames, left.data(), right.data());
    due += block;
    dueNs_ = Nanoseconds(due);
    const auto now = Clock::now();
    // After a stall (a suspended machine) carry on from now rather than
    // racing to catch up.
    if (now - due > std::chrono::milliseconds(200)) {
      due = now;
    }
    lock.lock();
    // The next period, unless a halt comes first.
    wake_.wait_until(lock, due, halted);
  }
  dueNs_ = 0;
}

} // namespace cantalo
