#include "platform/qt/qtpositionbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace cantalo {

QtPositionBar::QtPositionBar(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent) {
  // The value moves when the thumb is dropped, not while it is dragged.
  setTracking(false);
  setFocusPolicy(Qt::StrongFocus);
  setRange(0, 0);
  setSingleStep(1);
  setPageStep(1);
  // The toolkit emits valueChanged inside setValue, before it returns, and
  // again for a value set from inside the handler: the synchronous Change.
  connect(this, &QAbstractSlider::valueChanged, this, [this] {
    if (listener_ != nullptr) {
      listener_->Change();
    }
  });
  connect(this, &QAbstractSlider::sliderMoved, this, [this] {
    if (listener_ != nullptr) {
      listener_->Scroll();
    }
  });
}

void QtPositionBar::sliderChange(SliderChange change) {
  const int now = sliderPosition();
  const auto atEnd = [this](int position) {
    return position <= minimum() || position >= maximum();
  };
  // Anything but a move of the value between the ends (the range, the step,
  // a drag, an end reached or left, whose arrows may look otherwise) repaints
  // the whole bar, as the toolkit does.
  if (change != SliderValueChange || !paintedPosition_ || isSliderDown() ||
      atEnd(*paintedPosition_) || atEnd(now)) {
    QScrollBar::sliderChange(change);
    return;
  }
  // The whole bar is a fill taller than the toolkit paints on one thread:
  // each repaint of it would wake its pooled painting threads.
  update(ThumbAt(*paintedPosition_).united(ThumbAt(now)));
}

void QtPositionBar::paintEvent(QPaintEvent *event) {
  paintedPosition_ = sliderPosition();
  QScrollBar::paintEvent(event);
}

QRect QtPositionBar::ThumbAt(int position) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.sliderPosition = position;
  option.sliderValue = position;
  const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                              QStyle::SC_ScrollBarSlider, this);
  // Two pixels more each way for an outline or shadow round the thumb.
  return QRect(0, thumb.top() - 2, width(), thumb.height() + 4) & rect();
}

void QtPositionBar::SetMin(int value) { setMinimum(value); }

void QtPositionBar::SetMax(int value) { setMaximum(value); }

void QtPositionBar::SetValue(int value) {
  const int bounded =
      std::clamp(value, minimum(), std::max(minimum(), maximum()));
  if (bounded != this->value()) {
    setValue(bounded);
  }
}

} // namespace cantalo
