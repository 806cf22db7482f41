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

// How long connecting to the server and opening the stream may take.
constexpr pa_usec_t kConnectTimeout = 2 * PA_USEC_PER_SEC;
// A stream that plays and that the server asks nothing of for this long has
// stalled.
constexpr pa_usec_t kStallTimeout = 2 * PA_USEC_PER_SEC;
constexpr std::size_t kFrameBytes = 2 * sizeof(float);

std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Sends a stream command whose answer nothing waits for.
void Send(pa_operation *operation) {
  if (operation != nullptr) {
    pa_operation_unref(operation);
  }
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
  resting_ = true;
  restingSeen_ = true;
  flushOnPlay_ = false;
  sinkLatencyUs_ = 0;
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
    const auto framesIn = [this](int milliseconds) {
      return static_cast<std::uint32_t>(SampleRate() * milliseconds / 1000);
    };
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = framesIn(kBufferMs) * kFrameBytes;
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = framesIn(kPeriodMs) * kFrameBytes;
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    pa_stream_set_state_callback(stream_, OnStreamState, this);
    pa_stream_set_write_callback(stream_, OnWrite, this);
    pa_stream_set_suspended_callback(stream_, OnSuspended, this);
    // What is written now is heard this much later, as the server says;
    // the buffer is the whole latency, the server's share in it.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY |
        PA_STREAM_AUTO_TIMING_UPDATE);
    // Connected uncorked, so that a sink suspended because nothing played
    // wakes for it and one suspended on purpose is seen; corked at once
    // after, as nothing plays yet.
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
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(loop_);
    fill_ = api->defer_new(api, OnFill, this);
    api->defer_enable(fill_, 0);
    watch_ = pa_context_rttime_new(context_, PA_USEC_INVALID, OnWatch, this);
    started = fill_ != nullptr && watch_ != nullptr;
  }
  if (started) {
    ready_ = true;
    if (const char *sink = pa_stream_get_device_name(stream_)) {
      sink_ = sink;
    }
    Send(pa_stream_cork(stream_, 1, nullptr, nullptr));
  }
  pa_threaded_mainloop_unlock(loop_);
  if (!started) {
    Stop();
  }
  return started;
}

std::string PulseOutput::Device() const {
  return sink_.empty() ? std::string(Name()) : "pulseaudio:" + sink_;
}

void PulseOutput::Stop() {
  if (loop_ == nullptr) {
    source_ = nullptr;
    return;
  }
  pa_threaded_mainloop_lock(loop_);
  pa_mainloop_api *api = pa_threaded_mainloop_get_api(loop_);
  if (watch_ != nullptr) {
    api->time_free(watch_);
    watch_ = nullptr;
  }
  if (fill_ != nullptr) {
    api->defer_free(fill_);
    fill_ = nullptr;
  }
  if (stream_ != nullptr) {
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_suspended_callback(stream_, nullptr, nullptr);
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
  resting_ = true;
  restingSeen_ = true;
  pa_threaded_mainloop_unlock(loop_);
  // Ends PulseAudio's thread, which at most finishes the period it renders.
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
  if (loop_ == nullptr) {
    return;
  }
  pa_threaded_mainloop_lock(loop_);
  if (stream_ != nullptr && ready_ && !lost_) {
    if (corked) {
      // The server drops the song it still holds (a stop silences at once,
      // whatever the buffer), and nothing renders until the next play.
      // Nothing waits for the server's answer.
      if (!resting_ || flushOnPlay_) {
        Rest(true);
      }
    } else if (resting_) {
      if (flushOnPlay_) {
        // The silence held since the last song's end would delay this one.
        Send(pa_stream_flush(stream_, nullptr, nullptr));
        flushOnPlay_ = false;
      }
      resting_ = false;
      restingSeen_ = false;
      tail_.Reset();
      // The server plays as soon as the stream holds its buffer, which the
      // client thread writes next; the first period's wait starts now.
      Send(pa_stream_cork(stream_, 0, nullptr, nullptr));
      ArmWatch();
      pa_threaded_mainloop_get_api(loop_)->defer_enable(fill_, 1);
    }
  }
  pa_threaded_mainloop_unlock(loop_);
}

void PulseOutput::Rest(bool flush) {
  resting_ = true;
  restingSeen_ = true;
  heardAtNs_ = 0;
  pa_threaded_mainloop_get_api(loop_)->defer_enable(fill_, 0);
  DisarmWatch();
  Send(pa_stream_cork(stream_, 1, nullptr, nullptr));
  if (flush) {
    Send(pa_stream_flush(stream_, nullptr, nullptr));
  }
  flushOnPlay_ = !flush;
}

void PulseOutput::ArmWatch() {
  pa_context_rttime_restart(context_, watch_, pa_rtclock_now() + kStallTimeout);
}

void PulseOutput::DisarmWatch() {
  pa_context_rttime_restart(context_, watch_, PA_USEC_INVALID);
}

void PulseOutput::Lose() {
  if (lost_ || !ready_) {
    return;
  }
  lost_ = true;
  heardAtNs_ = 0;
  source_->OutputLost();
}

void PulseOutput::Write(std::size_t bytes) {
  // When the sound written so far will be heard: the server's latency for
  // the stream now; when the server's figures are not back (just after a
  // flush), the end of what was written before, or, with nothing before,
  // the sink's own latency as the server last said.
  const std::int64_t now = SteadyNs();
  std::int64_t queuedUntilNs = now;
  pa_usec_t latency = 0;
  int negative = 0;
  if (pa_stream_get_latency(stream_, &latency, &negative) == 0) {
    queuedUntilNs +=
        negative != 0 ? 0 : static_cast<std::int64_t>(latency) * 1000;
    if (const pa_timing_info *timing = pa_stream_get_timing_info(stream_)) {
      sinkLatencyUs_ = timing->sink_usec;
    }
  } else if (heardAtNs_.load() > now) {
    queuedUntilNs = heardAtNs_.load();
  } else {
    queuedUntilNs += static_cast<std::int64_t>(sinkLatencyUs_) * 1000;
  }
  long written = 0;
  // All the server asks for: a stream starts only once its buffer is full,
  // and the server asks again only for what it has played since.
  while (bytes >= kFrameBytes && !resting_) {
    const auto frames = static_cast<int>(
        std::min<std::size_t>(kMostFrames, bytes / kFrameBytes));
    const bool playing = source_->Playing();
    source_->Render(frames, left_.data(), right_.data());
    for (int i = 0; i < frames; ++i) {
      interleaved_[2 * static_cast<std::size_t>(i)] = left_[i];
      interleaved_[2 * static_cast<std::size_t>(i) + 1] = right_[i];
    }
    written += frames;
    // Told as soon as the source has moved on, before the write: the
    // position and the latency go forward together.
    heardAtNs_ =
        queuedUntilNs + static_cast<std::int64_t>(static_cast<double>(written) *
                                                  1e9 / SampleRate());
    if (pa_stream_write(stream_, interleaved_.data(),
                        static_cast<std::size_t>(frames) * kFrameBytes, nullptr,
                        0, PA_SEEK_RELATIVE) < 0) {
      Lose();
      return;
    }
    bytes -= static_cast<std::size_t>(frames) * kFrameBytes;
    // After the song's end the sound rings on until it has faded; what the
    // server still holds then is silence.
    if (!playing && tail_.Faded(left_.data(), right_.data(), frames)) {
      Rest(false);
    }
  }
  if (!resting_) {
    ArmWatch();
  }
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
  // A suspended sink takes no more sound: the song would halt with it. A
  // sink the server suspends while the stream rests wakes when it plays.
  auto *self = static_cast<PulseOutput *>(data);
  if (pa_stream_is_suspended(stream) == 1 && !self->resting_) {
    self->Lose();
  }
}

void PulseOutput::OnWrite(pa_stream *, std::size_t bytes, void *data) {
  auto *self = static_cast<PulseOutput *>(data);
  // While resting the server's requests wait; the next play answers them.
  if (!self->lost_ && !self->resting_) {
    self->Write(bytes);
  }
}

void PulseOutput::OnFill(pa_mainloop_api *api, pa_defer_event *event,
                         void *data) {
  api->defer_enable(event, 0);
  auto *self = static_cast<PulseOutput *>(data);
  const std::size_t asked = pa_stream_writable_size(self->stream_);
  if (!self->lost_ && !self->resting_ &&
      asked != static_cast<std::size_t>(-1)) {
    self->Write(asked);
  }
}

void PulseOutput::OnWatch(pa_mainloop_api *, pa_time_event *,
                          const struct timeval *, void *data) {
  auto *self = static_cast<PulseOutput *>(data);
  if (!self->resting_) {
    self->Lose();
  }
}

void PulseOutput::OnWake(pa_mainloop_api *, pa_time_event *,
                         const struct timeval *, void *data) {
  pa_threaded_mainloop_signal(static_cast<PulseOutput *>(data)->loop_, 0);
}

} // namespace cantalo
