#pragma once

#include "platform/fluidsynth/soundfontnotice.h"
#include "platform/messagebox.h"
#include "platform/sequencer.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;
struct _fluid_audio_driver_t;
struct pa_simple;

namespace cantalo {

// Where the device's sound goes.
enum class AudioOutput {
  // The system's sound server through FluidSynth (PulseAudio or PipeWire,
  // then ALSA); a silent real-time sink when none can be opened.
  System,
  // The silent real-time sink: rendered in real time from the device's own
  // thread, and dropped.
  Silent,
  // Rendered only when a test advances the device's clock (Advance).
  ManualClock,
};

struct FluidSynthOptions {
  AudioOutput output = AudioOutput::System;
  // A SoundFont the user configured; tried before the usual places. Empty:
  // none configured.
  std::string soundFontPath;
  // The usual places, tried in order after the configured one.
  std::vector<std::string> soundFontSearch = DefaultSoundFontSearch();
  // The distribution's General MIDI SoundFonts: its default-GM alias first,
  // then the known files by name.
  static std::vector<std::string> DefaultSoundFontSearch();
};

// Why the device cannot do what it was asked, each told to the user in a
// message of its own.
enum class DeviceFailure {
  None,
  // The synthesizer could not be started: no song can be played.
  Synthesizer,
  // Neither the system's sound output nor the silent sink could be started:
  // no song can be played.
  SoundOutput,
  // The file cannot be read or is not a MIDI song.
  File,
  // FluidSynth's player could not be made for the song: it cannot start.
  Player,
};

// The message for `failure` of the file at `fileName`; empty for None.
std::string DeviceFailureText(DeviceFailure failure,
                              const std::string &fileName);

// The MIDI sequencer device over FluidSynth: a synthesizer with a General MIDI
// SoundFont, FluidSynth's MIDI file player on it, and an audio output.
// Positions are song-pointer units, tick * 4 / the file's division. The
// commands, the buttons and the status ticks belong to the window's thread;
// the sound is rendered on another.
class FluidSynthSequencer final : public QObject, public Sequencer {
  Q_OBJECT

public:
  // `notice` is the run's one notice about a missing SoundFont.
  FluidSynthSequencer(MessageBox &messages, SoundFontNotice &notice,
                      FluidSynthOptions options = {});
  ~FluidSynthSequencer() override;
  FluidSynthSequencer(const FluidSynthSequencer &) = delete;
  FluidSynthSequencer &operator=(const FluidSynthSequencer &) = delete;

  void SetDeviceType(const std::string &type) override { deviceType_ = type; }
  void SetTimeFormat(int format) override { timeFormat_ = format; }
  void SetFileName(const std::string &path) override { fileName_ = path; }
  void SetCommand(const std::string &command) override;
  void SetUpdateInterval(int milliseconds) override;
  int UpdateInterval() const override { return updateInterval_; }

  int Mode() const override { return mode_.load(); }
  std::int32_t Position() const override;
  std::int32_t Length() const override;
  void SetFrom(std::int32_t position) override { from_ = position; }

  void SetListener(SequencerListener *listener) override {
    listener_ = listener;
  }

  void PressPlay() override;
  void PressPause() override;
  void PressRewind() override;

  const std::string &DeviceType() const { return deviceType_; }
  int TimeFormat() const { return timeFormat_; }
  const std::string &FileName() const { return fileName_; }

  // The SoundFont in use; empty when none was found (the device is silent).
  const std::string &SoundFont() const { return soundFont_; }
  // The output in use: "pulseaudio", "alsa", "silent" or "manual"; "none"
  // when the synthesizer or every output failed to start.
  const std::string &OutputName() const { return outputName_; }
  double SampleRate() const { return sampleRate_; }
  // The open file's division, ticks per quarter note; 0 when none is open.
  int Division() const { return division_; }
  // What went wrong at the last Open or play; None when nothing did.
  DeviceFailure Failure() const { return failure_; }

  // Manual clock only: renders exactly `milliseconds` of sound, delivering a
  // status tick after every UpdateInterval milliseconds of it.
  void Advance(int milliseconds);
  // Manual clock only: everything rendered since the last clear, stereo
  // frames interleaved (left, right).
  const std::vector<float> &RenderedSamples() const { return rendered_; }
  void ClearRenderedSamples() { rendered_.clear(); }

  // What a channel of the synthesizer is set to now: program, pitch bend
  // (8192 is the centre) and channel volume (controller 7).
  struct ChannelState {
    int program = 0;
    int pitchBend = 0;
    int volume = 0;
  };
  ChannelState Channel(int channel);

private:
  void Open();
  void Close();
  void Play();
  // Tells the user of `failure` and keeps it as the device's failure.
  void Report(DeviceFailure failure);
  void Halt();
  bool StartSynthesizer();
  void LoadSoundFont();
  bool StartSystemOutput();
  bool StartPulseOutput();
  bool StartSilentOutput();
  // A fresh player on the synthesizer, loaded with the song and playing from
  // `tick`; null when one cannot be made. The caller holds renderMutex_.
  _fluid_player_t *StartPlayer(std::int64_t tick);
  void SilentLoop();
  void PulseLoop();
  // Renders `len` frames into zeroed buffers as an audio driver's callback
  // does, for every output alike, then notices the end of the song.
  int Render(int len, int nfx, float *fx[], int nout, float *out[]);
  // Notices the end of the song; the caller holds renderMutex_.
  void AfterRender();
  std::int32_t SongPointer(std::int64_t tick) const;
  // After a rendered block, on the rendering thread: asks the window's
  // thread to deliver the status ticks due, at most one request waiting.
  void RequestTicks();
  // On the window's thread: one status tick for each millisecond elapsed
  // since the last, then the timer that stands in when no block comes.
  void DeliverTicks();

  static int AudioCallback(void *data, int len, int nfx, float *fx[], int nout,
                           float *out[]);
  static int TickCallback(void *data, int tick);

  MessageBox &messages_;
  SoundFontNotice &soundFontNotice_;
  FluidSynthOptions options_;
  SequencerListener *listener_ = nullptr;
  std::string deviceType_;
  int timeFormat_ = kTimeFormatSongPointer;
  std::string fileName_;
  int updateInterval_ = 0;
  std::optional<std::int32_t> from_;

  std::string soundFont_;
  std::string outputName_;
  double sampleRate_ = 44100;
  // Set at construction when the synthesizer or the output did not start.
  DeviceFailure startFailure_ = DeviceFailure::None;
  DeviceFailure failure_ = DeviceFailure::None;

  // The open song.
  std::vector<std::uint8_t> bytes_;
  int division_ = 0;
  std::int64_t totalTicks_ = 0;

  std::atomic<int> mode_{kModeNotReady};
  // The player's tick, copied by the rendering thread; where a play without
  // `From` goes on.
  std::atomic<std::int64_t> tick_{0};
  std::atomic<bool> playing_{false};

  // Guards the synthesizer and the player against the rendering thread.
  std::mutex renderMutex_;
  _fluid_hashtable_t *settings_ = nullptr;
  _fluid_synth_t *synth_ = nullptr;
  _fluid_player_t *player_ = nullptr;
  _fluid_audio_driver_t *driver_ = nullptr;

  // The PulseAudio output (PipeWire's pulse server too) and the thread that
  // renders into it; it goes on as the silent sink if the server goes away.
  pa_simple *pulse_ = nullptr;
  std::thread pulseThread_;
  std::atomic<bool> pulseQuit_{false};

  // The silent sink's thread, waiting while nothing plays.
  std::thread silentThread_;
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool quit_ = false;

  // Manual clock.
  std::vector<float> rendered_;
  int millisecondsSinceTick_ = 0;

  // Status ticks. While playing they follow the rendered blocks, so each
  // comes just after the position moves; a timer stands in while nothing
  // renders, and for a tick due before the next block.
  std::atomic<bool> ticking_{false};
  std::atomic<bool> ticksRequested_{false};
  std::chrono::steady_clock::time_point nextTick_;
  std::int32_t lastTickPosition_ = -1;
  QTimer tickTimer_;
};

} // namespace cantalo
