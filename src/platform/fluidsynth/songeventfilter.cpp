/*
 * Rewrites a song's notes and channel volumes on their way to the sink, and hands everything else
 * back to the caller to forward. Filter records what each song key sounds as, and the setters use
 * that record to end or restart notes when an adjustment changes mid-song. The constructor and
 * Reset bring the state to its defaults without sending anything. ForgetChannels also only clears
 * records, so SendVolumes has to follow it for scaled channels to be heard at their volume again.
 */
#include "platform/fluidsynth/songeventfilter.h"

#include <cstddef>

namespace cantalo {

namespace {

constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;
constexpr int kController = 0xB0;
constexpr int kChannelVolume = 7;
constexpr int kAllSoundOff = 120;
constexpr int kAllNotesOff = 123;
// A reset synthesizer's channel volume.
constexpr int kResetVolume = 100;

bool IsKey(int key) { return key >= 0 && key <= 127; }

std::size_t Index(int value) { return static_cast<std::size_t>(value); }

} // namespace

// The member initialisers leave zeros, which would mean "sounding as key 0" and a volume of 0 %,
// so the real defaults are set here.
SongEventFilter::SongEventFilter(ChannelEventSink &sink) : sink_(sink) {
  Reset();
}

SongEventFilter::Verdict SongEventFilter::Filter(const ChannelEvent &event) {
  const int type = event.type;
  const int channel = event.channel;
  if (type < 0x80 || type >= 0xF0 || channel < 0 || channel >= kChannels) {
    return Verdict::Pass;
  }
  const std::size_t ch = Index(channel);
  // A note on with velocity 0 is a note off in MIDI, so it falls through to the branch below.
  if (type == kNoteOn && event.data2 > 0) {
    const int songKey = event.data1;
    if (muted_[ch] || !IsKey(songKey)) {
      return Verdict::Taken;
    }
    const int key = channel == kDrumChannel ? songKey : songKey + key_;
    if (!IsKey(key)) {
      return Verdict::Taken;
    }
    // Indexed by the song's key, holding the shifted one: at key +3, song key 60 stores 63, and
    // the song's note off for 60 then sends 63.
    int &sounding = soundingKey_[ch][Index(songKey)];
    // A note started again before its end: the earlier one ends, in the key
    // it sounds in.
    if (sounding >= 0 && sounding != key) {
      sink_.NoteOff(channel, sounding);
    }
    sounding = key;
    // Kept because SetKey has no event to take the velocity from when it starts the note again.
    soundingVelocity_[ch][Index(songKey)] = event.data2;
    sink_.NoteOn(channel, key, event.data2);
    return Verdict::Taken;
  }
  if (type == kNoteOff || type == kNoteOn) {
    // The end of a note ends it in the key it was started in, whatever the
    // key is now; a note that was not played has nothing to end.
    if (!IsKey(event.data1)) {
      return Verdict::Taken;
    }
    int &sounding = soundingKey_[ch][Index(event.data1)];
    if (sounding >= 0) {
      sink_.NoteOff(channel, sounding);
      sounding = -1;
    }
    return Verdict::Taken;
  }
  if (type == kController) {
    if (event.data1 == kChannelVolume) {
      // Stored unscaled, so a later percentage applies to the song's value and not to an already
      // scaled one: 80 at 50 % sends 40, then 75 % sends 60.
      songVolume_[ch] = event.data2;
      sink_.ControlChange(channel, kChannelVolume,
                          ScaledVolume(channel, event.data2));
      return Verdict::Taken;
    }
    if (event.data1 == kAllSoundOff || event.data1 == kAllNotesOff) {
      // The event itself still passes; without clearing the record, a later key change would
      // restart notes that have already ended.
      soundingKey_[ch].fill(-1);
    }
  }
  return Verdict::Pass;
}

void SongEventFilter::SetKey(int semitones, bool restart) {
  const int key = ClampKey(semitones);
  if (key == key_) {
    return;
  }
  key_ = key;
  for (int channel = 0; channel < kChannels; ++channel) {
    // Drum notes are never shifted, so a key change leaves them sounding.
    if (channel == kDrumChannel) {
      continue;
    }
    const std::size_t ch = Index(channel);
    for (std::size_t songKey = 0; songKey < 128; ++songKey) {
      int &sounding = soundingKey_[ch][songKey];
      if (sounding < 0) {
        continue;
      }
      sink_.NoteOff(channel, sounding);
      sounding = -1;
      const int moved = static_cast<int>(songKey) + key_;
      if (restart && IsKey(moved)) {
        sounding = moved;
        sink_.NoteOn(channel, moved, soundingVelocity_[ch][songKey]);
      }
    }
  }
}

void SongEventFilter::SetChannelMuted(int channel, bool muted) {
  if (channel < 0 || channel >= kChannels) {
    return;
  }
  const std::size_t ch = Index(channel);
  muted_[ch] = muted;
  // Unmuting sends nothing: notes the song began while muted stay silent, and the channel is heard
  // from its next note on.
  if (!muted) {
    return;
  }
  for (int &sounding : soundingKey_[ch]) {
    if (sounding >= 0) {
      sink_.NoteOff(channel, sounding);
      sounding = -1;
    }
  }
}

bool SongEventFilter::ChannelMuted(int channel) const {
  return channel >= 0 && channel < kChannels && muted_[Index(channel)];
}

void SongEventFilter::SetChannelVolume(int channel, int percent) {
  if (channel < 0 || channel >= kChannels) {
    return;
  }
  const std::size_t ch = Index(channel);
  volumePercent_[ch] = ClampVolume(percent);
  sink_.ControlChange(channel, kChannelVolume,
                      ScaledVolume(channel, songVolume_[ch]));
}

int SongEventFilter::ChannelVolume(int channel) const {
  return channel >= 0 && channel < kChannels ? volumePercent_[Index(channel)]
                                             : 100;
}

void SongEventFilter::ForgetChannels() {
  for (auto &keys : soundingKey_) {
    keys.fill(-1);
  }
  songVolume_.fill(kResetVolume);
}

void SongEventFilter::SendVolumes() {
  for (int channel = 0; channel < kChannels; ++channel) {
    // At 100 % the reset volume is already right.
    if (volumePercent_[Index(channel)] != 100) {
      sink_.ControlChange(channel, kChannelVolume,
                          ScaledVolume(channel, kResetVolume));
    }
  }
}

void SongEventFilter::Reset() {
  key_ = 0;
  muted_.fill(false);
  volumePercent_.fill(100);
  for (auto &velocities : soundingVelocity_) {
    velocities.fill(0);
  }
  ForgetChannels();
}

int SongEventFilter::ScaledVolume(int channel, int value) const {
  // Multiplies before dividing, as integers, so the result rounds down: 127 at 50 % gives 63.
  return value * volumePercent_[Index(channel)] / 100;
}

} // namespace cantalo
