#pragma once

namespace cantalo {

// The two events of the position bar.
class PositionBarListener {
public:
  virtual ~PositionBarListener() = default;
  // The user drags the thumb; comes repeatedly during a drag.
  virtual void Scroll() = 0;
  // The value changed: after a click on the bar, at the end of a drag, and
  // inside a SetValue that changes it.
  virtual void Change() = 0;
};

// A vertical scroll bar whose value is an integer in Min..Max, as the
// player's position bar `VScroll1` uses it (the value is a syllable index).
class PositionBar {
public:
  virtual ~PositionBar() = default;

  virtual int Min() const = 0;
  virtual int Max() const = 0;
  virtual int Value() const = 0;
  // A range change brings the value into the new range (Change runs when
  // that moves it).
  virtual void SetMin(int value) = 0;
  virtual void SetMax(int value) = 0;
  // Brings `value` into Min..Max first. When that differs from Value(), the
  // bar takes it and runs the listener's Change before returning, also when
  // called from inside Change; the same value runs nothing.
  virtual void SetValue(int value) = 0;

  virtual void SetListener(PositionBarListener *listener) = 0;
};

} // namespace cantalo
