// Fuzz target: ReadSongChannels on any bytes, with the promises of its
// result checked.
#include "fuzzcheck.h"

#include "song/songchannels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

using cantalo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  const cantalo::SongChannels song =
      cantalo::ReadSongChannels(std::span(data, size));
  for (std::size_t c = 0; c < song.channels.size(); ++c) {
    const cantalo::SongChannel &channel = song.channels[c];
    Check(channel.channel == static_cast<int>(c), "channels in order");
    Check(channel.program >= 0 && channel.program <= 127,
          "a program of General MIDI");
    Check(!cantalo::InstrumentName(channel).empty(), "every channel named");
    // adjacent_find stops at the first pair that does not rise, so reaching the end proves strict
    // order: onsets 0, 96, 96 fail at the second and third.
    Check(std::adjacent_find(channel.onsets.begin(), channel.onsets.end(),
                             [](std::int32_t a, std::int32_t b) {
                               return a >= b;
                             }) == channel.onsets.end(),
          "onsets rise");
    // The order is already proved, so a first onset of 0 or more covers the rest.
    Check(channel.onsets.empty() || channel.onsets.front() >= 0,
          "onsets from 0");
    // Onsets are distinct ticks, so three notes struck together may count 3 against one onset.
    Check(static_cast<std::size_t>(channel.noteCount) >= channel.onsets.size(),
          "at least a note per onset");
    // With a noteCount of 0, the check above has also left onsets empty.
    Check(song.read || (channel.noteCount == 0 && channel.trackNames.empty()),
          "nothing from what is not a MIDI file");
  }
  return 0;
}
