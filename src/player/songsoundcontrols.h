#pragma once

#include "platform/songadjustments.h"
#include "player/playerstate.h"
#include "player/songsound.h"

#include <optional>
#include <string>
#include <vector>

namespace cantalo {

// What the player window's key, tempo, "Guide melody off" and channel
// controls do, on the device's song adjustments. Plain C++: the window shows
// what this holds and forwards its controls' changes here.
class SongSoundControls {
public:
  SongSoundControls(PlayerState &state, SongAdjustments &device);

  // A song has opened: its channels are read from the file at `path` (with
  // the lyrics already in the state, to find the melody), and the key, the
  // tempo and every channel are back to the song's own.
  void SongOpened(const std::string &path);

  void SetKey(int semitones);
  int Key() const { return device_.Key(); }
  // Percent of the song's tempo, stepped as the device steps it.
  void SetTempo(int percent);
  int Tempo() const { return device_.TempoPercent(); }

  // Whether the song has a melody channel for "Guide melody off".
  bool HasMelody() const { return sound_.melody.has_value(); }
  std::optional<int> MelodyChannel() const { return sound_.melody; }
  // The user's pick of the guide melody's channel (0 to 15), one with notes,
  // in place of the one found: "Guide melody off" and the scoring take it,
  // and a guide melody muted stays muted on the new channel. False, and
  // nothing changed, for a channel without notes.
  bool SetMelodyChannel(int channel);
  void SetGuideMelodyOff(bool off);
  bool GuideMelodyOff() const;

  const std::vector<ChannelRow> &Channels() const { return sound_.rows; }
  void SetChannelMuted(int channel, bool muted);
  bool ChannelMuted(int channel) const { return device_.ChannelMuted(channel); }
  void SetChannelVolume(int channel, int percent);
  int ChannelVolume(int channel) const {
    return device_.ChannelVolume(channel);
  }

  const SongAdjustments &Adjustments() const { return device_; }

private:
  PlayerState &state_;
  SongAdjustments &device_;
  SongSound sound_;
};

} // namespace cantalo
