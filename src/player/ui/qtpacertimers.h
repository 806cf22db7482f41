#pragma once

#include "player/pacedticks.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace cantalo {

// The paced ticks' timers in Qt: the frame timer at the primary screen's
// refresh rate, and a precise single shot. After either's tick the windows'
// lyric surfaces are painted at once: a syllable lit at its time is on the
// screen without waiting for the next frame, and a frame's drawing costs no
// second wake-up for its repaint. The frames count on from a single shot's
// tick, so that it stands in for the frame tick that would follow it.
class QtPacerTimers final : public QObject, public PacerTimers {
public:
  QtPacerTimers();

  void SetTick(std::function<void()> tick) override;
  void StartFrames() override;
  void StopFrames() override;
  void StartDue(int milliseconds) override;
  void StopDue() override;

  // The frame timer's period in milliseconds.
  int FrameMilliseconds() const { return frame_.interval(); }

private:
  void PaintNow();

  std::function<void()> tick_;
  QTimer frame_;
  QTimer due_;
};

} // namespace cantalo
