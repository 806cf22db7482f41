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
  void Advance(std::int32_t milliseconds) { now_ += milliseconds; }

private:
  std::int32_t now_;
};

} // namespace cantalo::testing
