#pragma once

#include "platform/fluidsynth/soundoutput.h"

#include <array>
#include <atomic>
#include <cstdint>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_mainloop_api;

namespace cantalo {

// A PulseAudio stream of the device's own (PipeWire's pulse server serves it
// too), on the server the environment names (PULSE_SERVER), else the
// user's. It renders on PulseAudio's own client thread, a block for each
// request of the server, and never waits on the server: its writes do not
// block, and stopping returns at once whatever the server does. A server
// that goes away, a sink that is suspended, or a server that asks for no
// sound for two seconds once the stream plays, is told once as OutputLost.
class PulseOutput final : public SoundOutput {
public:
  PulseOutput() = default;
  ~PulseOutput() override;
  PulseOutput(const PulseOutput &) = delete;
  PulseOutput &operator=(const PulseOutput &) = delete;

  const char *Name() const override { return "pulseaudio"; }
  double SampleRate() const override { return 44100; }
  // Connects within two seconds or gives up; false also when the sink the
  // stream lands on is suspended.
  bool Start(SoundSource &source) override;
  void Stop() override;
  void Cork(bool corked) override;
  // What the server said after the last write, less the time since: the
  // server asks for sound in chunks of many milliseconds, and plays on in
  // between.
  double LatencyMs() const override;

private:
  static constexpr int kBlockFrames = 64;

  // Waits, the loop locked, until `done` or the deadline.
  template <typename Done> bool WaitUntil(std::uint64_t deadline, Done done);
  // Tells the source once that the stream is gone; the loop is locked.
  void Lose();
  static void OnContextState(pa_context *context, void *self);
  static void OnStreamState(pa_stream *stream, void *self);
  static void OnWrite(pa_stream *stream, std::size_t bytes, void *self);
  static void OnSuspended(pa_stream *stream, void *self);
  static void OnStarted(pa_stream *stream, void *self);
  static void OnWatch(pa_mainloop_api *api, pa_time_event *event,
                      const struct timeval *when, void *self);
  static void OnWake(pa_mainloop_api *api, pa_time_event *event,
                     const struct timeval *when, void *self);

  SoundSource *source_ = nullptr;
  pa_threaded_mainloop *loop_ = nullptr;
  pa_context *context_ = nullptr;
  pa_stream *stream_ = nullptr;
  // Looks every so often whether the server still asks for sound.
  pa_time_event *watch_ = nullptr;
  bool ready_ = false;
  bool lost_ = false;
  // The server has started playing the stream.
  bool playing_ = false;
  // When the server last asked for sound (PulseAudio's clock, µs).
  std::uint64_t lastRequest_ = 0;
  // When the last frame written will be heard, in nanoseconds of the steady
  // clock; 0: nothing is.
  std::atomic<std::int64_t> heardAtNs_{0};
  std::array<float, 2 * kBlockFrames> interleaved_{};
};

} // namespace cantalo
