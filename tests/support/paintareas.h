#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>

#include <vector>

namespace cantalo {

// Where a widget's paint events fall, once installed as its event filter.
class PaintAreas final : public QObject {
public:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) {
      areas.push_back(static_cast<QPaintEvent *>(event)->rect());
    }
    return false;
  }
  std::vector<QRect> areas;
};

} // namespace cantalo
