/*
 * Passes key, tempo, mute and volume changes to the device and keeps the open song's channel rows
 * and melody in `sound_`. SongOpened fills `sound_` using the state's syllables and division, so
 * those must be set first. The guide melody methods then act on whichever channel `sound_.melody`
 * names.
 */
#include "player/songsoundcontrols.h"

#include "song/songchannels.h"

#include <algorithm>

namespace cantalo {

SongSoundControls::SongSoundControls(PlayerState &state,
                                     SongAdjustments &device)
    : state_(state), device_(device) {}

void SongSoundControls::SongOpened(const std::string &path) {
  sound_ = DescribeSongSound(ReadSongChannelsFile(path), state_.syllables,
                             state_.division);
  // The device resets these when it opens a song; set again here so that
  // the device, the ball's factor and the controls agree whatever came
  // before.
  device_.SetKey(0);
  SetPlayerTempo(state_, device_, 100);
  for (int channel = 0; channel < kChannels; ++channel) {
    if (device_.ChannelMuted(channel)) {
      device_.SetChannelMuted(channel, false);
    }
    if (device_.ChannelVolume(channel) != 100) {
      device_.SetChannelVolume(channel, 100);
    }
  }
}

void SongSoundControls::SetKey(int semitones) { device_.SetKey(semitones); }

void SongSoundControls::SetTempo(int percent) {
  SetPlayerTempo(state_, device_, percent);
}

void SongSoundControls::SetGuideMelodyOff(bool off) {
  // The qualifier is needed because the member of the same name hides the free function. Without a
  // melody channel nothing changes.
  cantalo::SetGuideMelodyOff(device_, sound_, off);
}

bool SongSoundControls::GuideMelodyOff() const {
  return cantalo::GuideMelodyOff(device_, sound_);
}

bool SongSoundControls::SetMelodyChannel(int channel) {
  const auto row =
      std::find_if(sound_.rows.begin(), sound_.rows.end(),
                   [channel](const ChannelRow &each) {
                     // A row may exist only because its channel sets a program, so `hasNotes` is
                     // checked too.
                     return each.channel == channel && each.hasNotes;
                   });
  if (row == sound_.rows.end()) {
    return false;
  }
  const bool off = GuideMelodyOff();
  // Unmute while `sound_.melody` still names the old channel: going from muted 3 to 5 plays 3
  // again, then mutes 5.
  if (off) {
    SetGuideMelodyOff(false);
  }
  sound_.melody = channel;
  for (ChannelRow &each : sound_.rows) {
    each.melody = each.channel == channel;
  }
  if (off) {
    SetGuideMelodyOff(true);
  }
  return true;
}

void SongSoundControls::SetChannelMuted(int channel, bool muted) {
  device_.SetChannelMuted(channel, muted);
}

void SongSoundControls::SetChannelVolume(int channel, int percent) {
  device_.SetChannelVolume(channel, percent);
}

} // namespace cantalo
