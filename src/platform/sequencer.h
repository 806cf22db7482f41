#pragma once

#include <cstdint>
#include <string>

namespace cantalo {

// `Mode` while the device plays.
inline constexpr int kModePlaying = 526;
// `Mode` before a file is open, or when the file could not be opened.
inline constexpr int kModeNotReady = 524;
// `Mode` of an open file that is not playing (stopped, paused, at its end).
inline constexpr int kModeStopped = 525;
// `TimeFormat` of song-pointer units (sixteenth notes).
inline constexpr int kTimeFormatSongPointer = 16385;

// The four notifications of the sequencer, delivered on the window's thread.
// The three requests come before the device acts on them.
class SequencerListener {
public:
  virtual ~SequencerListener() = default;
  virtual void PlayRequested() = 0;
  virtual void StatusUpdate() = 0;
  virtual void PauseRequested() = 0;
  virtual void RewindRequested() = 0;
};

// The MIDI sequencer device. Positions are song-pointer units:
// tick * 4 / division, the remainder dropped.
class Sequencer {
public:
  virtual ~Sequencer() = default;

  virtual void SetDeviceType(const std::string &type) = 0;
  virtual void SetTimeFormat(int format) = 0;
  virtual void SetFileName(const std::string &path) = 0;
  // "Open" or "Stop".
  virtual void SetCommand(const std::string &command) = 0;
  // Status tick period in milliseconds; 0 stops the ticks.
  virtual void SetUpdateInterval(int milliseconds) = 0;
  virtual int UpdateInterval() const = 0;

  virtual int Mode() const = 0;
  virtual std::int32_t Position() const = 0;
  virtual std::int32_t Length() const = 0;
  // Start position of the next play only.
  virtual void SetFrom(std::int32_t position) = 0;

  virtual void SetListener(SequencerListener *listener) = 0;

  // The control's transport buttons. Each delivers its request to the
  // listener first, then acts: play starts from `From` when one was set, else
  // where the device stands; pause halts where it is; rewind halts and goes
  // back to the start.
  virtual void PressPlay() = 0;
  virtual void PressPause() = 0;
  virtual void PressRewind() = 0;
};

} // namespace cantalo
