#pragma once

#include "platform/fluidsynth/soundoutput.h"
#include "platform/fluidsynth/tailwatch.h"

#include <array>
#include <atomic>
#include <cstdint>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_defer_event;
struct pa_mainloop_api;

namespace cantalo {

// A PulseAudio stream of the device's own (PipeWire's pulse server serves it
// too), on the server the environment names (PULSE_SERVER), else the
// user's. It renders on PulseAudio's own client thread, in periods of
// several milliseconds as the server asks for them, and never waits on the
// server: its writes do not block, and stopping returns at once whatever the
// server does. While corked, and once a song has ended by itself and its
// sound has faded, the stream is corked at the server and nothing renders:
// the client thread sleeps. A server that goes away, a sink that is
// suspended while the stream plays, or a server that asks for no sound for
// two seconds while it plays, is told once as OutputLost.
class PulseOutput final : public SoundOutput {
public:
  // The sound the stream holds ahead of what is heard, the server's share
  // included; what is heard trails what was rendered by about this, and
  // the position takes it off (LatencyMs). A halt empties it at once (a
  // flush), so it does not delay the silence.
  static constexpr int kBufferMs = 75;
  // The server asks for sound once this much of it has been played: the
  // client thread wakes about 1000 / kPeriodMs times a second while a song
  // plays, and a busy machine may hold it up for kBufferMs - kPeriodMs
  // before the sound breaks up.
  static constexpr int kPeriodMs = 25;

  PulseOutput() = default;
  ~PulseOutput() override;
  PulseOutput(const PulseOutput &) = delete;
  PulseOutput &operator=(const PulseOutput &) = delete;

  static constexpr double kRate = 44100;

  // "pulseaudio:" and the name of the sink the stream plays on.
  std::string Device() const override;
  const char *Name() const override { return "pulseaudio"; }
  double SampleRate() const override { return kRate; }
  // Connects within two seconds or gives up; false also when the sink the
  // stream lands on is suspended. The stream starts corked.
  bool Start(SoundSource &source) override;
  void Stop() override;
  // Corked: the server drops what it holds of the song and the stream is
  // corked. Uncorked: the stream is filled on the client thread and plays.
  void Cork(bool corked) override;
  // When the last frame written will be heard, as the server's latency said
  // just before it was written, less the time since: the server asks for
  // sound in periods and plays on in between.
  double LatencyMs() const override;
  bool LatencyCountsDown() const override { return true; }

  // Whether the stream rests now (corked at the server, nothing rendered).
  bool Resting() const { return restingSeen_.load(); }

private:
  // Frames rendered at once; a larger request is written in several.
  static constexpr int kMostFrames = 2048;

  // Waits, the loop locked, until `done` or the deadline.
  template <typename Done> bool WaitUntil(std::uint64_t deadline, Done done);
  // Renders and writes `bytes` of sound; the loop is locked.
  void Write(std::size_t bytes);
  // Corks the stream and stops rendering; `flush` drops what the server
  // holds. The loop is locked.
  void Rest(bool flush);
  // The stall watch goes off kStallTimeout from now, or not at all.
  void ArmWatch();
  void DisarmWatch();
  // Tells the source once that the stream is gone; the loop is locked.
  void Lose();
  static void OnContextState(pa_context *context, void *self);
  static void OnStreamState(pa_stream *stream, void *self);
  static void OnWrite(pa_stream *stream, std::size_t bytes, void *self);
  static void OnSuspended(pa_stream *stream, void *self);
  static void OnFill(pa_mainloop_api *api, pa_defer_event *event, void *self);
  static void OnWatch(pa_mainloop_api *api, pa_time_event *event,
                      const struct timeval *when, void *self);
  static void OnWake(pa_mainloop_api *api, pa_time_event *event,
                     const struct timeval *when, void *self);

  SoundSource *source_ = nullptr;
  pa_threaded_mainloop *loop_ = nullptr;
  pa_context *context_ = nullptr;
  pa_stream *stream_ = nullptr;
  // Goes off when the server has asked for nothing for too long while the
  // stream plays.
  pa_time_event *watch_ = nullptr;
  // Fills the stream on the client thread once it is uncorked.
  pa_defer_event *fill_ = nullptr;
  bool ready_ = false;
  // The sink the stream plays on, as the server named it once ready.
  std::string sink_;
  bool lost_ = false;
  // Corked at the server; nothing renders. Guarded by the loop's lock.
  bool resting_ = true;
  std::atomic<bool> restingSeen_{true};
  // Rested at a song's end without a flush: the server still holds a
  // buffer of silence, dropped when the stream plays again.
  bool flushOnPlay_ = false;
  // The sink's own latency as the server last said, µs.
  std::uint64_t sinkLatencyUs_ = 0;
  // When the last frame written will be heard, in nanoseconds of the steady
  // clock; 0: nothing is.
  std::atomic<std::int64_t> heardAtNs_{0};
  TailWatch tail_{kRate};
  std::array<float, kMostFrames> left_{};
  std::array<float, kMostFrames> right_{};
  std::array<float, 2 * kMostFrames> interleaved_{};
};

} // namespace cantalo
