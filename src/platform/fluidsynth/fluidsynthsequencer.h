#pragma once

#include "platform/fluidsynth/soundfontnotice.h"
#include "platform/messagebox.h"
#include "platform/sequencer.h"
#include "platform/songadjustments.h"

#include <QObject>
#include <QTimer>

#include <array>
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
struct _fluid_midi_event_t;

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
  // The synthesizer's master gain (FluidSynth's synth.gain, 0 to 10), and
  // its reverb and chorus; FluidSynth's own defaults.
  double gain = 0.2;
  bool reverb = true;
  bool chorus = true;
  // Moves what Position reads later in the song (positive) or earlier
  // (negative) by this many milliseconds, for speakers or headsets that
  // delay the sound further; -500 to 500.
  int lyricOffsetMs = 0;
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

// The message for a SoundFont file the synthesizer cannot load.
std::string SoundFontRefusedText(const std::string &path);

// The range of the user's lyric offset.
inline constexpr int kMinLyricOffsetMs = -500;
inline constexpr int kMaxLyricOffsetMs = 500;

// The MIDI sequencer device over FluidSynth: a synthesizer with a General MIDI
// SoundFont, FluidSynth's MIDI file player on it, and an audio output.
// Positions are song-pointer units, tick * 4 / the file's division. The
// commands, the buttons and the status ticks belong to the window's thread;
// the sound is rendered on another.
class FluidSynthSequencer final : public QObject,
                                  public Sequencer,
                                  public SongAdjustments {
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

  // The song's key: -12 to 12 semitones (clamped), every channel but the
  // drums. Applied at once: notes sounding are ended and started again in
  // the new key. 0 when a song opens.
  void SetKey(int semitones) override;
  int Key() const override { return key_; }

  // The song's tempo in percent of its own: 50 to 200 in steps of 5 (other
  // values are clamped and rounded to the nearest step). Applied at once;
  // positions advance by TempoFactor() times as fast. 100 when a song opens.
  void SetTempoPercent(int percent) override;
  int TempoPercent() const override { return tempoPercent_; }

  // A channel (0 to 15) muted: its notes are not played, those sounding end
  // at once. Its volume in percent (0 to 100) scales the song's channel
  // volume (controller 7). Both hold through seeks, stops and plays, and are
  // reset (unmuted, 100) when a song opens.
  void SetChannelMuted(int channel, bool muted) override;
  bool ChannelMuted(int channel) const override;
  void SetChannelVolume(int channel, int percent) override;
  int ChannelVolume(int channel) const override;

  // The user's offset of what Position reads (FluidSynthOptions'
  // lyricOffsetMs), clamped to -500..500.
  void SetLyricOffset(int milliseconds);
  int LyricOffset() const { return lyricOffsetMs_.load(); }
  // How long rendered sound takes to be heard: FluidSynth's buffers of the
  // system output (period size x periods / sample rate); 0 for the silent
  // sink and the manual clock. While playing, Position reads the position
  // being heard: the rendered one less this latency, plus the user's
  // offset, never before where the play started.
  double OutputLatencyMs() const { return latencyMs_; }

  // The synthesizer's gain (0 to 10), reverb and chorus, applied at once.
  void SetGain(double gain);
  void SetReverb(bool on);
  void SetChorus(bool on);
  // Moves the sound to the system's output or the silent sink (not the
  // manual clock, nor from it), at once, playing or not. A system output
  // that cannot be opened falls back to the silent sink, as at the start.
  // False when neither could be started (the device then plays nothing) or
  // the change is not one of these.
  bool SetOutput(AudioOutput output);

  // Loads the SoundFont at `path` in place of the one in use. A file the
  // synthesizer cannot load is refused with a message and the SoundFont in
  // use is kept: false then.
  bool UseSoundFont(const std::string &path);

  // A channel event as the synthesizer was given it, after the key, the
  // mutes and the volumes.
  struct SentEvent {
    int type = 0; // 0x90 note on, 0x80 note off, 0xB0 controller, ...
    int channel = 0;
    int data1 = 0; // the key or the controller
    int data2 = 0; // the velocity or the value
    bool operator==(const SentEvent &) const = default;
  };
  // Manual clock only: the channel events given to the synthesizer since
  // the last clear, in order.
  const std::vector<SentEvent> &SentEvents() const { return sent_; }
  void ClearSentEvents() { sent_.clear(); }
  // A note the synthesizer holds on now (its key down, not released).
  struct HeldNote {
    int channel = 0;
    int key = 0;
    bool operator==(const HeldNote &) const = default;
  };
  // The synthesizer's voices whose key is down, one per channel and key.
  std::vector<HeldNote> HeldNotes();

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
  // Ends the system output or the silent sink, whichever runs.
  void StopOutput();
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
  static int PlaybackCallback(void *data, _fluid_midi_event_t *event);
  // The song's events on their way to the synthesizer; the caller holds
  // renderMutex_.
  int Playback(_fluid_midi_event_t *event);
  // Sends to the synthesizer and records it; the caller holds renderMutex_.
  void NoteOn(int channel, int key, int velocity);
  void NoteOff(int channel, int key);
  void ControlChange(int channel, int control, int value);
  // The song's channel volume `value` scaled by the channel's volume.
  int ScaledVolume(int channel, int value) const;
  // Forgets every sounding note and the song's channel volumes, as a reset
  // of the synthesizer leaves them; the caller holds renderMutex_.
  void ForgetChannels();
  // The song's adjustments back to none; the caller holds renderMutex_.
  void ResetAdjustments();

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

  // The song's adjustments, changed under renderMutex_.
  int key_ = 0;
  int tempoPercent_ = 100;
  std::array<bool, kChannels> muted_{};
  std::array<int, kChannels> volumePercent_{};
  // The song's own channel volume (controller 7) as last sent.
  std::array<int, kChannels> songVolume_{};
  // For each channel and key of the song, the key it sounds as, or -1; and
  // its velocity.
  std::array<std::array<int, 128>, kChannels> soundingKey_{};
  std::array<std::array<int, 128>, kChannels> soundingVelocity_{};
  // The tick the current play started from, and the tempo in force
  // (microseconds per quarter, the tempo factor included), for Position.
  std::atomic<std::int64_t> startTick_{0};
  std::atomic<int> usPerQuarter_{500000};
  std::atomic<int> lyricOffsetMs_{0};
  std::atomic<double> latencyMs_{0};
  int soundFontId_ = -1;

  // Manual clock.
  std::vector<SentEvent> sent_;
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
