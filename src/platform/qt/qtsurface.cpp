#include "platform/qt/qtsurface.h"

#include "platform/qt/measuringthreads.h"
#include "platform/qt/qtcolour.h"
#include "platform/qt/textdecoder.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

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

double QtSurface::TextWidth(std::string_view text) const {
  const TextWidths &kept = widths_.Newer();
  const auto known = kept.find(text);
  if (known != kept.end()) {
    return known->second;
  }
  double width = 0;
  const TextWidths &older = widths_.Older();
  const auto found = older.find(text);
  if (found != older.end()) {
    width = found->second;
  } else {
    decoder_.DecodeInto(text, decoded_);
    width = metrics_.horizontalAdvance(decoded_);
  }
  widths_.Keep(text, width);
  return width;
}

void QtSurface::ForgetWidths() const {
  widths_.Clear();
  chars_ = KnownCharWidths();
}

double QtSurface::CharWidth(char c) const {
  if (const std::optional<double> known = chars_.Find(c)) {
    return *known;
  }
  const std::optional<double> glyph = GlyphAdvance(decoder_, metrics_, c);
  const double width = glyph ? *glyph : TextWidth(std::string_view(&c, 1));
  chars_.Keep(c, width);
  return width;
}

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
  setup.chars = chars_;
  // What the threads measured is kept here, for the next wrap.
  measuringThreads_->Run(
      threads - 1, setup, work, *ownMeasurer_,
      [this](ThreadMeasurer &measurer) { KeepMeasured(measurer); });
  return true;
}

void QtSurface::KeepMeasured(ThreadMeasurer &measurer) const {
  chars_.Merge(measurer.Chars());
  widths_.Take(measurer.Measured());
}

double QtSurface::TextHeight(std::string_view text) const {
  const auto crs = std::count(text.begin(), text.end(), '\r');
  return metrics_.height() * static_cast<double>(1 + crs);
}

void QtSurface::Print(std::string_view text) { PrintLines(text, std::nullopt); }

void QtSurface::PrintClipped(std::string_view text, double clipLeft,
                             double clipRight) {
  PrintLines(text, std::pair{clipLeft, clipRight});
}

void QtSurface::PrintLines(std::string_view text,
                           std::optional<std::pair<double, double>> clip) {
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
  if (clip) {
    painter.setClipRect(QRectF(clip->first, 0,
                               std::max(0.0, clip->second - clip->first),
                               height()));
  }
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

Outcome QtSurface::LoadPicture(const std::string &fileName,
                               PictureHandle &picture) {
  return ReadPictureFile(fileName, logicalDpiX(), logicalDpiY(), picture);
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
