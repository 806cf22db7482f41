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

  // Enables the buttons for the device's mode now. Done at each change of
  // mode the device tells; for a device that tells none, also on a short
  // timer, so the end of a song or a stop from the player shows soon.
  void RefreshButtons();
  // Whether the buttons follow the device's own word of its changes (no
  // timer runs).
  bool FollowsModeChanges() const { return !refreshTimer_.isActive(); }

signals:
  // The buttons now show another mode than before.
  void ModeShown();

private:
  // After a press on `button`, which had the keyboard focus or not.
  void Pressed(QPushButton *button, bool hadFocus);

  Sequencer &sequencer_;
  QPushButton *prev_;
  QPushButton *play_;
  QPushButton *pause_;
  QTimer refreshTimer_;
  // The mode the buttons show.
  SequencerMode shown_ = SequencerMode::NotReady;
};

} // namespace cantalo
