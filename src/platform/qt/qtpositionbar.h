#pragma once

#include "platform/positionbar.h"

#include <QScrollBar>

#include <optional>

namespace cantalo {

// The position bar `VScroll1` over a vertical QScrollBar with tracking off:
// dragging the thumb gives Scroll events and one Change when it is dropped;
// a click on an arrow or the track, the arrow keys, Page Up/Down and the
// wheel give Change. A value set from code runs Change before SetValue
// returns, also when set from inside Change. The bar takes the keyboard
// focus. A move of the value repaints only the thumb's old and new places,
// so that the bar's paint stays small while the song plays.
class QtPositionBar final : public QScrollBar, public PositionBar {
  Q_OBJECT

public:
  explicit QtPositionBar(QWidget *parent = nullptr);

  int Min() const override { return minimum(); }
  int Max() const override { return maximum(); }
  int Value() const override { return value(); }
  void SetMin(int value) override;
  void SetMax(int value) override;
  void SetValue(int value) override;

  void SetListener(PositionBarListener *listener) override {
    listener_ = listener;
  }

protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent *event) override;

private:
  // Where the thumb is drawn at `position`, the bar's full width.
  QRect ThumbAt(int position) const;

  PositionBarListener *listener_ = nullptr;
  // The slider position the thumb was last painted at; none before the
  // first paint.
  std::optional<int> paintedPosition_;
};

} // namespace cantalo
