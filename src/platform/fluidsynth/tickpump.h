#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace cantalo {

// What status ticks are delivered to: the device, on the window's thread.
class TickTarget {
public:
  virtual ~TickTarget() = default;
  // The position a tick would see.
  virtual std::int32_t TickPosition() const = 0;
  // Whether the song plays (blocks keep coming).
  virtual bool TickPlaying() const = 0;
  virtual void Tick() = 0;
};

// Delivers the status ticks, one every `UpdateInterval` milliseconds while it
// is not 0.
class TickPump {
public:
  virtual ~TickPump() = default;
  // The ticks' period in milliseconds; 0: no ticks. On the window's thread.
  virtual void SetInterval(int milliseconds) = 0;
  // A block of sound was rendered: ticks due can come now. Any thread.
  virtual void BlockRendered() = 0;
};

// The ticks in real time. While a song plays they follow the rendered
// blocks: after each block the rendering thread asks the window's thread for
// the ticks due (at most one request waiting), so each tick comes just after
// the position moves and the window wakes once a block, not once a
// millisecond. A timer stands in while nothing renders, and for a tick due
// before the next block.
class RealTimeTickPump final : public QObject, public TickPump {
public:
  explicit RealTimeTickPump(TickTarget &target);
  ~RealTimeTickPump() override;
  RealTimeTickPump(const RealTimeTickPump &) = delete;
  RealTimeTickPump &operator=(const RealTimeTickPump &) = delete;

  void SetInterval(int milliseconds) override;
  void BlockRendered() override;

private:
  // On the window's thread: one tick for each millisecond elapsed since the
  // last, then the timer that stands in when no block comes.
  void Deliver();

  TickTarget &target_;
  int interval_ = 0;
  std::atomic<bool> ticking_{false};
  std::atomic<bool> requested_{false};
  std::chrono::steady_clock::time_point nextTick_;
  std::int32_t lastTickPosition_ = -1;
  QTimer timer_;
};

} // namespace cantalo
