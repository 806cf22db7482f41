#pragma once

#include "platform/fluidsynth/silentoutput.h"
#include "platform/fluidsynth/soundoutput.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace cantalo {

class MidiOutPort;

// The song on an external synthesizer or keyboard: the synthesizer's
// events, after the song's adjustments and at the tempo factor, go out to a
// MIDI port as they are rendered; the rendering itself runs silently in real
// time, so positions, ticks and lyrics follow it as they follow the sound.
// The instrument is reset when the output starts, and silenced (sustain,
// sounds and notes off on every channel) whenever the song halts and when
// the output stops, so no note hangs on it.
class MidiOutput final : public SoundOutput, private SoundSource {
public:
  // `portLabel` as MidiPortLabel names the port; `reset` "GM", "GS" or "XG"
  // (GM for anything else).
  MidiOutput(std::string portLabel, std::string reset);
  ~MidiOutput() override;
  MidiOutput(const MidiOutput &) = delete;
  MidiOutput &operator=(const MidiOutput &) = delete;

  const char *Name() const override { return "midi"; }
  std::string Device() const override { return "midi:" + portLabel_; }
  double SampleRate() const override { return silent_.SampleRate(); }
  // Opens the port and resets the instrument. False (with StartError())
  // when the port is not there or cannot be opened.
  bool Start(SoundSource &source) override;
  void Stop() override;
  void Cork(bool corked) override;
  double LatencyMs() const override { return 0; }
  void Sent(const ChannelEvent &event) override;
  std::string LostText() const override;
  std::string StartError() const override { return openError_; }

private:
  // The device's source, watched on its way: the port is looked for every
  // quarter of a second of rendering.
  void Render(int frames, float *left, float *right) override;
  bool Playing() const override;
  void OutputLost() override;

  void SendSilence();

  std::string portLabel_;
  std::string reset_;
  std::unique_ptr<MidiOutPort> port_;
  // Sends come from the rendering thread and the window's.
  std::mutex sendMutex_;
  SilentOutput silent_;
  SoundSource *source_ = nullptr;
  int framesSinceLook_ = 0;
  std::atomic<bool> lost_{false};
  std::string openError_;
};

} // namespace cantalo
