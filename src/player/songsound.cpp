#include "player/songsound.h"

#include "song/melodychannel.h"

namespace cantalo {

SongSound DescribeSongSound(const SongChannels &channels,
                            const SyllableArray &syllables, int division) {
  SongSound sound;
  // Found before the loop, since each row is compared with it.
  sound.melody = FindMelodyChannel(channels, syllables, division);
  for (const SongChannel &channel : channels.channels) {
    if (!channel.HasNotes() && !channel.programSet) {
      continue;
    }
    ChannelRow row;
    row.channel = channel.channel;
    row.number = channel.channel + 1;
    row.instrument = std::string(InstrumentName(channel));
    row.hasNotes = channel.HasNotes();
    // False on every row when no melody was found.
    row.melody = sound.melody == channel.channel;
    sound.rows.push_back(std::move(row));
  }
  return sound;
}

void SetPlayerTempo(PlayerState &state, SongAdjustments &device, int percent) {
  device.SetTempoPercent(percent);
  const double factor = device.TempoFactor();
  if (factor != state.tempoFactor) {
    // The hop's durations change with the factor: its time mark starts
    // again at the next tick, as after a resumption, so the ball does not
    // jump to where the old timing would have put it.
    state.ball.timeMark = 0;
  }
  state.tempoFactor = factor;
}

bool SetGuideMelodyOff(SongAdjustments &device, const SongSound &sound,
                       bool off) {
  if (!sound.melody) {
    return false;
  }
  device.SetChannelMuted(*sound.melody, off);
  return true;
}

bool GuideMelodyOff(const SongAdjustments &device, const SongSound &sound) {
  return sound.melody && device.ChannelMuted(*sound.melody);
}

} // namespace cantalo
