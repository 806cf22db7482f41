#include "platform/fluidsynth/pulseoutput.h"

#include <pulse/context.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <chrono>

namespace cantalo {

namespace {

// The sound the server holds ahead of what is heard. It is rendered and
// handed over in 64-frame blocks, so it is topped up every 1.5 ms and a busy
// machine can stall the output for this long before the sound breaks up; a
// halt empties it at once (a flush), so it does not delay the silence. What
// is heard trails the position by less than this, about 18 ms on average
// (the server counts its own share in it).
constexpr int kBufferMs = 40;
// How long connecting to the server and opening the stream may take.
constexpr pa_usec_t kConnectTimeout = 2 * PA_USEC_PER_SEC;
// A stream that has started playing and that the server asks nothing of
// for this long has stalled. (Before it starts, an idle sink may take as
// long as its largest latency, two seconds for a null sink, to ask.)
constexpr pa_usec_t kStallTimeout = 2 * PA_USEC_PER_SEC;
constexpr pa_usec_t kWatchPeriod = 100 * PA_USEC_PER_MSEC;

std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

} // namespace

PulseOutput::~PulseOutput() { Stop(); }

template <typename Done>
bool PulseOutput::WaitUntil(std::uint64_t deadline, Done done) {
  pa_time_event *wake = pa_context_rttime_new(context_, deadline, OnWake, this);
  while (!done() && pa_rtclock_now() < deadline) {
    pa_threaded_mainloop_wait(loop_);
  }
  if (wake != nullptr) {
    pa_threaded_mainloop_get_api(loop_)->time_free(wake);
  }
  return done();
}

bool PulseOutput::Start(SoundSource &source) {
  Stop();
  source_ = &source;
  lost_ = false;
  ready_ = false;
  playing_ = false;
  loop_ = pa_threaded_mainloop_new();
  if (loop_ == nullptr) {
    return false;
  }
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Cantalo");
  if (context_ == nullptr) {
    Stop();
    return false;
  }
  pa_context_set_state_callback(context_, OnContextState, this);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 ||
      pa_threaded_mainloop_start(loop_) < 0) {
    Stop();
    return false;
  }
  pa_threaded_mainloop_lock(loop_);
  const pa_usec_t deadline = pa_rtclock_now() + kConnectTimeout;
  bool started =
      WaitUntil(deadline,
                [this] {
                  return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
                         pa_context_get_state(context_) == PA_CONTEXT_READY;
                }) &&
      pa_context_get_state(context_) == PA_CONTEXT_READY;
  if (started) {
    pa_sample_spec format{};
    format.format = PA_SAMPLE_FLOAT32NE;
    format.rate = static_cast<std::uint32_t>(SampleRate());
    format.channels = 2;
    stream_ = pa_stream_new(context_, "Karaoke song", &format, nullptr);
    started = stream_ != nullptr;
  }
  if (started) {
    const auto bytesPerFrame = static_cast<std::uint32_t>(2 * sizeof(float));
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength =
        static_cast<std::uint32_t>(SampleRate() * kBufferMs / 1000) *
        bytesPerFrame;
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = kBlockFrames * bytesPerFrame;
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    pa_stream_set_state_callback(stream_, OnStreamState, this);
    pa_stream_set_write_callback(stream_, OnWrite, this);
    pa_stream_set_suspended_callback(stream_, OnSuspended, this);
    pa_stream_set_started_callback(stream_, OnStarted, this);
    // What is written now is heard this much later, as the server says.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY |
        PA_STREAM_AUTO_TIMING_UPDATE);
    started =
        pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr,
                                   nullptr) == 0 &&
        WaitUntil(deadline,
                  [this] {
                    return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)) ||
                           pa_stream_get_state(stream_) == PA_STREAM_READY;
                  }) &&
        pa_stream_get_state(stream_) == PA_STREAM_READY &&
        pa_stream_is_suspended(stream_) != 1;
  }
  if (started) {
    ready_ = true;
    lastRequest_ = pa_rtclock_now();
    watch_ = pa_context_rttime_new(context_, lastRequest_ + kWatchPeriod,
                                   OnWatch, this);
  }
  pa_threaded_mainloop_unlock(loop_);
  if (!started) {
    Stop();
  }
  return started;
}

void PulseOutput::Stop() {
  if (loop_ == nullptr) {
    source_ = nullptr;
    return;
  }
  pa_threaded_mainloop_lock(loop_);
  if (watch_ != nullptr) {
    pa_threaded_mainloop_get_api(loop_)->time_free(watch_);
    watch_ = nullptr;
  }
  if (stream_ != nullptr) {
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_suspended_callback(stream_, nullptr, nullptr);
    pa_stream_set_started_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }
  if (context_ != nullptr) {
    // Closing the connection drops what the server still holds of ours.
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
  ready_ = false;
  pa_threaded_mainloop_unlock(loop_);
  // Ends PulseAudio's thread, which at most finishes the block it renders.
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
  loop_ = nullptr;
  source_ = nullptr;
  heardAtNs_ = 0;
}

double PulseOutput::LatencyMs() const {
  const std::int64_t heardAt = heardAtNs_.load();
  if (heardAt == 0) {
    return 0;
  }
  return std::max(0.0, static_cast<double>(heardAt - SteadyNs()) / 1e6);
}

void PulseOutput::Cork(bool corked) {
  if (!corked || loop_ == nullptr) {
    return;
  }
  pa_threaded_mainloop_lock(loop_);
  if (stream_ != nullptr && ready_ && !lost_) {
    // The server drops the song it still holds; the blocks rendered from
    // here on are silent. Nothing waits for the server's answer.
    pa_operation *flush = pa_stream_flush(stream_, nullptr, nullptr);
    if (flush != nullptr) {
      pa_operation_unref(flush);
    }
  }
  pa_threaded_mainloop_unlock(loop_);
}

void PulseOutput::Lose() {
  if (lost_ || !ready_) {
    return;
  }
  lost_ = true;
  heardAtNs_ = 0;
  source_->OutputLost();
}

void PulseOutput::OnContextState(pa_context *context, void *data) {
  auto *self = static_cast<PulseOutput *>(data);
  if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
    // The server went away.
    self->Lose();
  }
  pa_threaded_mainloop_signal(self->loop_, 0);
}

void PulseOutput::OnStreamState(pa_stream *stream, void *data) {
  auto *self = static_cast<PulseOutput *>(data);
  if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
    self->Lose();
  }
  pa_threaded_mainloop_signal(self->loop_, 0);
}

void PulseOutput::OnSuspended(pa_stream *stream, void *data) {
  // A suspended sink takes no more sound: the song would halt with it.
  if (pa_stream_is_suspended(stream) == 1) {
    static_cast<PulseOutput *>(data)->Lose();
  }
}

void PulseOutput::OnStarted(pa_stream *, void *data) {
  auto *self = static_cast<PulseOutput *>(data);
  self->playing_ = true;
  self->lastRequest_ = pa_rtclock_now();
}

void PulseOutput::OnWrite(pa_stream *stream, std::size_t bytes, void *data) {
  auto *self = static_cast<PulseOutput *>(data);
  if (self->lost_) {
    return;
  }
  self->lastRequest_ = pa_rtclock_now();
  std::array<float, kBlockFrames> left{};
  std::array<float, kBlockFrames> right{};
  constexpr std::size_t kFrameBytes = 2 * sizeof(float);
  // All the server asks for, in blocks and a last short one: a stream
  // starts only once its buffer is full, and the server asks again only
  // for what it has played since.
  while (bytes >= kFrameBytes) {
    const std::size_t frames =
        std::min<std::size_t>(kBlockFrames, bytes / kFrameBytes);
    self->source_->Render(static_cast<int>(frames), left.data(), right.data());
    for (std::size_t i = 0; i < frames; ++i) {
      self->interleaved_[2 * i] = left[i];
      self->interleaved_[2 * i + 1] = right[i];
    }
    if (pa_stream_write(stream, self->interleaved_.data(), frames * kFrameBytes,
                        nullptr, 0, PA_SEEK_RELATIVE) < 0) {
      self->Lose();
      return;
    }
    bytes -= frames * kFrameBytes;
  }
  pa_usec_t latency = 0;
  int negative = 0;
  if (pa_stream_get_latency(stream, &latency, &negative) == 0) {
    const auto latencyNs =
        negative != 0 ? 0 : static_cast<std::int64_t>(latency) * 1000;
    self->heardAtNs_ = SteadyNs() + latencyNs;
  }
}

void PulseOutput::OnWatch(pa_mainloop_api *, pa_time_event *event,
                          const struct timeval *, void *data) {
  auto *self = static_cast<PulseOutput *>(data);
  const pa_usec_t now = pa_rtclock_now();
  if (self->playing_ && now - self->lastRequest_ > kStallTimeout) {
    self->Lose();
  }
  if (!self->lost_) {
    pa_context_rttime_restart(self->context_, event, now + kWatchPeriod);
  }
}

void PulseOutput::OnWake(pa_mainloop_api *, pa_time_event *,
                         const struct timeval *, void *data) {
  pa_threaded_mainloop_signal(static_cast<PulseOutput *>(data)->loop_, 0);
}

} // namespace cantalo
