/*
 * Passes sequencer calls to a wrapped device, so that a subclass can change some and inherit the
 * rest. It keeps no state but the owning pointer: mode, position and length are asked of the inner
 * device at each call. Being a Sequencer itself, it can be wrapped in turn.
 */
#pragma once

#include "platform/sequencer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace cantalo {

// A device in front of another that it owns: every member goes on to it as
// it is; a device that adds to another overrides only what it changes.
class ForwardingSequencer : public Sequencer {
public:
  // The device must not be null, as the members use it without a test.
  explicit ForwardingSequencer(std::unique_ptr<Sequencer> device)
      : device_(std::move(device)) {}

  void SetDeviceType(SequencerDeviceType type) override {
    device_->SetDeviceType(type);
  }
  void SetTimeFormat(SequencerTimeFormat format) override {
    device_->SetTimeFormat(format);
  }
  void SetFileName(const std::string &path) override {
    device_->SetFileName(path);
  }
  Outcome Command(SequencerCommand command) override {
    return device_->Command(command);
  }
  void SetUpdateInterval(int milliseconds) override {
    device_->SetUpdateInterval(milliseconds);
  }
  int UpdateInterval() const override { return device_->UpdateInterval(); }
  SequencerMode Mode() const override { return device_->Mode(); }
  std::int32_t Position() const override { return device_->Position(); }
  std::int32_t Length() const override { return device_->Length(); }
  void SetFrom(std::int32_t position) override { device_->SetFrom(position); }
  // The inner device gets the listener itself, so a subclass that wants to see or alter what the
  // listener is told must override this.
  void SetListener(SequencerListener *listener) override {
    device_->SetListener(listener);
  }
  bool WatchMode(std::function<void()> changed) override {
    return device_->WatchMode(std::move(changed));
  }
  bool PlaysInRealTime() const override { return device_->PlaysInRealTime(); }
  std::optional<double> MillisecondsUntil(std::int32_t position) const override {
    return device_->MillisecondsUntil(position);
  }
  void PressPlay() override { device_->PressPlay(); }
  void PressPause() override { device_->PressPause(); }
  void PressRewind() override { device_->PressRewind(); }

protected:
  // Lets an override reach the wrapped device while ownership stays here; the reference is good
  // only as long as this object lives.
  Sequencer &Device() const { return *device_; }

private:
  std::unique_ptr<Sequencer> device_;
};

} // namespace cantalo
