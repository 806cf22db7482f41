#pragma once

#include <string>

namespace cantalo {

// Where a device's sound goes.
enum class AudioOutput {
  // The system's sound server: a PulseAudio stream of the device's own
  // (PipeWire's pulse server too), then FluidSynth's ALSA driver; the silent
  // output when none can be opened.
  System,
  // The silent real-time output: rendered in real time on a thread of its
  // own, and dropped.
  Silent,
  // An external instrument on a MIDI port (FluidSynthOptions' midiPort),
  // timed by the silent output; the system's output when the port is not
  // there.
  Midi,
};

// What a sequencer device offers to change its sound while a song plays:
// the synthesizer's gain, reverb and chorus, the lyric offset, the output
// and the SoundFont. Each applies at once, playing or not, and holds until
// it is changed again or the device goes.
class LiveSound {
public:
  virtual ~LiveSound() = default;

  // The synthesizer's gain, 0 to 10 (clamped).
  virtual void SetGain(double gain) = 0;
  virtual double Gain() const = 0;
  virtual void SetReverb(bool on) = 0;
  virtual void SetChorus(bool on) = 0;
  // How much earlier than the sound the lyrics go, in milliseconds, -500 to
  // 500 (clamped).
  virtual void SetLyricOffset(int milliseconds) = 0;
  virtual int LyricOffset() const = 0;
  // The system's output or the silent one; false when neither could start.
  virtual bool SetOutput(AudioOutput output) = 0;
  // The MIDI port named `label`, with the instrument reset `reset`.
  virtual bool SetMidiOutput(const std::string &label,
                             const std::string &reset) = 0;
  // A SoundFont in place of the one in use; one that cannot be loaded is
  // refused with a message and the one in use kept: false then.
  virtual bool UseSoundFont(const std::string &path) = 0;
  // What the sound goes to now, to keep settings per output: the sound
  // server's sink ("pulseaudio:" and its name), "alsa", "silent", a MIDI
  // port ("midi:" and its label), "manual" for a test's clock.
  virtual std::string OutputDevice() const = 0;
};

} // namespace cantalo
