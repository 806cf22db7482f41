#pragma once

#include <algorithm>

namespace cantalo {

// The ranges of the song's adjustments.
inline constexpr int kMinKey = -12;
inline constexpr int kMaxKey = 12;
inline constexpr int kMinTempoPercent = 50;
inline constexpr int kMaxTempoPercent = 200;
inline constexpr int kTempoStepPercent = 5;
// The channel (from 0) of General MIDI's drums: never transposed.
inline constexpr int kDrumChannel = 9;
inline constexpr int kChannels = 16;

// A key clamped to -12..12 semitones.
inline int ClampKey(int semitones) {
  return std::clamp(semitones, kMinKey, kMaxKey);
}
// A tempo clamped to 50..200 % and rounded to the nearest 5 % step.
inline int StepTempoPercent(int percent) {
  const int clamped = std::clamp(percent, kMinTempoPercent, kMaxTempoPercent);
  return (clamped + kTempoStepPercent / 2) / kTempoStepPercent *
         kTempoStepPercent;
}
// A channel volume clamped to 0..100 %.
inline int ClampVolume(int percent) { return std::clamp(percent, 0, 100); }

// What a sequencer device offers to sing a song one's own way: its key, its
// tempo, and each channel's mute and volume. Each applies at once, holds
// through seeks, stops and plays, and is reset when the device opens a song
// (key 0, tempo 100 %, every channel unmuted at 100 %). Channels are 0 to
// 15; others are ignored.
class SongAdjustments {
public:
  virtual ~SongAdjustments() = default;

  // ClampKey's key; every channel but the drums.
  virtual void SetKey(int semitones) = 0;
  virtual int Key() const = 0;
  // StepTempoPercent's tempo, in percent of the song's own.
  virtual void SetTempoPercent(int percent) = 0;
  virtual int TempoPercent() const = 0;
  double TempoFactor() const { return TempoPercent() / 100.0; }
  virtual void SetChannelMuted(int channel, bool muted) = 0;
  virtual bool ChannelMuted(int channel) const = 0;
  // ClampVolume's volume, scaling the song's own channel volume.
  virtual void SetChannelVolume(int channel, int percent) = 0;
  virtual int ChannelVolume(int channel) const = 0;
};

} // namespace cantalo
