/*
 * Fills the table of functions through which a caller reaches the synthesizer, the SoundFont
 * check, the MIDI ports and the microphone. The functions defined here adapt platform classes to
 * the table's plain signatures. For the singer, sample blocks go from the microphone through a
 * pitch detector to the caller's listener.
 */
#include "sound/soundparts.h"

#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/fluidsynth/soundfontcheck.h"
#include "platform/midiout/midiport.h"
#include "platform/pitch/pitchdetector.h"

#include <span>
#include <utility>

namespace cantalo {

namespace {

// Samples a second the singer is recorded at: enough for the voice.
constexpr int kInputRate = 16000;

SequencerDevice MakeDevice(MessageBox &messages, SoundFontNotice &notice,
                           const FluidSynthOptions &options) {
  return MakeSequencerDevice(
      std::make_unique<FluidSynthSequencer>(messages, notice, options));
}

// Labels keep the order of the port listing; without ports the result is empty.
std::vector<std::string> MidiPortLabels() {
  std::vector<std::string> labels;
  for (const MidiPortId &port : ListMidiOutPorts()) {
    labels.push_back(MidiPortLabel(port));
  }
  return labels;
}

// The microphone read and each of its pieces' pitch detected on the sound
// library's thread.
class HeardPitch final : public SingerInput {
public:
  bool Open(const std::string &source, Listener listener,
            std::chrono::milliseconds timeout,
            FailureListener onFailure) override {
    // Each opening gets a new detector, so no samples of an earlier one carry over. The callback
    // shares ownership, which keeps the detector alive after Open returns.
    auto detector = std::make_shared<PitchDetector>(kInputRate);
    return microphone_.Open(
        source, kInputRate,
        [detector, listener = std::move(listener)](
            std::span<const float> samples, Microphone::SteadyTime captured) {
          // One block can give several frames, each passed on with its own capture time rather
          // than the block's.
          for (const PitchFrame &frame :
               detector->FeedCaptured(samples, captured)) {
            listener(frame.captured, frame.midi);
          }
        },
        timeout, std::move(onFailure));
  }
  std::string Error() const override { return microphone_.Error(); }

private:
  Microphone microphone_;
};

std::unique_ptr<SingerInput> MakeSingerInput() {
  return std::make_unique<HeardPitch>();
}

} // namespace

const SoundParts &LinkedSoundParts() {
  // Built on the first call and kept, so the pointer the module's entry returns stays valid
  // between calls. The values follow the field order of SoundParts.
  static const SoundParts parts{kSoundPartsVersion,    MakeDevice,
                                SoundFontLoads,        MidiPortLabels,
                                ListMicrophoneSources, MakeSingerInput};
  return parts;
}

} // namespace cantalo
