#pragma once

// Mouse work on a scroll bar, as a user does it: a drag of its thumb and a
// click beside it.
#include <QPoint>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace cantalo::testing {

// Where a part of `bar` lies on it.
inline QRect BarPart(QScrollBar &bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = bar.orientation();
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.singleStep = bar.singleStep();
  option.pageStep = bar.pageStep();
  option.upsideDown = bar.invertedAppearance();
  option.rect = bar.rect();
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

// Presses the thumb, moves it by `dy` pixels in a few steps and drops it.
inline void DragThumb(QScrollBar &bar, int dy) {
  const QPoint from = BarPart(bar, QStyle::SC_ScrollBarSlider).center();
  QTest::mousePress(&bar, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 4; ++step) {
    QTest::mouseMove(&bar, from + QPoint(0, dy * step / 4));
  }
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, from + QPoint(0, dy));
}

// Clicks the bar below (`down`) or above its thumb, or on an arrow.
inline void ClickBar(QScrollBar &bar, QStyle::SubControl part) {
  const QRect where = BarPart(bar, part);
  if (where.isValid() && !where.isEmpty()) {
    QTest::mouseClick(&bar, Qt::LeftButton, {}, where.center());
  }
}

} // namespace cantalo::testing
