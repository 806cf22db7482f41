/*
 * Measures text widths on the caller's thread and on helper threads that run the same work
 * function. Run publishes a run under the mutex, works itself, then waits for the helpers that
 * joined before it hands their measurers to `keep`. Each measurer looks a width up in the shared
 * caches first and makes its font at its first miss; the caller's first miss is also what opens
 * the run to the helpers. The setup and the work function are held by pointer, so they must
 * outlive that wait.
 */
#include "platform/qt/measuringthreads.h"

#include "platform/qt/qtcolour.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

namespace cantalo {

namespace {

bool SameFont(const SurfaceFont &a, const SurfaceFont &b) {
  return a.name == b.name && a.size == b.size && a.bold == b.bold &&
         a.italic == b.italic;
}

} // namespace

std::optional<double> GlyphAdvance(const TextDecoder &decoder,
                                   const QFontMetricsF &metrics, char c) {
  const QString decoded = decoder.Decode(std::string_view(&c, 1));
  // A byte that decodes to nothing or to several UTF-16 units has no single glyph to ask for.
  if (decoded.size() != 1) {
    return std::nullopt;
  }
  return metrics.horizontalAdvance(decoded[0]);
}

void ThreadMeasurer::Start(const MeasuringSetup &setup) {
  // Runs before the new values are stored, since it compares them with the last run's. With equal
  // ones the font survives and Ready returns early.
  if (!SameFont(font_, setup.font) || encoding_ != setup.encoding ||
      dotsPerMeterX_ != setup.dotsPerMeterX ||
      dotsPerMeterY_ != setup.dotsPerMeterY) {
    Release();
  }
  setup_ = &setup;
  chars_ = setup.chars;
  measured_.clear();
  missed_ = false;
  font_ = setup.font;
  encoding_ = setup.encoding;
  dotsPerMeterX_ = setup.dotsPerMeterX;
  dotsPerMeterY_ = setup.dotsPerMeterY;
}

double ThreadMeasurer::TextWidth(std::string_view text) const {
  const TextWidths &kept = setup_->kept->Newer();
  if (const auto found = kept.find(text); found != kept.end()) {
    return found->second;
  }
  // A hit here does not count as a miss, so it neither makes the font nor wakes helpers.
  const TextWidths &older = setup_->kept->Older();
  if (const auto found = older.find(text); found != older.end()) {
    // Kept again in the newer generation, as the surface does.
    measured_.emplace(text, found->second);
    return found->second;
  }
  if (const auto found = measured_.find(text); found != measured_.end()) {
    return found->second;
  }
  // Must come before decoder_ and metrics_ are used, which may be empty until then.
  Missed();
  decoder_->DecodeInto(text, decoded_);
  const double width = metrics_->horizontalAdvance(decoded_);
  measured_.emplace(text, width);
  return width;
}

double ThreadMeasurer::CharWidth(char c) const {
  if (const std::optional<double> known = chars_.Find(c)) {
    return *known;
  }
  Missed();
  const std::optional<double> glyph = GlyphAdvance(*decoder_, *metrics_, c);
  const double width = glyph ? *glyph : TextWidth(std::string_view(&c, 1));
  chars_.Keep(c, width);
  return width;
}

void ThreadMeasurer::Release() {
  metrics_.reset();
  qfont_.reset();
  decoder_.reset();
  device_ = QImage();
  decoded_ = QString();
}

void ThreadMeasurer::Missed() const {
  if (missed_) {
    return;
  }
  // Set first, so that the nested call from CharWidth through TextWidth returns at once.
  missed_ = true;
  Ready();
  if (onFirstMiss_) {
    onFirstMiss_();
  }
}

void ThreadMeasurer::Ready() const {
  if (metrics_) {
    return;
  }
  // A device of the surface's resolution, so the font resolves to the same
  // pixel size.
  device_ = QImage(1, 1, QImage::Format_RGB32);
  device_.setDotsPerMeterX(dotsPerMeterX_);
  device_.setDotsPerMeterY(dotsPerMeterY_);
  qfont_ = ToQFont(font_);
  metrics_.emplace(*qfont_, &device_);
  decoder_.emplace(encoding_);
}

MeasuringThreads::~MeasuringThreads() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (auto &worker : workers_) {
    worker->thread.join();
  }
}

void MeasuringThreads::Run(
    unsigned count, const MeasuringSetup &setup,
    const std::function<void(const TextMeasurer &)> &work, ThreadMeasurer &own,
    const std::function<void(ThreadMeasurer &)> &keep) {
  while (workers_.size() < count) {
    auto worker = std::make_unique<Worker>();
    try {
      // The index is the worker's place in workers_, taken before it is added there.
      worker->thread = std::thread(&MeasuringThreads::Loop, this, worker.get(),
                                   workers_.size());
    } catch (const std::system_error &) {
      break;
    }
    workers_.push_back(std::move(worker));
  }
  std::unique_lock<std::mutex> lock(mutex_);
  setup_ = &setup;
  work_ = &work;
  wanted_ = std::min(count, static_cast<unsigned>(workers_.size()));
  started_ = 0;
  finishedCount_ = 0;
  // Starts at 1 for the first run, so a new thread, whose `seen` is 0, takes it as new.
  ++run_;
  lock.unlock();
  // The caller works from the start, and wakes the others only when it has
  // something to measure: when every width was kept, threads would only
  // cost. They join as they wake.
  own.OnFirstMiss([this] {
    {
      const std::lock_guard<std::mutex> guard(mutex_);
      open_ = true;
    }
    wake_.notify_all();
  });
  std::exception_ptr failure;
  try {
    own.Start(setup);
    work(own);
  } catch (...) {
    // Not before the others are done with `work` and `setup`.
    failure = std::current_exception();
  }
  lock.lock();
  // Closed under the lock, so started_ can no longer grow while the wait compares the counts.
  open_ = false;
  finished_.wait(lock, [this] { return finishedCount_ == started_; });
  lock.unlock();
  if (failure) {
    std::rethrow_exception(failure);
  }
  keep(own);
  for (const auto &worker : workers_) {
    // Helpers that sat this run out still hold an earlier number and are passed over.
    if (worker->run == run_) {
      keep(worker->measurer);
    }
  }
}

void MeasuringThreads::Loop(Worker *worker, std::size_t index) {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // With three workers and wanted_ at 2, only indexes 0 and 1 join; `seen` stops one joining the
    // same run twice.
    wake_.wait(lock, [&] {
      return stop_ || (open_ && run_ != seen && index < wanted_);
    });
    if (stop_) {
      break;
    }
    seen = run_;
    // Counted before the lock is released, so Run cannot miss a helper already at work.
    ++started_;
    worker->run = run_;
    const MeasuringSetup &setup = *setup_;
    const auto &work = *work_;
    lock.unlock();
    worker->measurer.Start(setup);
    work(worker->measurer);
    lock.lock();
    ++finishedCount_;
    finished_.notify_all();
  }
  lock.unlock();
  // The font goes on the thread that made it.
  worker->measurer.Release();
}

} // namespace cantalo
