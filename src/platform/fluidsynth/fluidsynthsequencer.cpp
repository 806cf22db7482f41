#include "platform/fluidsynth/fluidsynthsequencer.h"

#include "files/songfile.h"
#include "platform/fluidsynth/fluidsynthdriveroutput.h"
#include "platform/fluidsynth/midifilewalk.h"
#include "platform/fluidsynth/midioutput.h"
#include "platform/fluidsynth/pulseoutput.h"
#include "platform/fluidsynth/silentoutput.h"

#include <fluidsynth.h>

#include <QThread>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <string_view>
#include <utility>

namespace cantalo {

namespace {

// The rate of every real-time output.
constexpr double kRealTimeSampleRate = 44100;
// The outputs tried through FluidSynth's own drivers after PulseAudio.
// (Its PulseAudio driver makes its whole buffer one period: the sound breaks
// up with small periods and a stop is late with large ones.)
constexpr std::array<const char *, 1> kSystemDrivers = {"alsa"};

} // namespace

FluidSynthSequencer::FluidSynthSequencer(MessageBox &messages,
                                         SoundFontNotice &notice,
                                         FluidSynthOptions options,
                                         double sampleRate)
    : messages_(messages), soundFontNotice_(notice),
      options_(std::move(options)), sampleRate_(sampleRate),
      synth_(options_, sampleRate), filter_(synth_) {
  lyricOffsetMs_ =
      std::clamp(options_.lyricOffsetMs, kMinLyricOffsetMs, kMaxLyricOffsetMs);
  if (!synth_.Started()) {
    startFailure_ = DeviceFailure::Synthesizer;
  }
}

FluidSynthSequencer::FluidSynthSequencer(MessageBox &messages,
                                         SoundFontNotice &notice,
                                         FluidSynthOptions options)
    : FluidSynthSequencer(messages, notice, std::move(options),
                          kRealTimeSampleRate) {
  TickTarget &ticks = *this;
  ownPump_ = std::make_unique<RealTimeTickPump>(ticks);
  pump_ = ownPump_.get();
  if (synth_.Started()) {
    StartOutput(options_.output);
  }
}

FluidSynthSequencer::FluidSynthSequencer(MessageBox &messages,
                                         SoundFontNotice &notice,
                                         FluidSynthOptions options,
                                         ManualClockOutput &clock)
    : FluidSynthSequencer(messages, notice, std::move(options),
                          ManualClockOutput::kSampleRate) {
  outputFixed_ = true;
  clock.SetTickTarget(this);
  pump_ = &clock;
  if (synth_.Started()) {
    output_ = &clock;
    synth_.SetObserver(output_);
    output_->Start(*this);
  }
}

FluidSynthSequencer::~FluidSynthSequencer() {
  // The output stops first: nothing renders after, and it returns at once
  // whatever the sound server does.
  if (output_ != nullptr) {
    output_->Stop();
  }
  std::lock_guard lock(renderMutex_);
  synth_.SetObserver(nullptr);
  if (player_ != nullptr) {
    delete_fluid_player(player_);
    player_ = nullptr;
  }
}

std::string FluidSynthSequencer::OutputName() const {
  return output_ != nullptr ? output_->Name() : "none";
}

std::string FluidSynthSequencer::OutputDevice() const {
  return output_ != nullptr ? output_->Device() : "none";
}

double FluidSynthSequencer::OutputLatencyMs() const {
  return output_ != nullptr ? output_->LatencyMs() : 0.0;
}

bool FluidSynthSequencer::UseOutput(std::unique_ptr<SoundOutput> output) {
  if (output_ != nullptr) {
    output_->Stop();
  }
  {
    std::lock_guard lock(renderMutex_);
    ownOutput_ = std::move(output);
    output_ = ownOutput_.get();
    synth_.SetObserver(output_);
  }
  outputLost_ = false;
  if (output_ == nullptr || !output_->Start(*this)) {
    startError_ = output_ != nullptr ? output_->StartError() : std::string();
    std::lock_guard lock(renderMutex_);
    synth_.SetObserver(nullptr);
    output_ = nullptr;
    ownOutput_.reset();
    return false;
  }
  output_->Cork(!playing_);
  return true;
}

void FluidSynthSequencer::StartOutput(AudioOutput choice) {
  startFailure_ = DeviceFailure::None;
  if (choice == AudioOutput::Midi) {
    if (UseOutput(std::make_unique<MidiOutput>(options_.midiPort,
                                               options_.midiReset))) {
      return;
    }
    // A port gone since it was chosen: the synthesizer plays, said once.
    messages_.Show(MidiPortFallbackText(startError_), "",
                   MessageIcon::Exclamation);
    choice = AudioOutput::System;
  }
  if (choice == AudioOutput::System) {
    if (UseOutput(std::make_unique<PulseOutput>())) {
      return;
    }
    for (const char *name : kSystemDrivers) {
      if (UseOutput(std::make_unique<FluidSynthDriverOutput>(synth_.Settings(),
                                                             name))) {
        return;
      }
    }
  }
  if (!UseOutput(std::make_unique<SilentOutput>())) {
    startFailure_ = DeviceFailure::SoundOutput;
  }
}

bool FluidSynthSequencer::SetOutput(AudioOutput output) {
  if (!synth_.Started() || outputFixed_) {
    return false;
  }
  options_.output = output;
  StartOutput(output);
  return output_ != nullptr;
}

bool FluidSynthSequencer::SetMidiOutput(const std::string &label,
                                        const std::string &reset) {
  options_.midiPort = label;
  options_.midiReset = reset;
  return SetOutput(AudioOutput::Midi);
}

void FluidSynthSequencer::OutputLost() {
  // From the output's thread: the window's thread moves the song on.
  if (!outputLost_.exchange(true)) {
    QMetaObject::invokeMethod(this, &FluidSynthSequencer::MoveToSilentOutput,
                              Qt::QueuedConnection);
  }
}

void FluidSynthSequencer::MoveToSilentOutput() {
  if (!outputLost_ || outputFixed_) {
    return;
  }
  const std::string lostText =
      output_ != nullptr ? output_->LostText() : SoundLostText();
  if (!UseOutput(std::make_unique<SilentOutput>())) {
    startFailure_ = DeviceFailure::SoundOutput;
  }
  if (soundFontNotice_.SoundLostDue()) {
    messages_.Show(lostText, "", MessageIcon::Exclamation);
  }
}

void FluidSynthSequencer::Render(int frames, float *left, float *right) {
  bool ended = false;
  {
    std::lock_guard lock(renderMutex_);
    synth_.Render(frames, left, right);
    if (playing_) {
      // The position moves on once the whole block is rendered: the output
      // tells when a block will be heard only then, so the two go forward
      // together.
      tick_ = renderTick_;
      tickTimeNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
      // The song ends at the end of its longest track. The player itself
      // goes on a while for the last notes and the reverb to fade, and its
      // status after the end is also what a stop leaves, so the device keeps
      // its own mode.
      if (renderTick_ >= totalTicks_) {
        playing_ = false;
        mode_ = SequencerMode::Stopped;
        ended = true;
      }
    }
  }
  pump_->BlockRendered();
  if (ended) {
    // The watcher hears of the end on the window's thread.
    if (QThread::currentThread() == thread()) {
      TellModeChange(SequencerMode::Playing);
    } else {
      QMetaObject::invokeMethod(
          this, [this] { TellModeChange(SequencerMode::Playing); },
          Qt::QueuedConnection);
    }
  }
}

int FluidSynthSequencer::TickCallback(void *data, int tick) {
  auto *self = static_cast<FluidSynthSequencer *>(data);
  if (self->playing_) {
    self->renderTick_ = std::min<std::int64_t>(tick, self->totalTicks_);
  }
  return FLUID_OK;
}

int FluidSynthSequencer::PlaybackCallback(void *data,
                                          fluid_midi_event_t *event) {
  return static_cast<FluidSynthSequencer *>(data)->Playback(event);
}

int FluidSynthSequencer::Playback(fluid_midi_event_t *event) {
  const int type = fluid_midi_event_get_type(event);
  const int channel = fluid_midi_event_get_channel(event);
  if (type < 0x80 || type >= 0xF0 || channel < 0 || channel >= kChannels) {
    synth_.Pass(event, nullptr);
    return FLUID_OK;
  }
  ChannelEvent seen{type, channel, 0, 0};
  if (type == 0x80 || type == 0x90) {
    seen.data1 = fluid_midi_event_get_key(event);
    seen.data2 = fluid_midi_event_get_velocity(event);
  } else if (type == 0xB0) {
    seen.data1 = fluid_midi_event_get_control(event);
    seen.data2 = fluid_midi_event_get_value(event);
  } else if (type == 0xA0) {
    seen.data1 = fluid_midi_event_get_key(event);
    seen.data2 = fluid_midi_event_get_value(event);
  } else if (type == 0xC0 || type == 0xD0) {
    // A channel pressure's value is the event's first data byte too.
    seen.data1 = fluid_midi_event_get_program(event);
  } else if (type == 0xE0) {
    seen.data1 = fluid_midi_event_get_pitch(event);
  }
  if (filter_.Filter(seen) == SongEventFilter::Verdict::Pass) {
    synth_.Pass(event, &seen);
  }
  return FLUID_OK;
}

void FluidSynthSequencer::Tick() {
  if (listener_ != nullptr) {
    listener_->StatusUpdate();
  }
}

std::int32_t FluidSynthSequencer::SongPointer(std::int64_t tick) const {
  if (division_ <= 0) {
    return 0;
  }
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(tick * 4 / division_, INT32_MAX));
}

std::int64_t FluidSynthSequencer::ShiftedTick(std::int64_t tick,
                                              double shiftMs) const {
  if (shiftMs == 0 || division_ <= 0) {
    return tick;
  }
  // The shift is heard time at the tempo factor in force; the song's own
  // tempo changes within it are followed. Never before where the play
  // started.
  const double songMs =
      timeline_.MsAt(static_cast<double>(tick)) + shiftMs * TempoFactor();
  // The fraction is dropped, a rounding error below a tick kept off.
  const auto shifted =
      static_cast<std::int64_t>(std::floor(timeline_.TickAt(songMs) + 1e-6));
  return std::clamp(shifted, std::min(startTick_.load(), tick), totalTicks_);
}

std::int32_t FluidSynthSequencer::Position() const {
  const std::int64_t tick = tick_.load();
  if (!playing_) {
    return SongPointer(tick);
  }
  // What is heard now was rendered the output's latency ago.
  return SongPointer(
      ShiftedTick(tick, lyricOffsetMs_.load() - OutputLatencyMs()));
}

std::optional<double>
FluidSynthSequencer::MillisecondsUntil(std::int32_t position) const {
  if (!PlaysInRealTime() || !playing_ || division_ <= 0) {
    return std::nullopt;
  }
  // The first tick whose song pointer is `position`.
  const double target =
      std::ceil(static_cast<double>(position) * division_ / 4.0);
  const double shiftMs = lyricOffsetMs_.load() - OutputLatencyMs();
  const std::int64_t nowNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::steady_clock::now().time_since_epoch())
          .count();
  // Rendering stalls for no longer than this; past it the position waits.
  // An output whose latency counts down to when its last block is heard
  // has the time since that block in it already.
  constexpr double kLongestRenderGapMs = 50;
  const double sinceRenderedMs =
      output_ != nullptr && output_->LatencyCountsDown()
          ? 0.0
          : std::clamp(static_cast<double>(nowNs - tickTimeNs_.load()) / 1e6,
                       0.0, kLongestRenderGapMs);
  // Heard and due, in milliseconds of the song through its tempo changes;
  // the tempo factor in force turns them into real time.
  const double factor = TempoFactor();
  const double heardMs = timeline_.MsAt(static_cast<double>(tick_.load())) +
                         (shiftMs + sinceRenderedMs) * factor;
  return (timeline_.MsAt(target) - heardMs) / factor;
}

std::int32_t FluidSynthSequencer::Length() const {
  return SongPointer(totalTicks_);
}

bool FluidSynthSequencer::WatchMode(std::function<void()> changed) {
  modeWatch_ = std::move(changed);
  return true;
}

void FluidSynthSequencer::TellModeChange(SequencerMode before) {
  if (mode_ != before && modeWatch_) {
    // A copy: the watcher may put another in its place.
    const std::function<void()> watch = modeWatch_;
    watch();
  }
}

Outcome FluidSynthSequencer::Command(SequencerCommand command) {
  const SequencerMode before = mode_;
  Outcome outcome = Outcome::Failed("unknown command");
  switch (command) {
  case SequencerCommand::Open:
    outcome = Open();
    break;
  case SequencerCommand::Stop:
    outcome = Halt() ? Outcome::Done() : Outcome(kNothingToStop, {});
    break;
  }
  TellModeChange(before);
  return outcome;
}

void FluidSynthSequencer::SetUpdateInterval(int milliseconds) {
  updateInterval_ = std::max(0, milliseconds);
  pump_->SetInterval(updateInterval_);
}

void FluidSynthSequencer::Close() {
  Halt();
  std::lock_guard lock(renderMutex_);
  if (player_ != nullptr) {
    delete_fluid_player(player_);
    player_ = nullptr;
  }
  bytes_.clear();
  filter_.Reset();
  tempoPercent_ = 100;
  division_ = 0;
  totalTicks_ = 0;
  timeline_ = TempoTimeline();
  tick_ = 0;
  from_.reset();
  mode_ = SequencerMode::NotReady;
}

Outcome FluidSynthSequencer::Report(DeviceFailure failure) {
  failure_ = failure;
  std::string text = DeviceFailureText(failure, fileName_);
  messages_.Show(text, "", MessageIcon::Exclamation);
  return Outcome::Refused(std::move(text));
}

Outcome FluidSynthSequencer::Open() {
  Close();
  failure_ = DeviceFailure::None;
  if (startFailure_ != DeviceFailure::None) {
    return Report(startFailure_);
  }
  std::vector<std::uint8_t> read;
  const bool loaded = LoadSongFile(fileName_, read).Ok();
  // The synthesizer gets a clean copy of the tracks the walk read, not the
  // file: FluidSynth's own loader refuses files that the readers take (a
  // last chunk longer than the file, bytes after the last chunk), and the
  // copy ends each track where the song's length was measured.
  std::string clean;
  const MidiFileFacts facts =
      loaded ? WalkMidiFile(
                   std::string_view(reinterpret_cast<const char *>(read.data()),
                                    read.size()),
                   &clean)
             : MidiFileFacts{};
  read.clear();
  const std::vector<std::uint8_t> bytes(clean.begin(), clean.end());
  const DeviceFailure failure =
      facts.valid ? TryLoading(bytes) : DeviceFailure::File;
  if (failure != DeviceFailure::None) {
    return Report(failure);
  }
  {
    std::lock_guard lock(renderMutex_);
    bytes_ = bytes;
    division_ = facts.division;
    totalTicks_ = facts.totalTicks;
    timeline_ = TempoTimeline(facts.tempos, facts.division);
    mode_ = SequencerMode::Stopped;
  }
  const std::string &soundFont = synth_.SoundFont();
  const bool configuredFailed =
      !options_.soundFontPath.empty() && soundFont != options_.soundFontPath;
  if (configuredFailed && soundFontNotice_.ConfiguredDue()) {
    messages_.Show(ConfiguredSoundFontText(options_.soundFontPath, soundFont),
                   "", MessageIcon::Exclamation);
    if (soundFont.empty()) {
      soundFontNotice_.Due(); // said already
    }
  }
  if (soundFont.empty() && soundFontNotice_.Due()) {
    messages_.Show(NoSoundFontText(), "", MessageIcon::Exclamation);
  }
  return Outcome::Done();
}

void FluidSynthSequencer::Play() {
  if (mode_ != SequencerMode::Stopped) {
    return;
  }
  // Without `From`, a play goes on where the device stands.
  std::int64_t tick = tick_;
  if (from_) {
    // The first tick of sixteenth `From`, so that Position reads `From` again
    // when the division is not a multiple of 4.
    const std::int64_t scaled = std::int64_t{*from_} * division_;
    tick = std::max<std::int64_t>(0, (scaled + 3) / 4);
    from_.reset();
  }
  if (tick >= totalTicks_) {
    // At the end there is nothing left to play.
    tick_ = totalTicks_;
    return;
  }
  bool started = false;
  {
    std::lock_guard lock(renderMutex_);
    // A fresh player from the top of the file, seeking forward to the start:
    // its chase sends every program change, controller, pitch bend and tempo
    // up to there onto channels just reset, so the song sounds as it would
    // have by then whichever way the last play went.
    if (player_ != nullptr) {
      delete_fluid_player(player_);
    }
    synth_.ResetForPlay();
    filter_.ForgetChannels();
    // The channels' volumes on the reset synthesizer; the song's own volume
    // changes are scaled as they come.
    filter_.SendVolumes();
    player_ = StartPlayer(tick);
    started = player_ != nullptr;
    if (started) {
      tick_ = tick;
      renderTick_ = tick;
      startTick_ = tick;
      mode_ = SequencerMode::Playing;
      playing_ = true;
    }
  }
  if (!started) {
    // Told outside the lock: the message box waits for the user. The
    // play buttons give nothing back; the device keeps the failure.
    static_cast<void>(Report(DeviceFailure::Player));
    return;
  }
  failure_ = DeviceFailure::None;
  if (output_ != nullptr) {
    output_->Cork(false);
  }
}

_fluid_player_t *FluidSynthSequencer::StartPlayer(std::int64_t tick) {
  fluid_player_t *player = new_fluid_player(synth_.Raw());
  if (player == nullptr) {
    return nullptr;
  }
  fluid_player_set_tick_callback(player, TickCallback, this);
  fluid_player_set_playback_callback(player, PlaybackCallback, this);
  fluid_player_set_tempo(player, FLUID_PLAYER_TEMPO_INTERNAL, TempoFactor());
  if (fluid_player_add_mem(player, bytes_.data(), bytes_.size()) != FLUID_OK) {
    delete_fluid_player(player);
    return nullptr;
  }
  if (tick > 0) {
    fluid_player_seek(player, static_cast<int>(tick));
  }
  if (fluid_player_play(player) != FLUID_OK) {
    delete_fluid_player(player);
    return nullptr;
  }
  return player;
}

bool FluidSynthSequencer::Halt() {
  bool wasPlaying = false;
  const double latencyMs = OutputLatencyMs();
  {
    std::lock_guard lock(renderMutex_);
    if (player_ != nullptr) {
      fluid_player_stop(player_);
    }
    if (playing_) {
      // The song halts where it was heard: what was rendered after is
      // dropped unheard, and the next play goes on from there.
      tick_ = ShiftedTick(tick_, -latencyMs);
    }
    wasPlaying = playing_.exchange(false);
    if (mode_ == SequencerMode::Playing) {
      mode_ = SequencerMode::Stopped;
    }
    // Every voice off at once: no note hangs and no tail rings on.
    synth_.Silence();
    filter_.ForgetChannels();
  }
  if (wasPlaying && output_ != nullptr) {
    // The output drops the song it still holds; outside the lock, as the
    // output's own thread takes it to render.
    output_->Cork(true);
  }
  return wasPlaying;
}

void FluidSynthSequencer::PressPlay() {
  const SequencerMode before = mode_;
  if (before != SequencerMode::Stopped) {
    return;
  }
  if (listener_ != nullptr) {
    listener_->PlayRequested();
  }
  Play();
  TellModeChange(before);
}

void FluidSynthSequencer::PressPause() {
  const SequencerMode before = mode_;
  if (before != SequencerMode::Playing) {
    return;
  }
  if (listener_ != nullptr) {
    listener_->PauseRequested();
  }
  if (mode_ == SequencerMode::Playing) {
    Halt();
  }
  TellModeChange(before);
}

void FluidSynthSequencer::PressRewind() {
  const SequencerMode before = mode_;
  if (before == SequencerMode::NotReady) {
    return;
  }
  if (listener_ != nullptr) {
    listener_->RewindRequested();
  }
  Halt();
  tick_ = 0;
  TellModeChange(before);
}

void FluidSynthSequencer::SetKey(int semitones) {
  std::lock_guard lock(renderMutex_);
  filter_.SetKey(semitones, playing_);
}

void FluidSynthSequencer::SetTempoPercent(int percent) {
  const int stepped = StepTempoPercent(percent);
  std::lock_guard lock(renderMutex_);
  tempoPercent_ = stepped;
  if (player_ != nullptr) {
    fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, TempoFactor());
  }
}

void FluidSynthSequencer::SetChannelMuted(int channel, bool muted) {
  std::lock_guard lock(renderMutex_);
  filter_.SetChannelMuted(channel, muted);
}

bool FluidSynthSequencer::ChannelMuted(int channel) const {
  return filter_.ChannelMuted(channel);
}

void FluidSynthSequencer::SetChannelVolume(int channel, int percent) {
  std::lock_guard lock(renderMutex_);
  filter_.SetChannelVolume(channel, percent);
}

int FluidSynthSequencer::ChannelVolume(int channel) const {
  return filter_.ChannelVolume(channel);
}

void FluidSynthSequencer::SetLyricOffset(int milliseconds) {
  lyricOffsetMs_ =
      std::clamp(milliseconds, kMinLyricOffsetMs, kMaxLyricOffsetMs);
}

void FluidSynthSequencer::SetGain(double gain) {
  std::lock_guard lock(renderMutex_);
  options_.gain = std::clamp(gain, 0.0, 10.0);
  synth_.SetGain(options_.gain);
}

double FluidSynthSequencer::Gain() const { return options_.gain; }

void FluidSynthSequencer::SetReverb(bool on) {
  std::lock_guard lock(renderMutex_);
  options_.reverb = on;
  synth_.SetReverb(on, mode_ == SequencerMode::Playing);
}

void FluidSynthSequencer::SetChorus(bool on) {
  std::lock_guard lock(renderMutex_);
  options_.chorus = on;
  synth_.SetChorus(on, mode_ == SequencerMode::Playing);
}

bool FluidSynthSequencer::UseSoundFont(const std::string &path) {
  bool loaded = false;
  {
    std::lock_guard lock(renderMutex_);
    loaded = synth_.UseSoundFont(path);
  }
  if (!loaded) {
    // Told outside the lock: the message box waits for the user.
    messages_.Show(SoundFontRefusedText(path), "", MessageIcon::Exclamation);
  }
  return loaded;
}

std::vector<FluidSynthSequencer::HeldNote> FluidSynthSequencer::HeldNotes() {
  std::lock_guard lock(renderMutex_);
  return synth_.HeldNotes();
}

FluidSynthSequencer::ChannelState FluidSynthSequencer::Channel(int channel) {
  std::lock_guard lock(renderMutex_);
  return synth_.Channel(channel);
}

} // namespace cantalo
