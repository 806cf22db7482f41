#pragma once

#include "player/songsoundcontrols.h"

#include <QDialog>

#include <functional>

namespace cantalo {

// "Channels": a small modal dialog with each channel of the song, its
// instrument, whether it has notes, its mute and its volume. Its changes go
// to the song's sound controls at once; `muteChanged` runs after each change
// of a mute, for the player window to show what the controls hold now.
class ChannelsDialog final : public QDialog {
  Q_OBJECT

public:
  ChannelsDialog(SongSoundControls &sound, std::function<void()> muteChanged,
                 QWidget *parent = nullptr);
};

} // namespace cantalo
