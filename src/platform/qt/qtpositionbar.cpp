#include "platform/qt/qtpositionbar.h"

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
