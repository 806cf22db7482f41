#pragma once

#include "player/songsoundcontrols.h"

#include <QDialog>

#include <functional>

namespace cantalo {

// "Channels": a small modal dialog with each channel of the song, its
// instrument, whether it has notes, its mute and its volume, and the guide
// melody's channel to pick among those with notes. Its changes go to the
// song's sound controls at once; `muteChanged` runs after each change of a
// mute or of the melody's channel, for the player window to show what the
// controls hold now.
class ChannelsDialog final : public QDialog {
  Q_OBJECT

public:
  ChannelsDialog(SongSoundControls &sound, std::function<void()> muteChanged,
                 QWidget *parent = nullptr);

private:
  // The instruments' names again, with "(melody)" where it is now.
  void RenameChannels(const SongSoundControls &sound);
};

} // namespace cantalo
