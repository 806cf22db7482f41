#pragma once

#include "platform/fluidsynth/soundoutput.h"
#include "platform/fluidsynth/tailwatch.h"
#include "platform/fluidsynth/tickpump.h"

#include <vector>

namespace cantalo {

// The tests' output: the device renders only when the test advances this
// clock, and its status ticks come from the clock, so that every test of the
// device is exact and none sleeps. It keeps what was rendered and the channel
// events the synthesizer was given. Like the real outputs it renders nothing
// while corked, nor once the song has ended by itself and its sound has
// faded, so a test sees that nothing is rendered while nothing plays. A
// device made with it plays into it for its whole life; the test owns it and
// keeps it beyond the device.
class ManualClockOutput final : public SoundOutput, public TickPump {
public:
  static constexpr double kSampleRate = 48000;

  const char *Name() const override { return "manual"; }
  double SampleRate() const override { return kSampleRate; }
  bool Start(SoundSource &source) override;
  void Stop() override;
  void Cork(bool corked) override;
  double LatencyMs() const override { return 0; }
  void Sent(const ChannelEvent &event) override { sent_.push_back(event); }

  // Where the clock's status ticks go; the device sets it.
  void SetTickTarget(TickTarget *target) { target_ = target; }
  void SetInterval(int milliseconds) override;
  void BlockRendered() override {}

  // Lets exactly `milliseconds` pass, a millisecond at a time, rendering each
  // while the output does not rest and delivering a status tick after every
  // UpdateInterval milliseconds of it.
  void Advance(int milliseconds);
  // Everything rendered since the last clear, stereo frames interleaved
  // (left, right).
  const std::vector<float> &RenderedSamples() const { return rendered_; }
  void ClearRenderedSamples() { rendered_.clear(); }
  // The channel events given to the synthesizer since the last clear, in
  // order, after the key, the mutes and the volumes.
  const std::vector<ChannelEvent> &SentEvents() const { return sent_; }
  void ClearSentEvents() { sent_.clear(); }
  // The blocks (a millisecond each) rendered since the output started.
  long BlocksRendered() const { return blocks_; }

private:
  SoundSource *source_ = nullptr;
  TickTarget *target_ = nullptr;
  int interval_ = 0;
  int millisecondsSinceTick_ = 0;
  // Corked, or the song ended and faded: nothing renders.
  bool resting_ = true;
  TailWatch tail_{kSampleRate};
  long blocks_ = 0;
  std::vector<float> rendered_;
  std::vector<ChannelEvent> sent_;
};

} // namespace cantalo
