#pragma once

#include "platform/qt/textdecoder.h"
#include "platform/qt/textwidthcache.h"
#include "platform/surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

// The lyric surface's measuring on threads of its own: a measurer per
// thread, each with a font made on it, and the threads that run them.
namespace cantalo {

// The advance of the glyph of byte `c`, without shaping a text around it,
// as the surface and its measuring threads alike take a character's width;
// nothing when the byte is not one character on its own (then the text is
// measured).
std::optional<double> GlyphAdvance(const TextDecoder &decoder,
                                   const QFontMetricsF &metrics, char c);

// What a measuring thread needs to measure as the surface does for one run:
// its font, encoding and resolution, and the widths it keeps (read only).
struct MeasuringSetup {
  SurfaceFont font;
  TextEncoding encoding = TextEncoding::Windows1252;
  int dotsPerMeterX = 0;
  int dotsPerMeterY = 0;
  const TextWidthCache *kept = nullptr;
  KnownCharWidths chars;
};

// Measures as the lyric surface does, on one thread of its own, in a font
// and decoder made on that thread: the toolkit's fonts keep their shaping
// data per thread and fill it lazily, so a font is never shared between
// threads. It reads the widths the surface kept (left unchanged while it
// works) and keeps what it measures itself.
class ThreadMeasurer final : public TextMeasurer {
public:
  // Ready for a run in `setup`; the font is made again only when the font,
  // encoding or resolution changed.
  void Start(const MeasuringSetup &setup);

  double TextWidth(std::string_view text) const override;
  double CharWidth(char c) const override;

  // Lets go of the font; called on the measurer's thread.
  void Release();

  // What this measurer measured itself in the last run, to be kept by the
  // surface.
  TextWidths &Measured() { return measured_; }
  const KnownCharWidths &Chars() const { return chars_; }

  // Called once a run, on the measurer's thread, before the first text it
  // has to measure itself (none when every width was kept).
  void OnFirstMiss(std::function<void()> call) {
    onFirstMiss_ = std::move(call);
  }

private:
  void Missed() const;
  // Makes the font, its metrics and the decoder, once.
  void Ready() const;

  const MeasuringSetup *setup_ = nullptr; // the current run's
  SurfaceFont font_;
  TextEncoding encoding_ = TextEncoding::Windows1252;
  int dotsPerMeterX_ = 0;
  int dotsPerMeterY_ = 0;
  mutable KnownCharWidths chars_;
  mutable QImage device_;
  mutable std::optional<QFont> qfont_;
  mutable std::optional<QFontMetricsF> metrics_;
  mutable std::optional<TextDecoder> decoder_;
  mutable QString decoded_;
  mutable TextWidths measured_;
  mutable bool missed_ = false;
  std::function<void()> onFirstMiss_;
};

// Threads that measure for the surface, started when first needed and kept
// (each with its font) until the surface goes, waiting while there is no
// run.
class MeasuringThreads {
public:
  MeasuringThreads() = default;
  MeasuringThreads(const MeasuringThreads &) = delete;
  MeasuringThreads &operator=(const MeasuringThreads &) = delete;
  ~MeasuringThreads();

  // Runs `work` on the caller's thread with `own` and on up to `count`
  // threads more (fewer when no more can be started), with measurers set up
  // by `setup`. A thread that wakes only after the caller is done sits the
  // run out: by then the work is done. Afterwards `keep` gets each measurer
  // that worked.
  void Run(unsigned count, const MeasuringSetup &setup,
           const std::function<void(const TextMeasurer &)> &work,
           ThreadMeasurer &own,
           const std::function<void(ThreadMeasurer &)> &keep);

private:
  struct Worker {
    std::thread thread;
    ThreadMeasurer measurer;
    std::uint64_t run = 0; // the last run it worked in
  };

  void Loop(Worker *worker, std::size_t index);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  bool stop_ = false;
  std::uint64_t run_ = 0;      // the number of the latest run
  unsigned wanted_ = 0;        // how many workers it may run on
  bool open_ = false;          // whether a worker may start on it now
  unsigned started_ = 0;       // the workers that started on it
  unsigned finishedCount_ = 0; // of them, those done
  const MeasuringSetup *setup_ = nullptr;
  const std::function<void(const TextMeasurer &)> *work_ = nullptr;
  std::vector<std::unique_ptr<Worker>> workers_;
};

} // namespace cantalo
