#pragma once

// Keyboard focus as a desktop user expects it: a visible mark on controls
// whose style shows none of its own (the lists), and Tab entering a group of
// option buttons on its selected one.
class QWidget;

namespace cantalo {

// Draws a frame in the highlight colour around `control` while it has the
// keyboard focus. The frame lies just outside the control, so the control's
// own place and size stay.
void MarkFocus(QWidget &control);

// Tab or Backtab into the option buttons that are children of `group` lands
// on the selected one (when one is selected) instead of the first, so that
// Space there changes nothing; the arrow keys move between them as before.
void TabToCheckedButton(QWidget &group);

} // namespace cantalo
