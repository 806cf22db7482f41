#pragma once

#include "platform/fluidsynth/deviceoptions.h"
#include "platform/fluidsynth/songeventfilter.h"

#include <cstdint>
#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_midi_event_t;

namespace cantalo {

class SoundOutput;

// FluidSynth's synthesizer with a General MIDI SoundFont, as the device uses
// it: the sink of the song's filtered events (each also told to the output
// in use), rendering, and the silencing and resets around a play. Not thread
// safe: the device serialises every call.
class Synthesizer final : public ChannelEventSink {
public:
  // Starts the synthesizer at `sampleRate` with the options' gain and
  // effects, and loads the first SoundFont of the options that loads.
  Synthesizer(const FluidSynthOptions &options, double sampleRate);
  ~Synthesizer() override;
  Synthesizer(const Synthesizer &) = delete;
  Synthesizer &operator=(const Synthesizer &) = delete;

  // False when FluidSynth could not start one: every other call then does
  // nothing.
  bool Started() const { return synth_ != nullptr; }
  _fluid_hashtable_t *Settings() { return settings_; }
  _fluid_synth_t *Raw() { return synth_; }
  // The SoundFont in use; empty when none loaded.
  const std::string &SoundFont() const { return soundFont_; }
  // Loads `path` in place of the SoundFont in use; false, keeping it, when
  // the file is not one the synthesizer can load.
  bool UseSoundFont(const std::string &path);

  // Where the events sent are told too; null: nowhere.
  void SetObserver(SoundOutput *output) { observer_ = output; }
  void NoteOn(int channel, int key, int velocity) override;
  void NoteOff(int channel, int key) override;
  void ControlChange(int channel, int control, int value) override;
  // A song event that goes on as it is; `seen` is how the observer sees it.
  void Pass(_fluid_midi_event_t *event, const ChannelEvent *seen);

  // Writes `frames` frames, the reverb and chorus mixed into the dry sound.
  void Render(int frames, float *left, float *right);
  // Every voice off at once, and the reverb and chorus emptied and off
  // until the next play: no note hangs and no tail rings on.
  void Silence();
  // Every channel reset, the effects as chosen: ready for a play.
  void ResetForPlay();
  void SetGain(double gain);
  // The effects as chosen; applied at once while `playing`, otherwise at
  // the next play (they stay off while stopped).
  void SetReverb(bool on, bool playing);
  void SetChorus(bool on, bool playing);

  // A note the synthesizer holds on now (its key down, not released).
  struct HeldNote {
    int channel = 0;
    int key = 0;
    bool operator==(const HeldNote &) const = default;
  };
  // The voices whose key is down, one per channel and key.
  std::vector<HeldNote> HeldNotes();
  // What a channel is set to now: program, pitch bend (8192 is the centre)
  // and channel volume (controller 7).
  struct ChannelState {
    int program = 0;
    int pitchBend = 0;
    int volume = 0;
  };
  ChannelState Channel(int channel);

private:
  void Tell(const ChannelEvent &event);

  _fluid_hashtable_t *settings_ = nullptr;
  _fluid_synth_t *synth_ = nullptr;
  SoundOutput *observer_ = nullptr;
  std::string soundFont_;
  int soundFontId_ = -1;
  bool reverb_ = true;
  bool chorus_ = true;
};

// FluidSynth's player accepts any bytes and fails only when it plays them, so
// a throwaway player on a throwaway synthesizer plays one block of the song:
// None when it loaded, File when it did not; Synthesizer or Player when the
// throwaway parts could not be made.
// FluidSynth set up for the run, once: its log quiet but for panics, and its
// instrument library kept up. Before any synthesizer is made.
void PrepareFluidSynth();

DeviceFailure TryLoading(const std::vector<std::uint8_t> &bytes);

} // namespace cantalo
