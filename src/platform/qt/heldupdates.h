#pragma once

#include <QWidget>

namespace cantalo {

// Holds a list's repainting while it is filled again: clearing it, adding
// the entries and setting the current one then change the selection
// without working out, at each change, which part of the list to repaint
// (which asks the item delegate for entry sizes); the whole list is
// repainted once afterwards, as a list filled anew is repainted anyway.
class HeldUpdates {
public:
  explicit HeldUpdates(QWidget &widget)
      : widget_(widget), held_(widget.updatesEnabled()) {
    if (held_) {
      widget_.setUpdatesEnabled(false);
    }
  }
  ~HeldUpdates() {
    if (held_) {
      widget_.setUpdatesEnabled(true);
    }
  }
  HeldUpdates(const HeldUpdates &) = delete;
  HeldUpdates &operator=(const HeldUpdates &) = delete;

private:
  QWidget &widget_;
  bool held_;
};

} // namespace cantalo
