#pragma once

#include "platform/positionbar.h"

#include <algorithm>

namespace cantalo::testing {

// A position bar with the toolkit's semantics and no widget: a value set is
// brought into Min..Max, and a value that differs runs Change inside the
// setter, also from inside Change. Counts the events it runs, and plays the
// user's clicks and drags.
class FakePositionBar final : public PositionBar {
public:
  int Min() const override { return min_; }
  int Max() const override { return max_; }
  int Value() const override { return value_; }
  void SetMin(int value) override {
    min_ = value;
    max_ = std::max(max_, min_);
    SetValue(value_);
  }
  void SetMax(int value) override {
    max_ = value;
    min_ = std::min(min_, max_);
    SetValue(value_);
  }
  void SetValue(int value) override {
    value = std::clamp(value, min_, max_);
    if (value == value_) {
      return;
    }
    value_ = value;
    ++changes;
    if (listener_ != nullptr) {
      listener_->Change();
    }
  }
  void SetListener(PositionBarListener *listener) override {
    listener_ = listener;
  }
  PositionBarListener *Listener() const { return listener_; }

  // The user clicks the bar (an arrow or the track) and it moves to `value`.
  void Click(int value) { SetValue(value); }
  // The user drags the thumb to `value` and drops it there: a Scroll while
  // the thumb moves, then the Change at the end when the value differs from
  // where the drag began.
  void Drag(int value) {
    ++scrolls;
    if (listener_ != nullptr) {
      listener_->Scroll();
    }
    SetValue(value);
  }

  // Events run so far.
  int changes = 0;
  int scrolls = 0;

private:
  int min_ = 0;
  int max_ = 0;
  int value_ = 0;
  PositionBarListener *listener_ = nullptr;
};

} // namespace cantalo::testing
