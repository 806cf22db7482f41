#pragma once

#include "platform/clock.h"

#include <chrono>
#include <cstdint>

namespace cantalo {

// `timeGetTime` over the steady clock: milliseconds, wrapping as a signed
// 32-bit value every 49.7 days, and never 0 (0 means "not set" to callers).
class SteadyClock final : public Clock {
public:
  std::int32_t timeGetTime() const override {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return FromMilliseconds(static_cast<std::int64_t>(ms));
  }

  // The reading for a count of milliseconds: its low 32 bits, 0 read as 1.
  static std::int32_t FromMilliseconds(std::int64_t ms) {
    const auto value =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(ms & 0xFFFFFFFF));
    return value == 0 ? 1 : value;
  }
};

} // namespace cantalo
