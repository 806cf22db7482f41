#pragma once

#include "base/outcome.h"
#include "platform/livesound.h"
#include "platform/songadjustments.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace cantalo {

// `Mode`: 526 while the device plays, another value otherwise.
enum class SequencerMode : int {
  // Before a file is open, or when the file could not be opened.
  NotReady = 524,
  // An open file that is not playing (stopped, paused, at its end).
  Stopped = 525,
  Playing = 526,
};

// `DeviceType`: the one kind of device there is.
enum class SequencerDeviceType { Sequencer };
// `TimeFormat`: positions in song-pointer units (sixteenth notes), 16385.
enum class SequencerTimeFormat : int { SongPointer = 16385 };

// `Command`: "Open" opens `FileName`; "Stop" halts playback.
enum class SequencerCommand { Open, Stop };

// What `Command` gives besides the shared codes: done (opened, or halted
// what played), Refused (the song could not be opened; the device has told
// the user why, and the message is that text), or this code of the device's
// own for a stop while nothing played, which changed nothing.
inline constexpr int kNothingToStop = 100;

// When a listener next needs a status tick.
struct TickNeed {
  // The device position at which the next tick is due; none: at once.
  std::optional<std::int32_t> position;
  // Something on the screen moves between due positions (the ball, a wipe,
  // a count-in): a tick each display frame as well.
  bool moves = true;
};

// The four notifications of the sequencer, delivered on the window's thread.
// The three requests come before the device acts on them.
class SequencerListener {
public:
  virtual ~SequencerListener() = default;
  virtual void PlayRequested() = 0;
  virtual void StatusUpdate() = 0;
  virtual void PauseRequested() = 0;
  virtual void RewindRequested() = 0;
  // What ticks the listener needs from now on, for a device that paces its
  // ticks; one that says nothing is ticked each frame and at once.
  virtual TickNeed NextTickNeed() const { return {}; }
};

// The MIDI sequencer device. Positions are song-pointer units:
// tick * 4 / division, the remainder dropped. No call returns later than a
// fraction of a second, whatever the sound output does.
class Sequencer {
public:
  virtual ~Sequencer() = default;

  virtual void SetDeviceType(SequencerDeviceType type) = 0;
  virtual void SetTimeFormat(SequencerTimeFormat format) = 0;
  virtual void SetFileName(const std::string &path) = 0;
  virtual Outcome Command(SequencerCommand command) = 0;
  // Status tick period in milliseconds; 0 stops the ticks.
  virtual void SetUpdateInterval(int milliseconds) = 0;
  virtual int UpdateInterval() const = 0;

  virtual SequencerMode Mode() const = 0;
  virtual std::int32_t Position() const = 0;
  virtual std::int32_t Length() const = 0;
  // Start position of the next play only.
  virtual void SetFrom(std::int32_t position) = 0;

  virtual void SetListener(SequencerListener *listener) = 0;

  // Calls `changed` on the window's thread after each change of `Mode` (a
  // command, a button, the song's end), in place of the one called before;
  // an empty one stops the calls. False when the device does not tell its
  // changes: its mode is then only known when read.
  virtual bool WatchMode(std::function<void()> changed) {
    static_cast<void>(changed);
    return false;
  }

  // Whether the device plays in real time (not on a test's manual clock).
  virtual bool PlaysInRealTime() const { return false; }
  // While it plays in real time: milliseconds until Position reads at least
  // `position`, at the pace it plays now (0 or less: it does already). None
  // when it does not play, or not in real time.
  virtual std::optional<double> MillisecondsUntil(std::int32_t position) const {
    static_cast<void>(position);
    return std::nullopt;
  }

  // The control's transport buttons. Each delivers its request to the
  // listener first, then acts: play starts from `From` when one was set, else
  // where the device stands; pause halts where it is; rewind halts and goes
  // back to the start.
  virtual void PressPlay() = 0;
  virtual void PressPause() = 0;
  virtual void PressRewind() = 0;
};

// A device as its maker hands it to the player: the sequencer, and the song
// adjustments it offers (null when it offers none; the player's key, tempo
// and channel controls are then off). The adjustments live as long as the
// sequencer.
struct SequencerDevice {
  std::unique_ptr<Sequencer> sequencer;
  SongAdjustments *adjustments = nullptr;
  // Its sound's live changes (gain, effects, offset, output), when it has
  // them.
  LiveSound *sound = nullptr;
  // The output it plays through as it was made ("pulseaudio", "alsa",
  // "silent", "manual"); empty when its maker does not say.
  std::string outputName;
};

// The device `sequencer`, with its own adjustments and its output's name
// when it has them.
template <typename Device>
SequencerDevice MakeSequencerDevice(std::unique_ptr<Device> sequencer) {
  SequencerDevice device;
  if constexpr (std::is_base_of_v<SongAdjustments, Device>) {
    device.adjustments = sequencer.get();
  }
  if constexpr (std::is_base_of_v<LiveSound, Device>) {
    device.sound = sequencer.get();
  }
  if constexpr (requires { sequencer->OutputName(); }) {
    device.outputName = sequencer->OutputName();
  }
  device.sequencer = std::move(sequencer);
  return device;
}

} // namespace cantalo
