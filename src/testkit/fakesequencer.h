#pragma once

#include "platform/sequencer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cantalo::testing {

// A sequencer for tests of the player: it records every member set, in order,
// as "Name=value" ("Command=Stop", "From=12"); `Mode`, `Position` and
// `Length` read what the test sets. The buttons deliver their request to the
// listener, then act as the device does: play sets `Mode` 526 and moves
// `Position` to a pending `From`; pause and rewind stop; rewind goes to 0.
// `Position` moves when the test sets it, or by Advance as the device's
// manual clock moves it. It passes the sequencer contract suite that the
// device passes (tests/platform/fluidsynth/sequencercontract_test.cpp).
class FakeSequencer final : public Sequencer {
public:
  void SetDeviceType(SequencerDeviceType) override {
    calls.push_back("DeviceType=Sequencer");
  }
  void SetTimeFormat(SequencerTimeFormat format) override {
    calls.push_back("TimeFormat=" +
                    std::to_string(static_cast<int>(format)));
  }
  void SetFileName(const std::string &path) override {
    fileName = path;
    calls.push_back("FileName=" + path);
  }
  Outcome Command(SequencerCommand command) override {
    if (command == SequencerCommand::Open) {
      calls.push_back("Command=Open");
      mode = SequencerMode::Stopped;
      return Outcome::Done();
    }
    calls.push_back("Command=Stop");
    if (mode != SequencerMode::Playing) {
      return Outcome(kNothingToStop, {});
    }
    mode = SequencerMode::Stopped;
    return Outcome::Done();
  }
  void SetUpdateInterval(int milliseconds) override {
    updateInterval = milliseconds;
    millisecondsSinceTick_ = 0;
    calls.push_back("UpdateInterval=" + std::to_string(milliseconds));
  }
  int UpdateInterval() const override { return updateInterval; }

  SequencerMode Mode() const override { return mode; }
  std::int32_t Position() const override { return position; }
  std::int32_t Length() const override { return length; }
  void SetFrom(std::int32_t value) override {
    from = value;
    calls.push_back("From=" + std::to_string(value));
  }

  void SetListener(SequencerListener *value) override { listener = value; }

  // Each button acts only in the modes in which the control enables it, as
  // the device does: play while stopped, pause while playing, rewind once a
  // file is open; a press in another mode does nothing at all.
  void PressPlay() override {
    if (mode != SequencerMode::Stopped) {
      return;
    }
    if (listener != nullptr) {
      listener->PlayRequested();
    }
    if (mode != SequencerMode::Stopped) {
      return;
    }
    if (from) {
      position = *from;
      from.reset();
      atEnd = false;
      millisecondsIntoPosition_ = 0;
    } else if (atEnd) {
      // At the end of the song there is nothing left to play.
      return;
    }
    mode = SequencerMode::Playing;
  }
  void PressPause() override {
    if (mode != SequencerMode::Playing) {
      return;
    }
    if (listener != nullptr) {
      listener->PauseRequested();
    }
    if (mode == SequencerMode::Playing) {
      mode = SequencerMode::Stopped;
    }
  }
  void PressRewind() override {
    if (mode == SequencerMode::NotReady) {
      return;
    }
    if (listener != nullptr) {
      listener->RewindRequested();
    }
    if (mode == SequencerMode::Playing) {
      mode = SequencerMode::Stopped;
    }
    position = 0;
    atEnd = false;
    millisecondsIntoPosition_ = 0;
  }

  // The song reaches its end while playing: the device stops by itself and
  // `Position` stays where it is.
  void End() {
    if (mode == SequencerMode::Playing) {
      mode = SequencerMode::Stopped;
      atEnd = true;
    }
  }

  // Delivers one status tick, as the device does every UpdateInterval ms:
  // none while UpdateInterval is 0.
  void Tick() {
    if (updateInterval != 0 && listener != nullptr) {
      listener->StatusUpdate();
    }
  }

  // Lets `milliseconds` pass as the device's manual clock does, one at a
  // time: while playing, `Position` moves on one unit every
  // `millisecondsPerPosition` (when that is not 0), and the song ends on
  // reaching `Length`; a status tick comes after every UpdateInterval ms.
  void Advance(int milliseconds) {
    for (int ms = 0; ms < milliseconds; ++ms) {
      if (mode == SequencerMode::Playing && millisecondsPerPosition > 0 &&
          ++millisecondsIntoPosition_ >= millisecondsPerPosition) {
        millisecondsIntoPosition_ = 0;
        if (++position >= length) {
          position = length;
          End();
        }
      }
      if (updateInterval > 0 && ++millisecondsSinceTick_ >= updateInterval) {
        millisecondsSinceTick_ = 0;
        Tick();
      }
    }
  }

  std::vector<std::string> calls;
  std::string fileName;
  int updateInterval = 0;
  SequencerMode mode = SequencerMode::NotReady;
  std::int32_t position = 0;
  std::int32_t length = 0;
  std::optional<std::int32_t> from;
  // Stopped at the end of the song: a play without `From` starts nothing.
  bool atEnd = false;
  SequencerListener *listener = nullptr;
  // The length of one song-pointer unit for Advance; 0: Advance leaves
  // `Position` alone.
  int millisecondsPerPosition = 0;

private:
  int millisecondsIntoPosition_ = 0;
  int millisecondsSinceTick_ = 0;
};

} // namespace cantalo::testing
