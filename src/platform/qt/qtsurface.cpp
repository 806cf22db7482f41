#include "platform/qt/qtsurface.h"

#include "platform/qt/measuringthreads.h"
#include "platform/qt/qtcolour.h"
#include "platform/qt/textdecoder.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace cantalo {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kHimetricPerInch = 2540;
constexpr double kInchesPerMetre = 1 / 0.0254;

// Conversions to whole pixels round to the nearest, halves to even.
int Pixel(double value) { return static_cast<int>(std::nearbyint(value)); }

// An image of `size` logical pixels at `ratio` device pixels to each. Its
// resolution is the logical one, so text measures in logical pixels at every
// ratio.
QSize DeviceSize(QSize size, double ratio) {
  return QSize(static_cast<int>(std::ceil(size.width() * ratio)),
               static_cast<int>(std::ceil(size.height() * ratio)))
      .expandedTo(QSize(1, 1));
}

QImage BlankImage(QSize size, double ratio, double dpiX, double dpiY) {
  QImage image(DeviceSize(size, ratio), QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX * kInchesPerMetre)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY * kInchesPerMetre)));
  image.setDevicePixelRatio(ratio);
  return image;
}

// Fills the device pixels `area` of `image` (as far as it reaches).
void FillPixels(QImage &image, QRect area, QRgb colour) {
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    std::fill(row + area.left(), row + area.left() + area.width(), colour);
  }
}

// Copies the device pixels `source` of `from` to `to` at `at`, as far as both
// images reach. Both are 32-bit RGB images.
void CopyPixels(QImage &to, QPoint at, const QImage &from, QRect source) {
  const QRect inside = source & from.rect();
  QRect target(at + (inside.topLeft() - source.topLeft()), inside.size());
  target &= to.rect();
  if (target.isEmpty()) {
    return;
  }
  const QPoint from0 =
      inside.topLeft() +
      (target.topLeft() - (at + (inside.topLeft() - source.topLeft())));
  const auto bytes = static_cast<std::size_t>(target.width()) * sizeof(QRgb);
  for (int y = 0; y < target.height(); ++y) {
    const auto *in =
        reinterpret_cast<const QRgb *>(from.constScanLine(from0.y() + y)) +
        from0.x();
    auto *out =
        reinterpret_cast<QRgb *>(to.scanLine(target.top() + y)) + target.left();
    std::memcpy(out, in, bytes);
  }
}

// The surfaces that exist, in the order they were made (all on the window's
// thread).
std::vector<QtSurface *> &Surfaces() {
  static std::vector<QtSurface *> surfaces;
  return surfaces;
}

} // namespace

QtSurface::QtSurface(QWidget *parent) : QWidget(parent), metrics_(QFont()) {
  Surfaces().push_back(this);
  setAttribute(Qt::WA_OpaquePaintEvent);
  dpr_ = devicePixelRatioF();
  image_ = BlankImage(size(), dpr_, logicalDpiX(), logicalDpiY());
  SetFont(font_);
  PaintBackground(image_);
  repaintTimer_.setSingleShot(true);
  repaintTimer_.setTimerType(Qt::PreciseTimer);
  steady_.start();
  nowMs_ = [this] { return steady_.elapsed(); };
  connect(&repaintTimer_, &QTimer::timeout, this, [this] { Repaint(false); });
}

void QtSurface::Repaint(bool now) {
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
  if (now) {
    repaint(area);
  } else {
    update(area);
  }
}

void QtSurface::ShowNow() {
  repaintTimer_.stop();
  Repaint(isVisible());
}

void QtSurface::ShowAllNow() {
  for (QtSurface *surface : Surfaces()) {
    if (surface->window()->isVisible()) {
      surface->ShowNow();
    }
  }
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

QtSurface::~QtSurface() { std::erase(Surfaces(), this); }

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
    painter.setClipRect(QRectF(
        clip->first, 0, std::max(0.0, clip->second - clip->first), height()));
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
  FillDevice(DeviceRect(box), colour);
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
  // The square of side 2r + 1 round the centre, in device pixels: the
  // patch that erases the ball covers the same ones.
  const QRect square =
      DeviceRect(QRect(circle.cx - circle.r, circle.cy - circle.r,
                       2 * circle.r + 1, 2 * circle.r + 1));
  if (circle.r == 0) {
    FillDevice(square, circle.pen);
    return;
  }
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A 1-pixel outline round a rectangle of side n - 1 covers n pixels; the
  // rectangle is given in logical pixels that fall on device pixels.
  painter.setPen(QPen(ToQColor(circle.pen), 0));
  painter.setBrush(ToQColor(circle.fill));
  painter.drawEllipse(QRectF(square.left() / dpr_, square.top() / dpr_,
                             (square.width() - 1) / dpr_,
                             (square.height() - 1) / dpr_));
}

void QtSurface::BeforeDrawing(QRect area) {
  Fit();
  DrawHeldCircle();
  lastCircle_.reset();
  drawnCircle_.reset();
  // At a ratio such as 1.5 a device pixel can straddle two logical ones.
  changedArea_ |= dpr_ == std::floor(dpr_) ? area : area.adjusted(-1, -1, 1, 1);
}

int QtSurface::Device(double logical) const {
  return static_cast<int>(std::floor(logical * dpr_ + 0.5));
}

QRect QtSurface::DeviceRect(QRect area) const {
  const int left = Device(area.left());
  const int top = Device(area.top());
  return {left, top, Device(area.left() + area.width()) - left,
          Device(area.top() + area.height()) - top};
}

void QtSurface::FillDevice(QRect device, Colour colour) const {
  FillPixels(image_, device, ToQColor(colour).rgb());
}

const QImage *QtSurface::DevicePicture(const PictureHandle &picture) const {
  const auto *own = dynamic_cast<const QtPicture *>(picture.get());
  if (own == nullptr || own->Image().isNull()) {
    return nullptr;
  }
  if (devicePictureFor_ == picture && devicePictureRatio_ == dpr_ &&
      devicePictureBack_ == backColor_) {
    return &devicePicture_;
  }
  // Its logical size at the image's ratio, scaled once: a picture of the
  // screen's own ratio is copied pixel for pixel; at a whole ratio each of
  // its pixels becomes a square of device pixels, and at a ratio such as 1.5
  // it is scaled smoothly.
  const QSizeF logical = own->Image().deviceIndependentSize();
  QImage made(QSize(std::max(1, Device(logical.width())),
                    std::max(1, Device(logical.height()))),
              QImage::Format_RGB32);
  made.fill(ToQColor(backColor_));
  QPainter painter(&made);
  painter.setRenderHint(QPainter::SmoothPixmapTransform,
                        dpr_ != std::floor(dpr_));
  painter.drawImage(QRectF(made.rect()), own->Image(),
                    QRectF(own->Image().rect()));
  painter.end();
  devicePicture_ = std::move(made);
  devicePictureFor_ = picture;
  devicePictureRatio_ = dpr_;
  devicePictureBack_ = backColor_;
  return &devicePicture_;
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
  if (source.isEmpty()) {
    return;
  }
  BeforeDrawing(QRect(QPoint(Pixel(x), Pixel(y)), source.size()));
  const QImage *shown = DevicePicture(picture);
  if (shown == nullptr) {
    return;
  }
  // The same device pixels the background shows there.
  CopyPixels(image_, QPoint(Device(Pixel(x)), Device(Pixel(y))), *shown,
             DeviceRect(source));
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
  // The image has the screen's ratio: its device pixels land one for one.
  painter.setClipRect(event->rect());
  painter.drawImage(QPointF(0, 0), image_);
}

void QtSurface::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  Fit();
}

void QtSurface::Fit() const {
  const double ratio = devicePixelRatioF();
  if (ratio == dpr_ && image_.size() == DeviceSize(size(), ratio)) {
    return;
  }
  DrawHeldCircle();
  // Room cut off and grown again shows the background: a circle drawn again
  // there is drawn anew.
  lastCircle_.reset();
  drawnCircle_.reset();
  changedArea_ = QRect(QPoint(0, 0), size());
  const bool sameRatio = ratio == dpr_;
  dpr_ = ratio;
  // The drawing so far stays where it was; new room shows the background.
  QImage grown = BlankImage(size(), ratio, logicalDpiX(), logicalDpiY());
  PaintBackground(grown);
  if (sameRatio) {
    CopyPixels(grown, QPoint(0, 0), image_, image_.rect());
  } else {
    // Another screen's ratio: the old drawing scaled, until it is drawn
    // again.
    QPainter painter(&grown);
    painter.drawImage(QPointF(0, 0), image_);
  }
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
  if (const QImage *shown = DevicePicture(picture_)) {
    CopyPixels(image, QPoint(0, 0), *shown, shown->rect());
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
