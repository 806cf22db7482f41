#pragma once

// Plays samples into a sound server's sink in real time, as a singer would
// be heard, for the tests and benchmarks that listen through the sink's
// monitor. Header-only: its users link libpulse-simple themselves.
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace cantalo::testing {

// Plays `samples` (mono, `rate`) into `sink` in pieces of 10 ms with a
// buffer of `bufferMs` (a small one: the sink then renders at a short
// pace of its own); gives when its first sample was heard: after each piece, the
// time, plus the playback latency, less all written so far (the median of
// those, so that one late wake-up does not count). None when the sink
// cannot be played into.
inline std::optional<std::chrono::steady_clock::time_point>
PlayIntoSink(const std::vector<float> &samples, int rate, const char *sink,
             int bufferMs = 40) {
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE,
                              static_cast<std::uint32_t>(rate), 1};
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength =
      static_cast<std::uint32_t>(rate * bufferMs / 1000 * sizeof(float));
  attr.prebuf = static_cast<std::uint32_t>(-1);
  attr.minreq = static_cast<std::uint32_t>(-1);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  pa_simple *out = pa_simple_new(nullptr, "voice", PA_STREAM_PLAYBACK, sink,
                                 "singer", &format, nullptr, &attr, &error);
  if (out == nullptr) {
    return std::nullopt;
  }
  const auto piece = static_cast<std::size_t>(rate / 100);
  std::vector<std::chrono::steady_clock::duration> starts;
  const auto base = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < samples.size(); at += piece) {
    const std::size_t n = std::min(piece, samples.size() - at);
    pa_simple_write(out, samples.data() + at, n * sizeof(float), &error);
    const pa_usec_t latency = pa_simple_get_latency(out, &error);
    const double written = static_cast<double>(at + n) / rate;
    // Once the buffer is full, a write returns as the sound plays.
    if (written > 0.2) {
      starts.push_back(
          std::chrono::steady_clock::now() - base +
          std::chrono::microseconds(latency) -
          std::chrono::microseconds(static_cast<long long>(written * 1e6)));
    }
  }
  pa_simple_drain(out, &error);
  pa_simple_free(out);
  if (starts.empty()) {
    return std::nullopt;
  }
  std::nth_element(starts.begin(), starts.begin() + starts.size() / 2,
                   starts.end());
  return base + starts[starts.size() / 2];
}

} // namespace cantalo::testing
