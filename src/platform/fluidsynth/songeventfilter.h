#pragma once

#include "platform/songadjustments.h"

#include <array>

namespace cantalo {

// A channel event of a song, or as the synthesizer is given it.
struct ChannelEvent {
  int type = 0; // 0x90 note on, 0x80 note off, 0xB0 controller, ...
  int channel = 0;
  int data1 = 0; // the key, the controller, the program or the bend
  int data2 = 0; // the velocity or the controller's value
  bool operator==(const ChannelEvent &) const = default;
};

// Where the filter's notes and controllers go: the synthesizer.
class ChannelEventSink {
public:
  virtual ~ChannelEventSink() = default;
  virtual void NoteOn(int channel, int key, int velocity) = 0;
  virtual void NoteOff(int channel, int key) = 0;
  virtual void ControlChange(int channel, int control, int value) = 0;
};

// The song's adjustments applied to its channel events on their way to the
// synthesizer: the key moves every note but the drums', a muted channel
// (the guide melody among them) plays no notes, and each channel's volume
// scales the song's own (controller 7). It keeps the key each sounding note
// was started in, so that its end always reaches it: a key change ends the
// sounding notes and starts them again in the new key, and nothing is left
// on. It knows no synthesizer and no output; the caller serialises the calls.
class SongEventFilter {
public:
  explicit SongEventFilter(ChannelEventSink &sink);

  // What became of a song event.
  enum class Verdict {
    // The event goes on to the synthesizer as it is.
    Pass,
    // The filter sent what the event asks for (perhaps nothing).
    Taken,
  };
  // One song event; events that are not channel events (0x80 to 0xEF on
  // channels 0 to 15) pass.
  [[nodiscard]] Verdict Filter(const ChannelEvent &event);

  // ClampKey's key. The notes sounding end and, when `restart`, start again
  // in the new key.
  void SetKey(int semitones, bool restart);
  int Key() const { return key_; }
  // A muted channel's sounding notes end at once. Channels outside 0..15
  // are ignored.
  void SetChannelMuted(int channel, bool muted);
  bool ChannelMuted(int channel) const;
  // ClampVolume's volume, sent at once scaled onto the song's own.
  void SetChannelVolume(int channel, int percent);
  int ChannelVolume(int channel) const;

  // Forgets the sounding notes and the song's channel volumes, as a reset
  // of the synthesizer leaves them: a play from a new position starts from
  // here. The adjustments themselves hold.
  void ForgetChannels();
  // After ForgetChannels on a reset synthesizer: each channel whose volume
  // is not 100 % gets it, on the reset's own channel volume.
  void SendVolumes();
  // The adjustments back to none (key 0, every channel unmuted at 100 %).
  void Reset();

private:
  int ScaledVolume(int channel, int value) const;

  ChannelEventSink &sink_;
  int key_ = 0;
  std::array<bool, kChannels> muted_{};
  std::array<int, kChannels> volumePercent_{};
  // The song's own channel volume (controller 7) as last sent.
  std::array<int, kChannels> songVolume_{};
  // For each channel and key of the song, the key it sounds as, or -1; and
  // its velocity.
  std::array<std::array<int, 128>, kChannels> soundingKey_{};
  std::array<std::array<int, 128>, kChannels> soundingVelocity_{};
};

} // namespace cantalo
