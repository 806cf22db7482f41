#pragma once

#include "platform/fluidsynth/deviceoptions.h"
#include "platform/fluidsynth/songeventfilter.h"

#include <string>

namespace cantalo {

// What an output pulls its sound from: the device's synthesizer.
class SoundSource {
public:
  virtual ~SoundSource() = default;
  // Writes `frames` stereo frames into `left` and `right`, on the output's
  // thread.
  virtual void Render(int frames, float *left, float *right) = 0;
  // Whether a song plays now; an output may rest while none does. Any
  // thread.
  virtual bool Playing() const = 0;
  // The output stalled or lost its sound server and renders no more. Called
  // at most once per Start, from any thread, and never waits.
  virtual void OutputLost() = 0;
};

// Where the device's sound goes. The device starts one output at a time,
// tells it when the song halts and plays on, and stops it; every call
// returns within a fraction of a second whatever the sound server does.
class SoundOutput {
public:
  virtual ~SoundOutput() = default;

  // "pulseaudio", "alsa", "silent" or "manual".
  virtual const char *Name() const = 0;
  // What this output plays on, to tell outputs of the same kind apart (the
  // sound server's sink, a MIDI port); its Name() when there is no more to
  // say.
  virtual std::string Device() const { return Name(); }
  // The rate the synthesizer renders at for this output, frames a second.
  virtual double SampleRate() const = 0;

  // Starts pulling sound from `source`. False when the output cannot start;
  // it then pulls nothing and Stop need not be called.
  virtual bool Start(SoundSource &source) = 0;
  // Stops pulling and drops what is not yet heard; the source is not called
  // again after it returns. Stopping a stopped output does nothing.
  virtual void Stop() = 0;
  // The song halts (true) or plays on (false). Corked, the output drops
  // what it holds unheard and may rest until uncorked. Outputs start
  // corked.
  virtual void Cork(bool corked) = 0;
  // How long rendered sound takes to be heard now, in milliseconds. Any
  // thread.
  virtual double LatencyMs() const = 0;
  // Whether LatencyMs counts down to when the last block rendered is heard
  // (the time since that block is in it), rather than standing for a fixed
  // delay after a block rendered in real time.
  virtual bool LatencyCountsDown() const { return false; }

  // A channel event as the synthesizer was given it, after the song's
  // adjustments, for an output that keeps or forwards them. Called on the
  // thread that renders or the window's, one at a time.
  virtual void Sent(const ChannelEvent &) {}

  // What the user is told when this output is lost while a song plays.
  virtual std::string LostText() const { return SoundLostText(); }
  // Why the last Start failed, in the user's words; empty when the output
  // has nothing to add.
  virtual std::string StartError() const { return {}; }
};

} // namespace cantalo
