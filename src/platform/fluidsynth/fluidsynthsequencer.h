#pragma once

#include "platform/fluidsynth/deviceoptions.h"
#include "platform/fluidsynth/manualclockoutput.h"
#include "platform/fluidsynth/songeventfilter.h"
#include "platform/fluidsynth/soundfontnotice.h"
#include "platform/fluidsynth/soundoutput.h"
#include "platform/fluidsynth/synthesizer.h"
#include "platform/fluidsynth/tempotimeline.h"
#include "platform/fluidsynth/tickpump.h"
#include "platform/livesound.h"
#include "platform/messagebox.h"
#include "platform/sequencer.h"
#include "platform/songadjustments.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct _fluid_player_t;
struct _fluid_midi_event_t;

namespace cantalo {

// The MIDI sequencer device over FluidSynth: a synthesizer with a General MIDI
// SoundFont, FluidSynth's MIDI file player on it, the song's adjustments
// (SongEventFilter) between the two, an output the sound goes to, and a tick
// pump for the status ticks. Positions are song-pointer units, tick * 4 /
// the file's division. The commands, the buttons and the status ticks belong
// to the window's thread; the sound is rendered on the output's.
class FluidSynthSequencer final : public QObject,
                                  public Sequencer,
                                  public SongAdjustments,
                                  public LiveSound,
                                  private SoundSource,
                                  private TickTarget {
public:
  // `notice` is the run's one notice about a missing SoundFont. The sound
  // goes where the options say.
  FluidSynthSequencer(MessageBox &messages, SoundFontNotice &notice,
                      FluidSynthOptions options = {});
  // The same device, rendering only when the test advances `clock`, which
  // also delivers the status ticks; `clock` outlives the device.
  FluidSynthSequencer(MessageBox &messages, SoundFontNotice &notice,
                      FluidSynthOptions options, ManualClockOutput &clock);
  // Returns at once, whatever the sound server does.
  ~FluidSynthSequencer() override;
  FluidSynthSequencer(const FluidSynthSequencer &) = delete;
  FluidSynthSequencer &operator=(const FluidSynthSequencer &) = delete;

  void SetDeviceType(SequencerDeviceType type) override { deviceType_ = type; }
  void SetTimeFormat(SequencerTimeFormat format) override {
    timeFormat_ = format;
  }
  void SetFileName(const std::string &path) override { fileName_ = path; }
  // Open: done, or refused with the text it showed the user. Stop: done
  // when it halted the song, kNothingToStop when none played.
  Outcome Command(SequencerCommand command) override;
  void SetUpdateInterval(int milliseconds) override;
  int UpdateInterval() const override { return updateInterval_; }

  SequencerMode Mode() const override { return mode_.load(); }
  std::int32_t Position() const override;
  std::int32_t Length() const override;
  void SetFrom(std::int32_t position) override { from_ = position; }

  void SetListener(SequencerListener *listener) override {
    listener_ = listener;
  }
  // Tells each change: the commands' and the buttons' at once, the song's
  // end from the rendering thread through the window's event loop.
  bool WatchMode(std::function<void()> changed) override;
  bool PlaysInRealTime() const override { return ownPump_ != nullptr; }
  // From the tick rendered last, moved on by the time since it was rendered
  // (the sound goes on between the output's periods).
  std::optional<double> MillisecondsUntil(std::int32_t position) const override;

  void PressPlay() override;
  void PressPause() override;
  void PressRewind() override;

  SequencerDeviceType DeviceType() const { return deviceType_; }
  SequencerTimeFormat TimeFormat() const { return timeFormat_; }
  const std::string &FileName() const { return fileName_; }

  // The SoundFont in use; empty when none was found (the device is silent).
  const std::string &SoundFont() const { return synth_.SoundFont(); }
  // The output in use: "pulseaudio", "alsa", "silent" or "manual"; "none"
  // when the synthesizer or every output failed to start.
  std::string OutputName() const;
  double SampleRate() const { return sampleRate_; }
  // The open file's division, ticks per quarter note; 0 when none is open.
  int Division() const { return division_; }
  // What went wrong at the last Open or play; None when nothing did.
  DeviceFailure Failure() const { return failure_; }

  // The song's key: -12 to 12 semitones (clamped), every channel but the
  // drums. Applied at once: notes sounding are ended and started again in
  // the new key. 0 when a song opens.
  void SetKey(int semitones) override;
  int Key() const override { return filter_.Key(); }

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
  void SetLyricOffset(int milliseconds) override;
  int LyricOffset() const override { return lyricOffsetMs_.load(); }
  // How long rendered sound takes to be heard: what the output reports (the
  // server's latency for the stream; FluidSynth's buffers for its drivers);
  // 0 for the silent output and the manual clock. While playing, Position
  // reads the position being heard: the rendered one less this latency, plus
  // the user's offset, never before where the play started. A stop or a
  // pause halts the song where it was heard.
  double OutputLatencyMs() const;

  // The synthesizer's gain (0 to 10), reverb and chorus, applied at once.
  void SetGain(double gain) override;
  double Gain() const override;
  void SetReverb(bool on) override;
  void SetChorus(bool on) override;
  // Moves the sound to the system's output or the silent output at once,
  // playing or not. A system output that cannot be opened falls back to the
  // silent output, as at the start. False when neither could be started (the
  // device then plays nothing), or when the device plays into a test's
  // manual clock, which it keeps.
  bool SetOutput(AudioOutput output) override;
  // Moves the song to the MIDI port named `label` (MidiPortLabel), with the
  // instrument reset `reset` ("GM", "GS", "XG"); the system's output, said
  // once, when the port cannot be opened.
  bool SetMidiOutput(const std::string &label,
                     const std::string &reset) override;

  // Loads the SoundFont at `path` in place of the one in use. A file the
  // synthesizer cannot load is refused with a message and the SoundFont in
  // use is kept: false then.
  bool UseSoundFont(const std::string &path) override;
  std::string OutputDevice() const override;

  using SentEvent = ChannelEvent;
  using HeldNote = Synthesizer::HeldNote;
  using ChannelState = Synthesizer::ChannelState;
  // The synthesizer's voices whose key is down, one per channel and key.
  std::vector<HeldNote> HeldNotes();
  // What a channel of the synthesizer is set to now.
  ChannelState Channel(int channel);

private:
  FluidSynthSequencer(MessageBox &messages, SoundFontNotice &notice,
                      FluidSynthOptions options, double sampleRate);
  Outcome Open();
  void Close();
  void Play();
  // Tells the user of `failure` and keeps it as the device's failure: the
  // refusal, with the text shown.
  Outcome Report(DeviceFailure failure);
  // Halts the song; true when it was playing.
  bool Halt();
  // Starts the output the options choose, falling back to the silent one.
  void StartOutput(AudioOutput choice);
  // Puts `output` in place of the one in use (stopped first) and starts
  // it; false when it does not start.
  bool UseOutput(std::unique_ptr<SoundOutput> output);
  // On the window's thread, after the output was lost: the song goes on
  // through the silent output, and the user is told once.
  void MoveToSilentOutput();
  // A fresh player on the synthesizer, loaded with the song and playing from
  // `tick`; null when one cannot be made. The caller holds renderMutex_.
  _fluid_player_t *StartPlayer(std::int64_t tick);
  // Calls the mode's watcher when the mode is no longer `before`; on the
  // window's thread.
  void TellModeChange(SequencerMode before);
  std::int32_t SongPointer(std::int64_t tick) const;
  // `tick` moved by `shiftMs` of heard time through the song's tempo
  // changes, within the song and not before where the play started.
  std::int64_t ShiftedTick(std::int64_t tick, double shiftMs) const;

  // SoundSource: on the output's thread.
  void Render(int frames, float *left, float *right) override;
  bool Playing() const override { return playing_.load(); }
  void OutputLost() override;
  // TickTarget: on the window's thread.
  std::int32_t TickPosition() const override { return Position(); }
  bool TickPlaying() const override { return playing_.load(); }
  void Tick() override;

  static int TickCallback(void *data, int tick);
  static int PlaybackCallback(void *data, _fluid_midi_event_t *event);
  // The song's events on their way to the synthesizer; the caller holds
  // renderMutex_.
  int Playback(_fluid_midi_event_t *event);

  MessageBox &messages_;
  SoundFontNotice &soundFontNotice_;
  FluidSynthOptions options_;
  double sampleRate_;
  SequencerListener *listener_ = nullptr;
  std::function<void()> modeWatch_;
  SequencerDeviceType deviceType_ = SequencerDeviceType::Sequencer;
  SequencerTimeFormat timeFormat_ = SequencerTimeFormat::SongPointer;
  std::string fileName_;
  int updateInterval_ = 0;
  std::optional<std::int32_t> from_;

  // Set at construction when the synthesizer or the output did not start.
  DeviceFailure startFailure_ = DeviceFailure::None;
  DeviceFailure failure_ = DeviceFailure::None;

  // The open song.
  std::vector<std::uint8_t> bytes_;
  int division_ = 0;
  std::int64_t totalTicks_ = 0;
  // Its time against its ticks, for the lyric offset and the latency.
  TempoTimeline timeline_;

  std::atomic<SequencerMode> mode_{SequencerMode::NotReady};
  // The player's tick, copied by the rendering thread after each block it
  // renders; where a play without `From` goes on.
  std::atomic<std::int64_t> tick_{0};
  // When the rendering thread last copied `tick_`, steady-clock nanoseconds.
  std::atomic<std::int64_t> tickTimeNs_{0};
  // The player's tick as it renders, on the rendering thread (renderMutex_).
  std::int64_t renderTick_ = 0;
  std::atomic<bool> playing_{false};
  // The tick the current play started from, for Position.
  std::atomic<std::int64_t> startTick_{0};
  std::atomic<int> lyricOffsetMs_{0};
  std::atomic<int> tempoPercent_{100};

  // Guards the synthesizer, the filter and the player against the output's
  // thread. Never held while calling into an output.
  std::mutex renderMutex_;
  Synthesizer synth_;
  SongEventFilter filter_;
  _fluid_player_t *player_ = nullptr;

  // The output in use: one the device made, or the test's manual clock.
  std::unique_ptr<SoundOutput> ownOutput_;
  // Why the last output that was tried could not start (its own words).
  std::string startError_;
  SoundOutput *output_ = nullptr;
  bool outputFixed_ = false;
  std::atomic<bool> outputLost_{false};

  // Where the status ticks come from: the real-time pump, or the manual
  // clock.
  std::unique_ptr<RealTimeTickPump> ownPump_;
  TickPump *pump_ = nullptr;
};

} // namespace cantalo
