#pragma once

#include "platform/sequencer.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace cantalo {

// The multimedia control's transport: rewind to the start, play and pause
// buttons over a sequencer device. Each button hands its press to the device,
// which delivers the request to the player before it acts. Play is enabled
// while an open song is not playing, pause while it plays, rewind while a
// song is open. The buttons take the keyboard focus (Tab, Space).
class MMControl final : public QWidget {
  Q_OBJECT

public:
  explicit MMControl(Sequencer &sequencer, QWidget *parent = nullptr);

  QPushButton *PrevButton() const { return prev_; }
  QPushButton *PlayButton() const { return play_; }
  QPushButton *PauseButton() const { return pause_; }

  // Enables the buttons for the device's mode now (also done on a short
  // timer, so the end of a song or a stop from the player shows soon).
  void RefreshButtons();

private:
  void Pressed(QPushButton *button);

  Sequencer &sequencer_;
  QPushButton *prev_;
  QPushButton *play_;
  QPushButton *pause_;
  QTimer refreshTimer_;
};

} // namespace cantalo
