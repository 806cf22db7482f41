/*
 * Paints the melody's bars, the singer's trace and a line for now, laid out afresh from the score
 * by LayOutPitchLine at each repaint.
 */
#include "player/ui/pitchlinewidget.h"

#include "player/pitchline.h"

#include <QPainter>

#include <algorithm>

#include <chrono>

namespace cantalo {

PitchLineWidget::PitchLineWidget(const SingingScore &score, QWidget *parent)
    : QWidget(parent), score_(score) {
  setObjectName("PitchLine");
  setAccessibleName(QStringLiteral("Pitch line"));
  // Qt does not clear the widget before painting, so paintEvent must fill the whole of it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PitchLineWidget::SetColours(QColor back, QColor text, QColor high) {
  back_ = back;
  text_ = text;
  high_ = high;
  update();
}

void PitchLineWidget::paintEvent(QPaintEvent *) {
  // When the score gives no tick, heard_ keeps the last one and the picture is laid out at that
  // place.
  if (const std::optional<double> heard = score_.HeardTick(now_())) {
    heard_ = *heard;
  }
  const PitchLinePicture picture =
      LayOutPitchLine(score_.Melody(), score_.Trace(), heard_, score_.Key(),
                      PitchLineSpanOf(score_.Division()), width(), height());
  QPainter painter(this);
  painter.fillRect(rect(), back_);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor bar = text_;
  bar.setAlphaF(0.35F);
  for (const PitchBar &each : picture.bars) {
    painter.fillRect(
        QRectF(each.left, each.top, each.right - each.left, each.height),
        each.sounding ? text_ : bar);
  }
  QColor now = text_;
  now.setAlphaF(0.5F);
  painter.setPen(QPen(now, 1));
  painter.drawLine(QPointF(picture.nowX, 0), QPointF(picture.nowX, height()));
  painter.setPen(Qt::NoPen);
  // The dots grow with the widget but do not shrink below 1.5: a height of 200 gives 5, a height
  // of 40 gives 1.5 and not 1.
  const double radius = std::max(1.5, height() / 40.0);
  for (const PitchDot &dot : picture.trace) {
    painter.setBrush(dot.hit ? high_ : text_);
    painter.drawEllipse(QPointF(dot.x, dot.y), radius, radius);
  }
}

} // namespace cantalo
