#pragma once

#include <cstdint>

namespace cantalo {

// A monotonic millisecond counter as a signed 32-bit value that never reads 0.
class Clock {
public:
  virtual ~Clock() = default;
  virtual std::int32_t timeGetTime() const = 0;
};

} // namespace cantalo
