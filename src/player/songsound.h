#pragma once

#include "platform/songadjustments.h"
#include "player/playerstate.h"
#include "song/songchannels.h"

#include <optional>
#include <string>
#include <vector>

namespace cantalo {

// One row of the player's channel list.
struct ChannelRow {
  int channel = 0; // 0 to 15, what SongAdjustments takes
  int number = 1;  // 1 to 16, as a musician counts them
  std::string instrument;
  bool hasNotes = false;
  // The channel the lyrics are sung to (FindMelodyChannel).
  bool melody = false;
};

// The song's channels as the player lists them, and its melody channel.
struct SongSound {
  // Every channel that plays notes or sets a program, in channel order.
  std::vector<ChannelRow> rows;
  std::optional<int> melody;
};

// The channel list of a song read into `channels`, with the lyrics
// (`syllables`, `division`) the melody is found by.
SongSound DescribeSongSound(const SongChannels &channels,
                            const SyllableArray &syllables, int division);

// The tempo control: the device plays at `percent` (stepped as the device
// steps it), and the ball's durations follow the factor the device took.
void SetPlayerTempo(PlayerState &state, SongAdjustments &device, int percent);

// "Guide melody off": mutes the melody channel (`off`), or plays it again.
// False, and nothing changed, when the song has no melody channel.
bool SetGuideMelodyOff(SongAdjustments &device, const SongSound &sound,
                       bool off);
// Whether the melody channel is muted; false without one.
bool GuideMelodyOff(const SongAdjustments &device, const SongSound &sound);

} // namespace cantalo
