#pragma once

#include "platform/songadjustments.h"

#include <array>
#include <string>
#include <vector>

namespace cantalo::testing {

// The song adjustments of a device, kept as set with the device's ranges,
// and every call recorded ("Key=3", "Tempo=150", "Mute 2=1", "Volume 2=50").
// SongOpened resets them as the device does when it opens a song. It passes
// the contract suite the device passes
// (tests/platform/fluidsynth/songadjustmentscontract_test.cpp).
class FakeSongAdjustments final : public SongAdjustments {
public:
  FakeSongAdjustments() { SongOpened(); }

  void SetKey(int semitones) override {
    key = ClampKey(semitones);
    calls.push_back("Key=" + std::to_string(key));
  }
  int Key() const override { return key; }
  void SetTempoPercent(int percent) override {
    tempoPercent = StepTempoPercent(percent);
    calls.push_back("Tempo=" + std::to_string(tempoPercent));
  }
  int TempoPercent() const override { return tempoPercent; }
  void SetChannelMuted(int channel, bool value) override {
    if (channel < 0 || channel >= kChannels) {
      return;
    }
    muted[static_cast<std::size_t>(channel)] = value;
    calls.push_back("Mute " + std::to_string(channel) + "=" +
                    (value ? "1" : "0"));
  }
  bool ChannelMuted(int channel) const override {
    return channel >= 0 && channel < kChannels &&
           muted[static_cast<std::size_t>(channel)];
  }
  void SetChannelVolume(int channel, int percent) override {
    if (channel < 0 || channel >= kChannels) {
      return;
    }
    volume[static_cast<std::size_t>(channel)] = ClampVolume(percent);
    calls.push_back("Volume " + std::to_string(channel) + "=" +
                    std::to_string(ClampVolume(percent)));
  }
  int ChannelVolume(int channel) const override {
    return channel >= 0 && channel < kChannels
               ? volume[static_cast<std::size_t>(channel)]
               : 100;
  }

  void SongOpened() {
    key = 0;
    tempoPercent = 100;
    muted.fill(false);
    volume.fill(100);
  }

  int key = 0;
  int tempoPercent = 100;
  std::array<bool, kChannels> muted{};
  std::array<int, kChannels> volume{};
  std::vector<std::string> calls;
};

} // namespace cantalo::testing
