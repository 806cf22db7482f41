// Fuzz target: the device's walk of a MIDI file on any bytes, with its clean
// copy checked: a valid walk gives a copy that walks again to the same song
// with no track cut, and bytes that are not a song give no copy.
#include "fuzzcheck.h"

#include "platform/fluidsynth/midifilewalk.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using cantalo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  std::string clean;
  const cantalo::MidiFileFacts facts = cantalo::WalkMidiFile(bytes, &clean);
  Check(facts.totalTicks >= 0 && facts.totalTicks <= 0x7FFFFFFF,
        "the length within an int");
  Check(facts.tracksCut <= facts.trackCount, "no more tracks cut than walked");
  if (!facts.valid) {
    Check(clean.empty(), "no copy of what is not a song");
    return 0;
  }
  Check(facts.division > 0 && facts.division < 0x8000,
        "ticks per quarter note");
  std::string again;
  const cantalo::MidiFileFacts copy = cantalo::WalkMidiFile(clean, &again);
  Check(copy.valid, "the copy is a song");
  Check(copy.division == facts.division, "the copy's division");
  Check(copy.trackCount == facts.trackCount, "the copy's tracks");
  Check(copy.totalTicks == facts.totalTicks, "the copy's length");
  Check(copy.tracksCut == 0, "no track of the copy cut");
  Check(again == clean, "the copy of the copy is the copy");
  return 0;
}
