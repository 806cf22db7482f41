#include "platform/qt/qtsurface.h"

#include "platform/qt/qtcolour.h"
#include "platform/qt/textdecoder.h"

#include <QFile>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cantalo {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kHimetricPerInch = 2540;
constexpr double kInchesPerMetre = 1 / 0.0254;

// Conversions to whole pixels round to the nearest, halves to even.
int Pixel(double value) { return static_cast<int>(std::nearbyint(value)); }

QImage BlankImage(QSize size, double dpiX, double dpiY) {
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX * kInchesPerMetre)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY * kInchesPerMetre)));
  return image;
}

} // namespace

QtPicture::QtPicture(QImage image, double dpiX, double dpiY)
    : image_(std::move(image)), dpiX_(dpiX), dpiY_(dpiY) {}

double QtPicture::Width() const {
  return image_.width() * kHimetricPerInch / dpiX_;
}

double QtPicture::Height() const {
  return image_.height() * kHimetricPerInch / dpiY_;
}

QtSurface::QtSurface(QWidget *parent) : QWidget(parent), metrics_(QFont()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  image_ = BlankImage(size(), logicalDpiX(), logicalDpiY());
  SetFont(font_);
  PaintBackground(image_);
  repaintTimer_.setSingleShot(true);
  repaintTimer_.setTimerType(Qt::PreciseTimer);
  steady_.start();
  nowMs_ = [this] { return steady_.elapsed(); };
  connect(&repaintTimer_, &QTimer::timeout, this, [this] {
    DrawHeldCircle();
    // Nothing to show when the drawings since the last repaint left the
    // image as it was (the ball erased and drawn again in its place).
    if (changedArea_.isEmpty()) {
      return;
    }
    // Only what changed is painted again.
    const QRect area = changedArea_;
    changedArea_ = QRect();
    lastUpdateMs_ = nowMs_();
    update(area);
  });
}

namespace {

// The advance of the glyph of byte `c`, without shaping a text around it,
// as the surface and its measuring threads alike take a character's width;
// nothing when the byte is not one character on its own (then the text is
// measured).
std::optional<double> GlyphAdvance(const TextDecoder &decoder,
                                   const QFontMetricsF &metrics, char c) {
  const QString decoded = decoder.Decode(std::string_view(&c, 1));
  if (decoded.size() != 1) {
    return std::nullopt;
  }
  return metrics.horizontalAdvance(decoded[0]);
}

} // namespace

double QtSurface::TextWidth(std::string_view text) const {
  const auto known = widths_.find(text);
  if (known != widths_.end()) {
    return known->second;
  }
  double width = 0;
  const auto older = olderWidths_.find(text);
  if (older != olderWidths_.end()) {
    width = older->second;
  } else {
    decoder_.DecodeInto(text, decoded_);
    width = metrics_.horizontalAdvance(decoded_);
  }
  KeepWidth(text, width);
  return width;
}

void QtSurface::KeepWidth(std::string_view text, double width) const {
  const std::size_t bytes = text.size() + kEntryBytes;
  MakeRoom(bytes);
  if (widths_.emplace(text, width).second) {
    widthBytes_ += bytes;
  }
}

void QtSurface::MakeRoom(std::size_t bytes) const {
  if (widthBytes_ + bytes > kMaxWidthBytes && !widths_.empty()) {
    olderWidths_ = std::move(widths_);
    widths_ = TextWidths();
    widthBytes_ = 0;
  }
}

void QtSurface::ForgetWidths() const {
  widths_.clear();
  olderWidths_.clear();
  widthBytes_ = 0;
  charKnown_.fill(false);
}

double QtSurface::CharWidth(char c) const {
  const auto byte = static_cast<unsigned char>(c);
  if (charKnown_[byte]) {
    return charWidths_[byte];
  }
  const std::optional<double> glyph = GlyphAdvance(decoder_, metrics_, c);
  const double width = glyph ? *glyph : TextWidth(std::string_view(&c, 1));
  charWidths_[byte] = width;
  charKnown_[byte] = true;
  return width;
}

// What a measuring thread needs to measure as the surface does for one run:
// its font, encoding and resolution, and the widths it keeps (read only).
struct QtSurface::MeasuringSetup {
  SurfaceFont font;
  TextEncoding encoding = TextEncoding::Windows1252;
  int dotsPerMeterX = 0;
  int dotsPerMeterY = 0;
  const TextWidths *kept = nullptr;
  const TextWidths *older = nullptr;
  std::array<double, 256> charWidths{};
  std::array<bool, 256> charKnown{};
};

namespace {

bool SameFont(const SurfaceFont &a, const SurfaceFont &b) {
  return a.name == b.name && a.size == b.size && a.bold == b.bold &&
         a.italic == b.italic;
}

} // namespace

// Measures as a QtSurface does, on one thread of its own, in a font and
// decoder made on that thread: the toolkit's fonts keep their shaping data
// per thread and fill it lazily, so a font is never shared between threads.
// It reads the widths the surface kept (left unchanged while it works) and
// keeps what it measures itself.
class QtSurface::ThreadMeasurer final : public TextMeasurer {
public:
  using Setup = QtSurface::MeasuringSetup;

  // Ready for a run in `setup`; the font is made again only when the font,
  // encoding or resolution changed.
  void Start(const Setup &setup) {
    if (!SameFont(font_, setup.font) || encoding_ != setup.encoding ||
        dotsPerMeterX_ != setup.dotsPerMeterX ||
        dotsPerMeterY_ != setup.dotsPerMeterY) {
      Release();
    }
    setup_ = &setup;
    charWidths_ = setup.charWidths;
    charKnown_ = setup.charKnown;
    measured_.clear();
    missed_ = false;
    font_ = setup.font;
    encoding_ = setup.encoding;
    dotsPerMeterX_ = setup.dotsPerMeterX;
    dotsPerMeterY_ = setup.dotsPerMeterY;
  }

  double TextWidth(std::string_view text) const override {
    if (const auto found = setup_->kept->find(text);
        found != setup_->kept->end()) {
      return found->second;
    }
    if (const auto found = setup_->older->find(text);
        found != setup_->older->end()) {
      // Kept again in the newer generation, as the surface does.
      measured_.emplace(text, found->second);
      return found->second;
    }
    if (const auto found = measured_.find(text); found != measured_.end()) {
      return found->second;
    }
    Missed();
    decoder_->DecodeInto(text, decoded_);
    const double width = metrics_->horizontalAdvance(decoded_);
    measured_.emplace(text, width);
    return width;
  }

  double CharWidth(char c) const override {
    const auto byte = static_cast<unsigned char>(c);
    if (!charKnown_[byte]) {
      Missed();
      const std::optional<double> glyph = GlyphAdvance(*decoder_, *metrics_, c);
      charWidths_[byte] = glyph ? *glyph : TextWidth(std::string_view(&c, 1));
      charKnown_[byte] = true;
    }
    return charWidths_[byte];
  }

  // Lets go of the font; called on the measurer's thread.
  void Release() {
    metrics_.reset();
    qfont_.reset();
    decoder_.reset();
    device_ = QImage();
    decoded_ = QString();
  }

  // What this measurer measured itself in the last run, to be kept by the
  // surface.
  TextWidths &Measured() { return measured_; }
  const std::array<double, 256> &CharWidths() const { return charWidths_; }
  const std::array<bool, 256> &CharsKnown() const { return charKnown_; }

  // Called once a run, on the measurer's thread, before the first text it
  // has to measure itself (none when every width was kept).
  void OnFirstMiss(std::function<void()> call) {
    onFirstMiss_ = std::move(call);
  }

private:
  void Missed() const {
    if (missed_) {
      return;
    }
    missed_ = true;
    Ready();
    if (onFirstMiss_) {
      onFirstMiss_();
    }
  }

  void Ready() const {
    if (metrics_) {
      return;
    }
    // A device of the surface's resolution, so the font resolves to the
    // same pixel size.
    device_ = QImage(1, 1, QImage::Format_RGB32);
    device_.setDotsPerMeterX(dotsPerMeterX_);
    device_.setDotsPerMeterY(dotsPerMeterY_);
    qfont_ = ToQFont(font_);
    metrics_.emplace(*qfont_, &device_);
    decoder_.emplace(encoding_);
  }

  const Setup *setup_ = nullptr; // the current run's
  SurfaceFont font_;
  TextEncoding encoding_ = TextEncoding::Windows1252;
  int dotsPerMeterX_ = 0;
  int dotsPerMeterY_ = 0;
  mutable std::array<double, 256> charWidths_{};
  mutable std::array<bool, 256> charKnown_{};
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
class QtSurface::MeasuringThreads {
public:
  MeasuringThreads() = default;
  MeasuringThreads(const MeasuringThreads &) = delete;
  MeasuringThreads &operator=(const MeasuringThreads &) = delete;

  ~MeasuringThreads() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto &worker : workers_) {
      worker->thread.join();
    }
  }

  // Runs `work` on the caller's thread with `own` and on up to `count`
  // threads more (fewer when no more can be started), with measurers set up
  // by `setup`. A thread that wakes only after the caller is done sits the
  // run out: by then the work is done. Afterwards `keep` gets each measurer
  // that worked.
  template <typename Keep>
  void Run(unsigned count, const MeasuringSetup &setup,
           const std::function<void(const TextMeasurer &)> &work,
           ThreadMeasurer &own, Keep &&keep) {
    while (workers_.size() < count) {
      auto worker = std::make_unique<Worker>();
      try {
        worker->thread = std::thread(&MeasuringThreads::Loop, this,
                                     worker.get(), workers_.size());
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
    ++run_;
    lock.unlock();
    // The caller works from the start, and wakes the others only when it
    // has something to measure: when every width was kept, threads would
    // only cost. They join as they wake.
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
    open_ = false;
    finished_.wait(lock, [this] { return finishedCount_ == started_; });
    lock.unlock();
    if (failure) {
      std::rethrow_exception(failure);
    }
    keep(own);
    for (const auto &worker : workers_) {
      if (worker->run == run_) {
        keep(worker->measurer);
      }
    }
  }

private:
  struct Worker {
    std::thread thread;
    ThreadMeasurer measurer;
    std::uint64_t run = 0; // the last run it worked in
  };

  void Loop(Worker *worker, std::size_t index) {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] {
        return stop_ || (open_ && run_ != seen && index < wanted_);
      });
      if (stop_) {
        break;
      }
      seen = run_;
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

QtSurface::~QtSurface() = default;

bool QtSurface::MeasureOnThreads(
    unsigned threads,
    const std::function<void(const TextMeasurer &)> &work) const {
  if (threads == 0) {
    return false;
  }
  if (!measuringThreads_) {
    measuringThreads_ = std::make_unique<MeasuringThreads>();
    ownMeasurer_ = std::make_unique<ThreadMeasurer>();
  }
  MeasuringSetup setup;
  setup.font = font_;
  setup.encoding = decoder_.Encoding();
  setup.dotsPerMeterX = image_.dotsPerMeterX();
  setup.dotsPerMeterY = image_.dotsPerMeterY();
  setup.kept = &widths_;
  setup.older = &olderWidths_;
  setup.charWidths = charWidths_;
  setup.charKnown = charKnown_;
  // What the threads measured is kept here, for the next wrap.
  measuringThreads_->Run(
      threads - 1, setup, work, *ownMeasurer_,
      [this](ThreadMeasurer &measurer) { KeepMeasured(measurer); });
  return true;
}

void QtSurface::KeepMeasured(ThreadMeasurer &measurer) const {
  for (std::size_t c = 0; c < charKnown_.size(); ++c) {
    if (!charKnown_[c] && measurer.CharsKnown()[c]) {
      charWidths_[c] = measurer.CharWidths()[c];
      charKnown_[c] = true;
    }
  }
  // The entries themselves move, texts and all.
  TextWidths &measured = measurer.Measured();
  while (!measured.empty()) {
    auto entry = measured.extract(measured.begin());
    const std::size_t bytes = entry.key().size() + kEntryBytes;
    MakeRoom(bytes);
    if (widths_.insert(std::move(entry)).inserted) {
      widthBytes_ += bytes;
    }
  }
}

double QtSurface::TextHeight(std::string_view text) const {
  const auto crs = std::count(text.begin(), text.end(), '\r');
  return metrics_.height() * static_cast<double>(1 + crs);
}

void QtSurface::Print(std::string_view text) {
  const double lineHeight = metrics_.height();
  // The rows the lines take, and a quarter line more each way for glyphs
  // that reach past the line box.
  const auto crs = std::count(text.begin(), text.end(), '\r');
  const double margin = lineHeight / 4;
  BeforeDrawing(QRectF(0, currentY_ - margin, width(),
                       lineHeight * static_cast<double>(1 + crs) + 2 * margin)
                    .toAlignedRect());
  QPainter painter(&image_);
  painter.setFont(qfont_);
  painter.setPen(ToQColor(foreColor_));
  std::string_view rest = text;
  while (true) {
    const auto cr = rest.find('\r');
    const auto line = rest.substr(0, cr);
    const QString shown = decoder_.Decode(line);
    painter.drawText(QPointF(currentX_, currentY_ + metrics_.ascent()), shown);
    if (cr == std::string_view::npos) {
      // The width measured once for this text (the tick prints the same
      // syllables it has measured).
      currentX_ += TextWidth(line);
      break;
    }
    // A CR starts the next line at the left edge, one line lower.
    currentX_ = 0;
    currentY_ += lineHeight;
    rest = rest.substr(cr + 1);
  }
  Changed();
}

void QtSurface::Cls() {
  BeforeDrawing(rect());
  PaintBackground(image_);
  currentX_ = 0;
  currentY_ = 0;
  Changed();
}

void QtSurface::Line(double x1, double y1, double x2, double y2,
                     Colour colour) {
  fillColor_ = colour;
  const QRect box(QPoint(Pixel(std::min(x1, x2)), Pixel(std::min(y1, y2))),
                  QPoint(Pixel(std::max(x1, x2)), Pixel(std::max(y1, y2))));
  BeforeDrawing(box);
  QPainter painter(&image_);
  painter.fillRect(box, ToQColor(colour));
  currentX_ = x2;
  currentY_ = y2;
  Changed();
}

void QtSurface::Circle(double x, double y, double radius, Colour colour) {
  const int r = std::max(0, Pixel(radius));
  const CircleDrawing circle{Pixel(x), Pixel(y), r, colour,
                             r == 0 ? Colour{0} : fillColor_};
  currentX_ = x;
  currentY_ = y;
  if (lastCircle_ == circle) {
    // The same circle again over itself.
    return;
  }
  Fit();
  if (heldCircle_ && !heldCircle_->SamePixels(circle)) {
    DrawHeldCircle();
  }
  heldCircle_ = circle;
  lastCircle_ = circle;
  Changed();
}

void QtSurface::DrawHeldCircle() const {
  if (!heldCircle_) {
    return;
  }
  const CircleDrawing circle = *heldCircle_;
  heldCircle_.reset();
  if (drawnCircle_ == circle) {
    return;
  }
  drawnCircle_ = circle;
  changedArea_ |= QRect(circle.cx - circle.r - 1, circle.cy - circle.r - 1,
                        2 * circle.r + 3, 2 * circle.r + 3);
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (circle.r == 0) {
    painter.setPen(ToQColor(circle.pen));
    painter.drawPoint(circle.cx, circle.cy);
  } else {
    // A 1-pixel outline round a rectangle of side 2r covers 2r + 1 pixels.
    painter.setPen(QPen(ToQColor(circle.pen), 0));
    painter.setBrush(ToQColor(circle.fill));
    painter.drawEllipse(QRect(circle.cx - circle.r, circle.cy - circle.r,
                              2 * circle.r, 2 * circle.r));
  }
}

void QtSurface::BeforeDrawing(QRect area) {
  Fit();
  DrawHeldCircle();
  lastCircle_.reset();
  drawnCircle_.reset();
  changedArea_ |= area;
}

void QtSurface::PaintPicture(const PictureHandle &picture, double x, double y,
                             double width, double height, double sourceX,
                             double sourceY, double sourceWidth,
                             double sourceHeight) {
  // Unscaled: as much of the source rectangle as the destination holds. An
  // empty one copies nothing (the toolkit would take it as "the rest of the
  // picture").
  const QRect source(Pixel(sourceX), Pixel(sourceY),
                     std::min(Pixel(width), Pixel(sourceWidth)),
                     std::min(Pixel(height), Pixel(sourceHeight)));
  const auto *own = dynamic_cast<const QtPicture *>(picture.get());
  if (own == nullptr || source.isEmpty()) {
    return;
  }
  BeforeDrawing(QRect(QPoint(Pixel(x), Pixel(y)), source.size()));
  QPainter painter(&image_);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPoint(Pixel(x), Pixel(y)), own->Image(), source);
  Changed();
}

double QtSurface::PixelsPer(ScaleUnit unit, double dpi) const {
  switch (unit) {
  case ScaleUnit::Twips:
    return dpi / kTwipsPerInch;
  case ScaleUnit::Himetric:
    return dpi / kHimetricPerInch;
  case ScaleUnit::Pixels:
    break;
  }
  return 1;
}

double QtSurface::ScaleX(double value, ScaleUnit from, ScaleUnit to) const {
  const double dpi = logicalDpiX();
  return value * PixelsPer(from, dpi) / PixelsPer(to, dpi);
}

double QtSurface::ScaleY(double value, ScaleUnit from, ScaleUnit to) const {
  const double dpi = logicalDpiY();
  return value * PixelsPer(from, dpi) / PixelsPer(to, dpi);
}

void QtSurface::SetBackColor(Colour colour) {
  backColor_ = colour;
  Cls();
}

void QtSurface::SetFont(const SurfaceFont &font) {
  font_ = font;
  qfont_ = ToQFont(font);
  ResetMetrics();
}

void QtSurface::ResetMetrics() const {
  metrics_ = QFontMetricsF(qfont_, &image_);
  ForgetWidths();
}

void QtSurface::SetPicture(PictureHandle picture) {
  picture_ = std::move(picture);
  BeforeDrawing(rect());
  PaintBackground(image_);
  Changed();
}

LoadPictureResult QtSurface::LoadPicture(const std::string &fileName) {
  if (fileName.empty()) {
    return {};
  }
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path path(fileName);
  if (!fs::exists(path, error)) {
    const fs::path folder = path.parent_path();
    const bool folderThere = folder.empty() || fs::is_directory(folder, error);
    return {nullptr, folderThere ? kErrFileNotFound : kErrPathNotFound};
  }
  // Only a regular file is read (a link is followed): a pipe would hold
  // open() until something wrote to it. Opened without waiting, checked,
  // then read; anything else is a picture that cannot be read.
  const int fd =
      ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    return {nullptr, kErrInvalidPicture};
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {nullptr, kErrInvalidPicture};
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return {nullptr, kErrInvalidPicture};
  }
  QImageReader reader(&file);
  QImage image = reader.read();
  if (image.isNull()) {
    return {nullptr, kErrInvalidPicture};
  }
  return {
      std::make_shared<QtPicture>(image.convertToFormat(QImage::Format_RGB32),
                                  logicalDpiX(), logicalDpiY()),
      0};
}

void QtSurface::paintEvent(QPaintEvent *event) {
  Fit();
  DrawHeldCircle();
  QPainter painter(this);
  painter.drawImage(event->rect(), image_, event->rect());
}

void QtSurface::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  Fit();
}

void QtSurface::Fit() const {
  if (image_.size() == size()) {
    return;
  }
  DrawHeldCircle();
  // Room cut off and grown again shows the background: a circle drawn again
  // there is drawn anew.
  lastCircle_.reset();
  drawnCircle_.reset();
  changedArea_ = QRect(QPoint(0, 0), size());
  // The drawing so far stays where it was; new room shows the background.
  QImage grown = BlankImage(size(), logicalDpiX(), logicalDpiY());
  PaintBackground(grown);
  QPainter painter(&grown);
  painter.drawImage(0, 0, image_);
  painter.end();
  // Only another resolution (another screen) changes what text measures.
  const bool sameResolution = grown.dotsPerMeterX() == image_.dotsPerMeterX() &&
                              grown.dotsPerMeterY() == image_.dotsPerMeterY();
  image_ = std::move(grown);
  if (sameResolution) {
    metrics_ = QFontMetricsF(qfont_, &image_);
  } else {
    ResetMetrics();
  }
}

void QtSurface::PaintBackground(QImage &image) const {
  image.fill(ToQColor(backColor_));
  const auto *own = dynamic_cast<const QtPicture *>(picture_.get());
  if (own != nullptr) {
    QPainter painter(&image);
    painter.drawImage(0, 0, own->Image());
  }
}

void QtSurface::Changed() {
  if (repaintTimer_.isActive()) {
    return;
  }
  // Counted from the last repaint asked for, not the last one done: the
  // toolkit paints a little later, and asking again meanwhile would paint
  // twice in one frame.
  const qint64 since =
      lastUpdateMs_ ? nowMs_() - *lastUpdateMs_ : kFrameMilliseconds;
  repaintTimer_.start(
      static_cast<int>(std::max<qint64>(0, kFrameMilliseconds - since)));
}

int QtSurface::PendingRepaintDelay() const {
  return repaintTimer_.isActive() ? repaintTimer_.interval() : -1;
}

} // namespace cantalo
