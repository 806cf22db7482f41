/*
 * Paints a caption kept as bytes: ShownLines decodes and wraps it afresh for each paint, and
 * paintEvent draws the lines downwards from the top left corner. No wrapped text is stored, so a
 * new caption, font, decoder or width needs only a repaint.
 */
#include "platform/qt/qtlabel.h"

#include "platform/qt/qtcolour.h"

#include <QPainter>

#include <cmath>

namespace cantalo {

namespace {

// In the default rounding mode halves go to the even number: 2.5 gives 2, 3.5 gives 4.
int Pixel(double value) { return static_cast<int>(std::nearbyint(value)); }

// With room for 8 characters of equal width, "one two three" breaks at index 7 and gives "one two"
// and "three".
void WrapOneLine(const QString &line, double width,
                 const QFontMetricsF &metrics, QStringList &lines) {
  QString rest = line;
  while (metrics.horizontalAdvance(rest) > width) {
    // The last end of a word, followed by a space, that still fits; failing
    // that, the first one.
    qsizetype breakAt = -1;
    for (qsizetype i = 1; i < rest.size(); ++i) {
      // Only the first space after a word counts, so leading spaces are no break and each pass
      // takes at least one character off.
      if (rest[i] != u' ' || rest[i - 1] == u' ') {
        continue;
      }
      const bool fits = metrics.horizontalAdvance(rest.left(i)) <= width;
      if (fits || breakAt < 0) {
        breakAt = i;
      }
      if (!fits) {
        break;
      }
    }
    if (breakAt < 0) {
      break;
    }
    qsizetype next = breakAt;
    while (next < rest.size() && rest[next] == u' ') {
      ++next;
    }
    lines.append(rest.left(breakAt));
    rest = rest.mid(next);
    // Spaces at the end of a broken line add no empty line.
    if (rest.isEmpty()) {
      return;
    }
  }
  lines.append(rest);
}

} // namespace

QStringList WrapLabelText(const QString &caption, double width,
                          const QFontMetricsF &metrics) {
  QStringList lines;
  for (const QString &line : caption.split(u'\r')) {
    WrapOneLine(line, width, metrics, lines);
  }
  return lines;
}

QtLabel::QtLabel(QWidget *parent) : QWidget(parent) {
  setObjectName("Label1");
  // Transparent: nothing is filled behind the glyphs.
  setAutoFillBackground(false);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Derives qfont_ from the default font_, so that the two agree before the first paint.
  SetFont(font_);
}

void QtLabel::SetCaption(std::string_view caption) {
  caption_ = std::string(caption);
  update();
}

void QtLabel::SetForeColor(Colour colour) {
  foreColor_ = colour;
  update();
}

void QtLabel::SetFont(const SurfaceFont &font) {
  font_ = font;
  qfont_ = ToQFont(font);
  update();
}

void QtLabel::SetTextDecoder(TextDecoder decoder) {
  decoder_ = std::move(decoder);
  update();
}

void QtLabel::SetLeft(double left) { move(Pixel(left), y()); }
void QtLabel::SetTop(double top) { move(x(), Pixel(top)); }
void QtLabel::SetWidth(double width) { resize(Pixel(width), height()); }
void QtLabel::SetHeight(double height) { resize(width(), Pixel(height)); }

QStringList QtLabel::ShownLines() const {
  return WrapLabelText(decoder_.Decode(caption_), width(),
                       QFontMetricsF(qfont_, this));
}

void QtLabel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setFont(qfont_);
  painter.setPen(ToQColor(foreColor_));
  const QFontMetricsF metrics(qfont_, this);
  double y = 0;
  for (const QString &line : ShownLines()) {
    // drawText places the baseline, hence the ascent added to the top of the line.
    painter.drawText(QPointF(0, y + metrics.ascent()), line);
    y += metrics.height();
  }
}

} // namespace cantalo
