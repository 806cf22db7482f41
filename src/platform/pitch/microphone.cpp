/*
 * Records mono float samples from a PulseAudio source and hands each piece to a listener with its
 * capture time. A connection runs the library's loop on its own thread; callers take the loop's
 * lock to touch the context or stream, while the read and state callbacks run on that thread with
 * the lock held. Opening connects first, then starts the stream; closing silences the callbacks,
 * drops the stream, and only then stops the loop.
 */
#include "platform/pitch/microphone.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace cantalo {

namespace {

constexpr const char *kAppName = "Cantalo";

// A main loop of the sound library on a thread of its own, with a context
// connected to the server. Every wait on the server is bounded.
struct Connection {
  pa_threaded_mainloop *loop = nullptr;
  pa_context *context = nullptr;

  // A failure leaves whatever was created in place; Release copes with a half-made connection and
  // has to be called either way.
  bool Connect(std::chrono::milliseconds timeout, std::string &error) {
    loop = pa_threaded_mainloop_new();
    if (loop == nullptr) {
      error = "the sound library cannot start";
      return false;
    }
    context = pa_context_new(pa_threaded_mainloop_get_api(loop), kAppName);
    if (context == nullptr) {
      error = "the sound library cannot start";
      return false;
    }
    pa_context_set_state_callback(
        context,
        [](pa_context *, void *data) {
          pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(data),
                                      0);
        },
        loop);
    // The loop's thread starts only after the connect call, so the context needs no lock up to
    // here. The flag keeps the library from starting a server when none runs.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) <
            0 ||
        pa_threaded_mainloop_start(loop) < 0) {
      error = "no sound server answers";
      return false;
    }
    pa_threaded_mainloop_lock(loop);
    // A refused connection ends the wait at once instead of using up the timeout, which is why the
    // state is checked again afterwards.
    const bool ready = WaitFor(
        [&] {
          const auto state = pa_context_get_state(context);
          return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        },
        timeout);
    const bool good =
        ready && pa_context_get_state(context) == PA_CONTEXT_READY;
    pa_threaded_mainloop_unlock(loop);
    if (!good) {
      error = "no sound server answers";
    }
    return good;
  }

  // With the loop locked: waits until `done`, at most `timeout` (the loop's
  // callbacks signal it).
  template <typename Done>
  bool WaitFor(Done done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is looked at before the deadline, so something already done succeeds even with
    // a zero timeout.
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) {
        return false;
      }
      // The loop's callbacks run meanwhile; a short look every millisecond
      // keeps the deadline when the server says nothing.
      pa_threaded_mainloop_unlock(loop);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      pa_threaded_mainloop_lock(loop);
    }
    return true;
  }

  // Stops the thread and frees; never waits on the server.
  void Release() {
    // Stopping joins the loop's thread, so it must be called without the lock held. After it no
    // callback can run, and the context can be taken down unlocked; the loop goes last because the
    // context uses it.
    if (loop != nullptr) {
      pa_threaded_mainloop_stop(loop);
    }
    if (context != nullptr) {
      pa_context_disconnect(context);
      pa_context_unref(context);
      context = nullptr;
    }
    if (loop != nullptr) {
      pa_threaded_mainloop_free(loop);
      loop = nullptr;
    }
  }
};

} // namespace

std::vector<MicrophoneSource>
ListMicrophoneSources(std::chrono::milliseconds timeout) {
  struct Listing {
    std::vector<MicrophoneSource> sources;
    bool done = false;
  } listing;
  Connection connection;
  std::string error;
  // The timeout applies to the connection and to the listing separately, so the call can take
  // about twice as long.
  if (connection.Connect(timeout, error)) {
    pa_threaded_mainloop_lock(connection.loop);
    pa_operation *operation = pa_context_get_source_info_list(
        connection.context,
        [](pa_context *, const pa_source_info *info, int eol, void *data) {
          auto &result = *static_cast<Listing *>(data);
          // The end of the list and a failed query both arrive here with a non-zero eol, and both
          // finish the wait.
          if (eol != 0 || info == nullptr) {
            result.done = true;
            return;
          }
          result.sources.push_back(
              {info->name,
               info->description != nullptr ? info->description : info->name,
               info->monitor_of_sink != PA_INVALID_INDEX});
        },
        &listing);
    if (operation != nullptr) {
      connection.WaitFor([&] { return listing.done; }, timeout);
      // After a timeout the query may still be pending with a pointer to the local listing;
      // cancelling under the lock keeps its callback from writing there later.
      pa_operation_cancel(operation);
      pa_operation_unref(operation);
    }
    pa_threaded_mainloop_unlock(connection.loop);
  }
  connection.Release();
  // A list cut short by the timeout is dropped whole, not returned in part.
  return listing.done ? listing.sources : std::vector<MicrophoneSource>{};
}

// The loop's thread writes the failure flag, the latency and the error while the caller's thread
// reads them, hence the atomics and the mutex.
struct Microphone::Impl {
  Connection connection;
  pa_stream *stream = nullptr;
  Listener listener;
  FailureListener onFailure;
  int rate = 44100;
  std::atomic<bool> failed{false};
  std::atomic<double> latencyMs{0};
  mutable std::mutex errorMutex;
  std::string error;

  void SetError(std::string text) {
    std::lock_guard lock(errorMutex);
    error = std::move(text);
  }

  // The listener is called from inside the loop, so a slow one holds up the stream, and it must
  // not call Open or Close, which lock and stop that same loop.
  static void OnRead(pa_stream *stream, std::size_t, void *data) {
    auto &self = *static_cast<Impl *>(data);
    const void *bytes = nullptr;
    std::size_t size = 0;
    while (pa_stream_readable_size(stream) > 0) {
      // The stream's latency covers the source's and all not read yet, so
      // the first sample of what is read now was captured that long ago.
      pa_usec_t latency = 0;
      int negative = 0;
      const bool known =
          pa_stream_get_latency(stream, &latency, &negative) == 0;
      const auto now = std::chrono::steady_clock::now();
      if (pa_stream_peek(stream, &bytes, &size) < 0) {
        return;
      }
      // Size zero means the buffer is empty, and there is nothing to drop.
      if (size == 0) {
        break;
      }
      // No bytes but a size means a hole in the recording: the listener is not told, yet the hole
      // must still be dropped below for reading to move on.
      if (bytes != nullptr) {
        const double ms = known && negative == 0
                              ? static_cast<double>(latency) / 1000.0
                              : 0.0;
        self.latencyMs = ms;
        // A latency of 32500 microseconds gives 32.5 ms, and a capture time that far before now.
        // An unknown or negative latency counts as zero.
        const auto captured = now - std::chrono::microseconds(
                                        static_cast<long long>(ms * 1000.0));
        // The samples belong to the library until the drop below, so a listener must copy what it
        // keeps.
        const std::span samples(static_cast<const float *>(bytes),
                                size / sizeof(float));
        if (self.listener) {
          self.listener(samples, captured);
        }
      }
      pa_stream_drop(stream);
    }
  }

  static void OnState(pa_stream *stream, void *data) {
    auto &self = *static_cast<Impl *>(data);
    const auto state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
      self.SetError("the microphone's stream ended");
      // The reason is stored before the flag is raised, and the exchange lets only the first
      // ending call the listener.
      if (!self.failed.exchange(true) && self.onFailure) {
        self.onFailure();
      }
    }
    pa_threaded_mainloop_signal(self.connection.loop, 0);
  }
};

Microphone::Microphone() = default;

Microphone::~Microphone() { Close(); }

bool Microphone::Open(const std::string &source, int rate, Listener listener,
                      std::chrono::milliseconds timeout,
                      FailureListener onFailure) {
  Close();
  impl_ = std::make_shared<Impl>();
  Impl &self = *impl_;
  // Set before the stream exists, as samples may arrive before Open returns.
  self.listener = std::move(listener);
  self.rate = rate;
  std::string error;
  if (!self.connection.Connect(timeout, error)) {
    self.SetError(error);
    self.failed = true;
    return false;
  }
  pa_threaded_mainloop_lock(self.connection.loop);
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE,
                              static_cast<std::uint32_t>(rate), 1};
  self.stream =
      pa_stream_new(self.connection.context, "Singer", &format, nullptr);
  bool ready = false;
  if (self.stream != nullptr) {
    pa_stream_set_read_callback(self.stream, Impl::OnRead, &self);
    pa_stream_set_state_callback(self.stream, Impl::OnState, &self);
    // Pieces of about 25 ms, as the output's periods: the source (and a
    // monitor's sink) is asked for no shorter latency, so the server and
    // this thread wake about 40 times a second, not 100; the detector
    // takes two or three of its 10 ms hops from each piece, each timed from
    // its own samples.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    // The whole-number division comes first, so the size is always whole samples: 44100 / 40 is
    // 1102, times 4 is 4408 bytes.
    attr.fragsize = static_cast<std::uint32_t>(rate / 40 * sizeof(float));
    // The timing flags let OnRead get a latency without asking the server each time. The stream
    // may not be moved to another source, so it ends when its own goes.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
        PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(self.stream, source.c_str(), &attr, flags) ==
        0) {
      ready = self.connection.WaitFor(
          [&] {
            const auto state = pa_stream_get_state(self.stream);
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
          },
          timeout);
      ready = ready && pa_stream_get_state(self.stream) == PA_STREAM_READY;
    }
  }
  pa_threaded_mainloop_unlock(self.connection.loop);
  if (!ready) {
    self.SetError("the input " + source + " cannot be recorded");
    self.failed = true;
    Close();
    return false;
  }
  self.failed = false;
  // Handed over only once the stream is ready: a failure while opening is told by the return value
  // and Error() instead.
  self.onFailure = std::move(onFailure);
  return true;
}

void Microphone::Close() {
  if (!impl_) {
    return;
  }
  Impl &self = *impl_;
  if (self.connection.loop != nullptr) {
    pa_threaded_mainloop_lock(self.connection.loop);
    if (self.stream != nullptr) {
      // The callbacks go first, so that our own disconnect is not taken for a stream that failed.
      pa_stream_set_read_callback(self.stream, nullptr, nullptr);
      pa_stream_set_state_callback(self.stream, nullptr, nullptr);
      pa_stream_disconnect(self.stream);
      pa_stream_unref(self.stream);
      self.stream = nullptr;
    }
    pa_threaded_mainloop_unlock(self.connection.loop);
  }
  self.connection.Release();
  // Keep the error of a failed open for the caller.
  auto kept = std::make_shared<Impl>();
  kept->failed = self.failed.load();
  // Error() reads through impl_, so this must come before the replacement. The new state has no
  // stream and no latency, only the failure flag and its reason.
  kept->SetError(Error());
  impl_ = kept;
}

// A stream that ended on its own still counts as open until Close; Failed() tells the two apart.
bool Microphone::IsOpen() const { return impl_ && impl_->stream != nullptr; }

bool Microphone::Failed() const { return impl_ && impl_->failed; }

std::string Microphone::Error() const {
  if (!impl_) {
    return {};
  }
  std::lock_guard lock(impl_->errorMutex);
  return impl_->error;
}

// Zero before the first piece is read and again after Close.
double Microphone::LatencyMs() const {
  return impl_ ? impl_->latencyMs.load() : 0.0;
}

} // namespace cantalo
