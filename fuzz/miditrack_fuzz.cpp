// Fuzz target: the MIDI track reader on any bytes, walked as a file of
// chunks under both the standard's rules and the karaoke reader's, with
// the promises of each event checked: it lies within the track's data, its
// ticks never fall, and every track ends.
#include "fuzzcheck.h"

#include "files/miditrack.h"

#include <cstddef>
#include <cstdint>
#include <span>

using cantalo::fuzz::Check;

namespace {

bool Within(std::span<const std::uint8_t> part,
            std::span<const std::uint8_t> whole) {
  return part.empty() ||
         (part.data() >= whole.data() &&
          part.data() + part.size() <= whole.data() + whole.size());
}

void WalkTrack(std::span<const std::uint8_t> track,
               const cantalo::MidiTrackRules &rules) {
  cantalo::MidiTrackReader reader(track, rules);
  cantalo::MidiEvent event;
  std::int64_t tick = 0;
  std::size_t events = 0;
  for (;;) {
    const cantalo::TrackStep step = reader.Next(event);
    if (step != cantalo::TrackStep::Event &&
        step != cantalo::TrackStep::EndOfTrack) {
      break;
    }
    ++events;
    Check(events <= track.size(), "at least a byte an event");
    Check(Within(event.body, track), "the body within the track");
    Check(Within(event.data, event.body) || event.data.empty(),
          "the data within the body");
    Check(event.tick >= tick, "ticks never fall");
    Check(event.status >= 0x80, "every event has a status");
    if (event.IsChannel()) {
      Check(event.data.size() == static_cast<std::size_t>(
                                     cantalo::ChannelDataBytes(event.status)),
            "a channel event's data bytes");
    }
    if (rules.ticksFit32) {
      Check(event.tick <= 0x7FFFFFFF, "ticks within 32 bits");
    }
    tick = event.tick;
    if (step == cantalo::TrackStep::EndOfTrack) {
      Check(event.IsMeta() && event.type == cantalo::kMetaEndOfTrack,
            "End of Track is the end of track event");
      break;
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  cantalo::MidiTrackRules karaoke = cantalo::kKaraokeTrackRules;
  karaoke.tempoHoldsThreeBytes = size % 2 == 0;
  // The bytes as one track, then as chunks from where a header would end.
  WalkTrack(bytes, {});
  WalkTrack(bytes, karaoke);
  cantalo::MidiChunkReader chunks(bytes, size >= 14 ? 14 : 0);
  cantalo::MidiChunk chunk;
  while (chunks.Next(chunk)) {
    Check(Within(chunk.data, bytes), "a chunk within the file");
    Check(chunk.data.size() <= chunk.length, "no more data than the length");
    WalkTrack(chunk.data, {});
    WalkTrack(chunk.data, karaoke);
  }
  return 0;
}
