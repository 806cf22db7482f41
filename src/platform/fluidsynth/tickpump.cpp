#include "platform/fluidsynth/tickpump.h"

#include <algorithm>

namespace cantalo {

RealTimeTickPump::RealTimeTickPump(TickTarget &target) : target_(target) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &RealTimeTickPump::Deliver);
}

RealTimeTickPump::~RealTimeTickPump() { timer_.stop(); }

void RealTimeTickPump::SetInterval(int milliseconds) {
  const bool wasTicking = interval_ > 0;
  interval_ = std::max(0, milliseconds);
  ticking_ = interval_ > 0;
  if (interval_ > 0) {
    if (!wasTicking) {
      // The first tick one interval from now, as a periodic timer's.
      nextTick_ = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(interval_);
      lastTickPosition_ = -1;
      timer_.start(interval_);
    }
  } else {
    timer_.stop();
  }
}

void RealTimeTickPump::BlockRendered() {
  if (!ticking_ || requested_.exchange(true)) {
    return;
  }
  QMetaObject::invokeMethod(this, &RealTimeTickPump::Deliver,
                            Qt::QueuedConnection);
}

void RealTimeTickPump::Deliver() {
  using Clock = std::chrono::steady_clock;
  requested_ = false;
  if (interval_ <= 0) {
    return;
  }
  const auto interval = std::chrono::milliseconds(interval_);
  // After a long stall the ticks go on from now rather than catching up
  // every one missed.
  constexpr int kMostTicksAtOnce = 8;
  auto now = Clock::now();
  if (now - nextTick_ > kMostTicksAtOnce * interval) {
    nextTick_ = now - interval;
  }
  // Each tick may change the interval (the end of the lyrics) or take long.
  // A position that moved since the last tick is told at once, and the ticks
  // go on a millisecond apart from there: blocks can come in bursts.
  while (interval_ > 0) {
    const std::int32_t position = target_.TickPosition();
    const bool due = now >= nextTick_;
    if (!due && position == lastTickPosition_) {
      break;
    }
    nextTick_ = due ? nextTick_ + interval : now + interval;
    lastTickPosition_ = position;
    target_.Tick();
    now = Clock::now();
  }
  if (interval_ <= 0) {
    return;
  }
  // While the song plays the next block asks for the next ticks; the timer
  // only stands in for blocks that stop coming.
  constexpr auto kBlocksLateMs = std::chrono::milliseconds(8);
  const auto untilDue =
      std::max(std::chrono::ceil<std::chrono::milliseconds>(nextTick_ - now),
               std::chrono::milliseconds(0));
  const auto wait =
      target_.TickPlaying() ? std::max(untilDue, kBlocksLateMs) : untilDue;
  timer_.start(wait);
}

} // namespace cantalo
