#pragma once

#include "platform/clock.h"

#include <cstdint>

namespace cantalo::testing {

// A clock that reads what the test sets, and moves only when told.
class FakeClock final : public Clock {
public:
  explicit FakeClock(std::int32_t now = 1) : now_(now) {}
  std::int32_t timeGetTime() const override { return now_; }
  void Set(std::int32_t now) { now_ = now; }
  // Wraps past the largest reading as the real clock does.
  void Advance(std::int32_t milliseconds) {
    now_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(now_) +
                                     static_cast<std::uint32_t>(milliseconds));
  }

private:
  std::int32_t now_;
};

} // namespace cantalo::testing
