#include "platform/fluidsynth/fluidsynthsequencer.h"

#include "files/songfile.h"
#include "platform/fluidsynth/midifilewalk.h"

#include <fluidsynth.h>
#include <pulse/simple.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace cantalo {

namespace {

// Frames rendered at once by the silent sink: FluidSynth's own block, which
// keeps the position within about 2 ms of the wall clock.
constexpr int kBlockFrames = 64;
// The sound the PulseAudio server holds ahead of what is heard. It is
// rendered and handed over in 64-frame blocks, so it is topped up every
// 1.5 ms and a busy machine can stall the output for this long before the
// sound breaks up; a stop empties it at once (pa_simple_flush), so it does
// not delay the silence. What is heard trails the position by less than
// this, about 18 ms on average (the server counts its own share in it).
constexpr int kPulseBufferMs = 40;
// The outputs tried through FluidSynth's own drivers after PulseAudio.
// (Its PulseAudio driver makes its whole buffer one period: the sound breaks
// up with small periods and a stop is late with large ones.)
constexpr std::array<const char *, 1> kSystemDrivers = {"alsa"};

constexpr const char *kNoSoundFontText =
    "No General MIDI SoundFont was found, so songs play without sound. "
    "To hear them, install one, for example with:\n\n"
    "    sudo apt-get install timgm6mb-soundfont\n\n"
    "or set the path of a SoundFont (.sf2) as SoundFont in the section Sound "
    "of the settings.";

// The notice about a configured SoundFont that could not be loaded: it names
// the file and says what plays instead.
std::string ConfiguredSoundFontText(const std::string &configured,
                                    const std::string &used) {
  std::string text = "The SoundFont " + configured +
                     " (SoundFont in the section Sound of the settings) could "
                     "not be loaded, so ";
  if (used.empty()) {
    text += "songs play without sound: no other General MIDI SoundFont was "
            "found.";
  } else {
    text += used + " is used instead.";
  }
  return text;
}

// FluidSynth reports through its own log; the device turns its failures into
// outcomes of its own, so only panics are let through.
void QuietLog(int level, const char *message, void *) {
  if (level == FLUID_PANIC) {
    fluid_default_log_function(level, message, nullptr);
  }
}

void QuietFluidSynthLog() {
  static const bool once = [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
      fluid_set_log_function(level, QuietLog, nullptr);
    }
    return true;
  }();
  (void)once;
}

int NoteLoaded(void *data, int) {
  *static_cast<bool *>(data) = true;
  return FLUID_OK;
}

// FluidSynth's player accepts any bytes and fails only when it plays them, so
// a throwaway player on a throwaway synthesizer plays one block of the file:
// its tick is reported only when the file loaded. File when it did not;
// Synthesizer or Player when the throwaway parts could not be made.
DeviceFailure TryLoading(const std::vector<std::uint8_t> &bytes) {
  fluid_settings_t *settings = new_fluid_settings();
  if (settings == nullptr) {
    return DeviceFailure::Synthesizer;
  }
  fluid_settings_setint(settings, "synth.polyphony", 16);
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  DeviceFailure failure = DeviceFailure::Synthesizer;
  fluid_synth_t *synth = new_fluid_synth(settings);
  if (synth != nullptr) {
    failure = DeviceFailure::Player;
    fluid_player_t *player = new_fluid_player(synth);
    if (player != nullptr) {
      bool loaded = false;
      fluid_player_set_tick_callback(player, NoteLoaded, &loaded);
      if (fluid_player_add_mem(player, bytes.data(), bytes.size()) ==
              FLUID_OK &&
          fluid_player_play(player) == FLUID_OK) {
        std::array<float, kBlockFrames * 2> buffer{};
        fluid_synth_write_float(synth, kBlockFrames, buffer.data(), 0, 2,
                                buffer.data(), 1, 2);
      }
      fluid_player_stop(player);
      delete_fluid_player(player);
      failure = loaded ? DeviceFailure::None : DeviceFailure::File;
    }
    delete_fluid_synth(synth);
  }
  delete_fluid_settings(settings);
  return failure;
}

} // namespace

std::vector<std::string> FluidSynthOptions::DefaultSoundFontSearch() {
  return {
      "/usr/share/sounds/sf2/default-GM.sf2",
      "/usr/share/sounds/sf3/default-GM.sf3",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/FluidR3_GS.sf2",
      "/usr/share/soundfonts/default.sf2",
      "/usr/share/soundfonts/FluidR3_GM.sf2",
  };
}

std::string SoundFontRefusedText(const std::string &path) {
  return "This file cannot be used as a SoundFont, so the SoundFont in use "
         "is kept:\n" +
         path;
}

std::string DeviceFailureText(DeviceFailure failure,
                              const std::string &fileName) {
  switch (failure) {
  case DeviceFailure::None:
    break;
  case DeviceFailure::Synthesizer:
    return "The synthesizer could not be started, so this song cannot be "
           "played:\n" +
           fileName;
  case DeviceFailure::SoundOutput:
    return "The sound output could not be started, so this song cannot be "
           "played:\n" +
           fileName;
  case DeviceFailure::File:
    return "This file cannot be played as a MIDI song:\n" + fileName;
  case DeviceFailure::Player:
    return "The player for this song could not be made, so it cannot be "
           "played:\n" +
           fileName;
  }
  return {};
}

FluidSynthSequencer::FluidSynthSequencer(MessageBox &messages,
                                         SoundFontNotice &notice,
                                         FluidSynthOptions options)
    : messages_(messages), soundFontNotice_(notice),
      options_(std::move(options)) {
  QuietFluidSynthLog();
  const bool manual = options_.output == AudioOutput::ManualClock;
  sampleRate_ = manual ? 48000 : 44100;
  lyricOffsetMs_ =
      std::clamp(options_.lyricOffsetMs, kMinLyricOffsetMs, kMaxLyricOffsetMs);
  ResetAdjustments();

  tickTimer_.setTimerType(Qt::PreciseTimer);
  tickTimer_.setSingleShot(true);
  connect(&tickTimer_, &QTimer::timeout, this,
          &FluidSynthSequencer::DeliverTicks);

  if (!StartSynthesizer()) {
    startFailure_ = DeviceFailure::Synthesizer;
    outputName_ = "none";
    return;
  }
  LoadSoundFont();
  if (manual) {
    outputName_ = "manual";
    return;
  }
  if (options_.output == AudioOutput::System && StartSystemOutput()) {
    return;
  }
  if (!StartSilentOutput()) {
    startFailure_ = DeviceFailure::SoundOutput;
    outputName_ = "none";
  }
}

bool FluidSynthSequencer::StartSynthesizer() {
  settings_ = new_fluid_settings();
  if (settings_ == nullptr) {
    return false;
  }
  fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate_);
  fluid_settings_setint(settings_, "audio.period-size", kBlockFrames);
  fluid_settings_setnum(settings_, "synth.gain",
                        std::clamp(options_.gain, 0.0, 10.0));
  fluid_settings_setint(settings_, "synth.reverb.active",
                        options_.reverb ? 1 : 0);
  fluid_settings_setint(settings_, "synth.chorus.active",
                        options_.chorus ? 1 : 0);
  synth_ = new_fluid_synth(settings_);
  return synth_ != nullptr;
}

void FluidSynthSequencer::LoadSoundFont() {
  std::vector<std::string> candidates;
  if (!options_.soundFontPath.empty()) {
    candidates.push_back(options_.soundFontPath);
  }
  candidates.insert(candidates.end(), options_.soundFontSearch.begin(),
                    options_.soundFontSearch.end());
  for (const auto &candidate : candidates) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) {
      continue;
    }
    const int id = fluid_synth_sfload(synth_, candidate.c_str(), 1);
    if (id != FLUID_FAILED) {
      soundFont_ = candidate;
      soundFontId_ = id;
      break;
    }
  }
}

FluidSynthSequencer::~FluidSynthSequencer() {
  tickTimer_.stop();
  {
    std::lock_guard lock(wakeMutex_);
    quit_ = true;
  }
  pulseQuit_ = true;
  wake_.notify_all();
  if (silentThread_.joinable()) {
    silentThread_.join();
  }
  if (pulseThread_.joinable()) {
    pulseThread_.join();
  }
  if (pulse_ != nullptr) {
    // Closing the stream drops what the server still holds.
    pa_simple_free(pulse_);
  }
  if (driver_ != nullptr) {
    delete_fluid_audio_driver(driver_);
  }
  if (player_ != nullptr) {
    delete_fluid_player(player_);
  }
  if (synth_ != nullptr) {
    delete_fluid_synth(synth_);
  }
  if (settings_ != nullptr) {
    delete_fluid_settings(settings_);
  }
}

bool FluidSynthSequencer::StartSystemOutput() {
  if (StartPulseOutput()) {
    return true;
  }
  for (const char *name : kSystemDrivers) {
    fluid_settings_setstr(settings_, "audio.driver", name);
    driver_ = new_fluid_audio_driver2(settings_, AudioCallback, this);
    if (driver_ != nullptr) {
      outputName_ = name;
      // What FluidSynth's buffers hold before the sound server has it.
      int periodSize = 0;
      int periods = 0;
      fluid_settings_getint(settings_, "audio.period-size", &periodSize);
      fluid_settings_getint(settings_, "audio.periods", &periods);
      latencyMs_ = 1000.0 * periodSize * periods / sampleRate_;
      return true;
    }
  }
  return false;
}

bool FluidSynthSequencer::StartPulseOutput() {
  pa_sample_spec sampleFormat{};
  sampleFormat.format = PA_SAMPLE_FLOAT32NE;
  sampleFormat.rate = static_cast<std::uint32_t>(sampleRate_);
  sampleFormat.channels = 2;
  const auto bytesPerFrame = static_cast<std::uint32_t>(2 * sizeof(float));
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength =
      static_cast<std::uint32_t>(sampleRate_ * kPulseBufferMs / 1000) *
      bytesPerFrame;
  buffer.prebuf = static_cast<std::uint32_t>(-1);
  buffer.minreq = kBlockFrames * bytesPerFrame;
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  // The server named by the environment (PULSE_SERVER), else the user's.
  pulse_ = pa_simple_new(nullptr, "Cantalo", PA_STREAM_PLAYBACK, nullptr,
                         "Karaoke song", &sampleFormat, nullptr, &buffer, &error);
  if (pulse_ == nullptr) {
    return false;
  }
  outputName_ = "pulseaudio";
  pulseThread_ = std::thread([this] { PulseLoop(); });
  return true;
}

void FluidSynthSequencer::PulseLoop() {
  std::array<float, kBlockFrames> left{};
  std::array<float, kBlockFrames> right{};
  std::array<float *, 2> out = {left.data(), right.data()};
  std::array<float, 2 * kBlockFrames> interleaved{};
  while (!pulseQuit_) {
    left.fill(0);
    right.fill(0);
    Render(kBlockFrames, 0, nullptr, 2, out.data());
    for (int i = 0; i < kBlockFrames; ++i) {
      interleaved[2 * i] = left[i];
      interleaved[2 * i + 1] = right[i];
    }
    int error = 0;
    // Blocks while the server holds a full buffer: this paces the song.
    if (pa_simple_write(pulse_, interleaved.data(), sizeof(interleaved),
                        &error) < 0) {
      // The server went away: the song goes on silently, in real time.
      latencyMs_ = 0;
      SilentLoop();
      return;
    }
    // What is written now is heard this much later, as the server says.
    const pa_usec_t latency = pa_simple_get_latency(pulse_, &error);
    if (latency != static_cast<pa_usec_t>(-1)) {
      latencyMs_ = static_cast<double>(latency) / 1000.0;
    }
  }
}

void FluidSynthSequencer::StopOutput() {
  // Neither waits holding renderMutex_: the output's own thread takes it to
  // render.
  if (silentThread_.joinable()) {
    {
      std::lock_guard lock(wakeMutex_);
      quit_ = true;
    }
    wake_.notify_all();
    silentThread_.join();
    std::lock_guard lock(wakeMutex_);
    quit_ = false;
  }
  if (pulseThread_.joinable()) {
    pulseQuit_ = true;
    pulseThread_.join();
    pulseQuit_ = false;
  }
  if (pulse_ != nullptr) {
    pa_simple_free(pulse_);
    pulse_ = nullptr;
  }
  if (driver_ != nullptr) {
    delete_fluid_audio_driver(driver_);
    driver_ = nullptr;
  }
  latencyMs_ = 0;
}

bool FluidSynthSequencer::SetOutput(AudioOutput output) {
  if (synth_ == nullptr || output == AudioOutput::ManualClock ||
      options_.output == AudioOutput::ManualClock) {
    return false;
  }
  StopOutput();
  options_.output = output;
  startFailure_ = DeviceFailure::None;
  if (output == AudioOutput::System && StartSystemOutput()) {
    return true;
  }
  if (!StartSilentOutput()) {
    startFailure_ = DeviceFailure::SoundOutput;
    outputName_ = "none";
    return false;
  }
  return true;
}

bool FluidSynthSequencer::StartSilentOutput() {
  try {
    silentThread_ = std::thread([this] { SilentLoop(); });
  } catch (const std::system_error &) {
    return false;
  }
  outputName_ = "silent";
  return true;
}

void FluidSynthSequencer::SilentLoop() {
  using Clock = std::chrono::steady_clock;
  const auto block = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(kBlockFrames / sampleRate_));
  std::array<float, kBlockFrames> left{};
  std::array<float, kBlockFrames> right{};
  std::array<float *, 2> out = {left.data(), right.data()};
  auto due = Clock::now();
  std::unique_lock wakeLock(wakeMutex_);
  while (!quit_) {
    if (!playing_) {
      wake_.wait(wakeLock, [this] { return quit_ || playing_.load(); });
      // One block ahead: the player reads its time at the start of a block,
      // so rendering a block early keeps the position on the wall clock
      // rather than a block behind it.
      due = Clock::now() - block;
      continue;
    }
    wakeLock.unlock();
    left.fill(0);
    right.fill(0);
    Render(kBlockFrames, 0, nullptr, 2, out.data());
    due += block;
    const auto now = Clock::now();
    // After a stall (a suspended machine) carry on from now rather than
    // racing to catch up.
    if (now - due > std::chrono::milliseconds(200)) {
      due = now;
    }
    std::this_thread::sleep_until(due);
    wakeLock.lock();
  }
}

int FluidSynthSequencer::AudioCallback(void *data, int len, int nfx,
                                       float *fx[], int nout, float *out[]) {
  return static_cast<FluidSynthSequencer *>(data)->Render(len, nfx, fx, nout,
                                                          out);
}

int FluidSynthSequencer::Render(int len, int nfx, float *fx[], int nout,
                                float *out[]) {
  std::lock_guard lock(renderMutex_);
  int result = FLUID_OK;
  if (nfx == 0 && nout >= 2) {
    // Outputs without effect buffers get the reverb and chorus mixed into
    // the dry sound.
    std::array<float *, 4> mixed = {out[0], out[1], out[0], out[1]};
    result = fluid_synth_process(synth_, len, static_cast<int>(mixed.size()),
                                 mixed.data(), nout, out);
  } else {
    result = fluid_synth_process(synth_, len, nfx, fx, nout, out);
  }
  AfterRender();
  RequestTicks();
  return result;
}

int FluidSynthSequencer::TickCallback(void *data, int tick) {
  auto *self = static_cast<FluidSynthSequencer *>(data);
  if (self->playing_) {
    self->tick_ = std::min<std::int64_t>(tick, self->totalTicks_);
    if (self->player_ != nullptr) {
      const int tempo = fluid_player_get_midi_tempo(self->player_);
      if (tempo > 0) {
        self->usPerQuarter_ = tempo;
      }
    }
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
    return fluid_synth_handle_midi_event(synth_, event);
  }
  const auto ch = static_cast<std::size_t>(channel);
  const bool noteOn = type == 0x90 && fluid_midi_event_get_velocity(event) > 0;
  if (noteOn) {
    const int songKey = fluid_midi_event_get_key(event);
    if (muted_[ch] || songKey < 0 || songKey > 127) {
      return FLUID_OK;
    }
    const auto k = static_cast<std::size_t>(songKey);
    const int key = channel == kDrumChannel ? songKey : songKey + key_;
    if (key < 0 || key > 127) {
      return FLUID_OK;
    }
    // A note started again before its end: the earlier one ends, in the key
    // it sounds in.
    if (soundingKey_[ch][k] >= 0 && soundingKey_[ch][k] != key) {
      NoteOff(channel, soundingKey_[ch][k]);
    }
    const int velocity = fluid_midi_event_get_velocity(event);
    soundingKey_[ch][k] = key;
    soundingVelocity_[ch][k] = velocity;
    NoteOn(channel, key, velocity);
    return FLUID_OK;
  }
  if (type == 0x80 || type == 0x90) {
    // The end of a note ends it in the key it was started in, whatever the
    // key is now; a note that was not played has nothing to end.
    const int songKey = fluid_midi_event_get_key(event);
    if (songKey < 0 || songKey > 127) {
      return FLUID_OK;
    }
    int &sounding = soundingKey_[ch][static_cast<std::size_t>(songKey)];
    if (sounding >= 0) {
      NoteOff(channel, sounding);
      sounding = -1;
    }
    return FLUID_OK;
  }
  int data1 = 0;
  int data2 = 0;
  if (type == 0xB0) {
    data1 = fluid_midi_event_get_control(event);
    data2 = fluid_midi_event_get_value(event);
    if (data1 == 7) {
      songVolume_[ch] = data2;
      ControlChange(channel, 7, ScaledVolume(channel, data2));
      return FLUID_OK;
    }
    if (data1 == 120 || data1 == 123) {
      soundingKey_[ch].fill(-1);
    }
  } else if (type == 0xC0) {
    data1 = fluid_midi_event_get_program(event);
  } else if (type == 0xE0) {
    data1 = fluid_midi_event_get_pitch(event);
  }
  if (options_.output == AudioOutput::ManualClock) {
    sent_.push_back(SentEvent{type, channel, data1, data2});
  }
  return fluid_synth_handle_midi_event(synth_, event);
}

void FluidSynthSequencer::NoteOn(int channel, int key, int velocity) {
  fluid_synth_noteon(synth_, channel, key, velocity);
  if (options_.output == AudioOutput::ManualClock) {
    sent_.push_back(SentEvent{0x90, channel, key, velocity});
  }
}

void FluidSynthSequencer::NoteOff(int channel, int key) {
  fluid_synth_noteoff(synth_, channel, key);
  if (options_.output == AudioOutput::ManualClock) {
    sent_.push_back(SentEvent{0x80, channel, key, 0});
  }
}

void FluidSynthSequencer::ControlChange(int channel, int control, int value) {
  fluid_synth_cc(synth_, channel, control, value);
  if (options_.output == AudioOutput::ManualClock) {
    sent_.push_back(SentEvent{0xB0, channel, control, value});
  }
}

int FluidSynthSequencer::ScaledVolume(int channel, int value) const {
  return value * volumePercent_[static_cast<std::size_t>(channel)] / 100;
}

void FluidSynthSequencer::ForgetChannels() {
  for (auto &keys : soundingKey_) {
    keys.fill(-1);
  }
  // A reset synthesizer's channel volume.
  songVolume_.fill(100);
}

void FluidSynthSequencer::ResetAdjustments() {
  key_ = 0;
  tempoPercent_ = 100;
  muted_.fill(false);
  volumePercent_.fill(100);
  for (auto &velocities : soundingVelocity_) {
    velocities.fill(0);
  }
  ForgetChannels();
}

void FluidSynthSequencer::AfterRender() {
  // The song ends at the end of its longest track. The player itself goes on
  // a while for the last notes and the reverb to fade, and its status after
  // the end is also what a stop leaves, so the device keeps its own mode.
  if (playing_ && tick_ >= totalTicks_) {
    playing_ = false;
    mode_ = kModeStopped;
  }
}

void FluidSynthSequencer::SetCommand(const std::string &command) {
  if (command == "Open") {
    Open();
  } else if (command == "Stop") {
    Halt();
  }
}

void FluidSynthSequencer::SetUpdateInterval(int milliseconds) {
  const bool wasTicking = updateInterval_ > 0;
  updateInterval_ = std::max(0, milliseconds);
  millisecondsSinceTick_ = 0;
  if (options_.output == AudioOutput::ManualClock) {
    return;
  }
  ticking_ = updateInterval_ > 0;
  if (updateInterval_ > 0) {
    if (!wasTicking) {
      // The first tick one interval from now, as a periodic timer's.
      nextTick_ = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(updateInterval_);
      lastTickPosition_ = -1;
      tickTimer_.start(updateInterval_);
    }
  } else {
    tickTimer_.stop();
  }
}

void FluidSynthSequencer::RequestTicks() {
  if (options_.output == AudioOutput::ManualClock || !ticking_ ||
      ticksRequested_.exchange(true)) {
    return;
  }
  QMetaObject::invokeMethod(this, &FluidSynthSequencer::DeliverTicks,
                            Qt::QueuedConnection);
}

void FluidSynthSequencer::DeliverTicks() {
  using Clock = std::chrono::steady_clock;
  ticksRequested_ = false;
  if (updateInterval_ <= 0) {
    return;
  }
  const auto interval = std::chrono::milliseconds(updateInterval_);
  // After a long stall the ticks go on from now rather than catching up
  // every one missed.
  constexpr int kMostTicksAtOnce = 8;
  auto now = Clock::now();
  if (now - nextTick_ > kMostTicksAtOnce * interval) {
    nextTick_ = now - interval;
  }
  // Each tick may change the interval (the end of the lyrics) or take long.
  // A position that moved since the last tick is told at once, and the ticks
  // go on a millisecond apart from there: blocks can come in bursts.
  while (updateInterval_ > 0) {
    const std::int32_t position = Position();
    const bool due = now >= nextTick_;
    if (!due && position == lastTickPosition_) {
      break;
    }
    nextTick_ = due ? nextTick_ + interval : now + interval;
    lastTickPosition_ = position;
    if (listener_ != nullptr) {
      listener_->StatusUpdate();
    }
    now = Clock::now();
  }
  if (updateInterval_ <= 0) {
    return;
  }
  // While the song plays the next block asks for the next ticks; the timer
  // only stands in for blocks that stop coming.
  constexpr auto kBlocksLateMs = std::chrono::milliseconds(8);
  const auto untilDue =
      std::max(std::chrono::ceil<std::chrono::milliseconds>(nextTick_ - now),
               std::chrono::milliseconds(0));
  const auto wait = playing_ ? std::max(untilDue, kBlocksLateMs) : untilDue;
  tickTimer_.start(wait);
}

std::int32_t FluidSynthSequencer::SongPointer(std::int64_t tick) const {
  if (division_ <= 0) {
    return 0;
  }
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(tick * 4 / division_, INT32_MAX));
}

std::int32_t FluidSynthSequencer::Position() const {
  const std::int64_t tick = tick_.load();
  const double shiftMs = lyricOffsetMs_.load() - latencyMs_;
  if (!playing_ || shiftMs == 0 || division_ <= 0) {
    return SongPointer(tick);
  }
  // What is heard now was rendered `latencyMs_` ago; the tempo in force
  // turns the shift into ticks.
  const double ticks =
      shiftMs * 1000.0 / usPerQuarter_.load() * static_cast<double>(division_);
  const std::int64_t heard =
      tick + static_cast<std::int64_t>(std::floor(ticks));
  return SongPointer(
      std::clamp(heard, std::min(startTick_.load(), tick), totalTicks_));
}

std::int32_t FluidSynthSequencer::Length() const {
  return SongPointer(totalTicks_);
}

void FluidSynthSequencer::Close() {
  Halt();
  std::lock_guard lock(renderMutex_);
  if (player_ != nullptr) {
    delete_fluid_player(player_);
    player_ = nullptr;
  }
  bytes_.clear();
  ResetAdjustments();
  division_ = 0;
  totalTicks_ = 0;
  tick_ = 0;
  from_.reset();
  mode_ = kModeNotReady;
}

void FluidSynthSequencer::Report(DeviceFailure failure) {
  failure_ = failure;
  messages_.Show(DeviceFailureText(failure, fileName_), "",
                 MessageIcon::Exclamation);
}

void FluidSynthSequencer::Open() {
  Close();
  failure_ = DeviceFailure::None;
  if (startFailure_ != DeviceFailure::None) {
    Report(startFailure_);
    return;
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
    Report(failure);
    return;
  }
  {
    std::lock_guard lock(renderMutex_);
    bytes_ = bytes;
    division_ = facts.division;
    totalTicks_ = facts.totalTicks;
    mode_ = kModeStopped;
  }
  const bool configuredFailed =
      !options_.soundFontPath.empty() && soundFont_ != options_.soundFontPath;
  if (configuredFailed && soundFontNotice_.ConfiguredDue()) {
    messages_.Show(ConfiguredSoundFontText(options_.soundFontPath, soundFont_),
                   "", MessageIcon::Exclamation);
    if (soundFont_.empty()) {
      soundFontNotice_.Due(); // said already
    }
  }
  if (soundFont_.empty() && soundFontNotice_.Due()) {
    messages_.Show(kNoSoundFontText, "", MessageIcon::Exclamation);
  }
}

void FluidSynthSequencer::Play() {
  if (mode_ != kModeStopped) {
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
    fluid_synth_system_reset(synth_);
    // Effects back on as chosen, emptied by the reset (see Halt).
    fluid_synth_reverb_on(synth_, -1, options_.reverb ? 1 : 0);
    fluid_synth_chorus_on(synth_, -1, options_.chorus ? 1 : 0);
    ForgetChannels();
    // The channels' volumes on the reset synthesizer; the song's own volume
    // changes are scaled as they come.
    for (int channel = 0; channel < kChannels; ++channel) {
      if (volumePercent_[static_cast<std::size_t>(channel)] != 100) {
        ControlChange(channel, 7, ScaledVolume(channel, 100));
      }
    }
    player_ = StartPlayer(tick);
    started = player_ != nullptr;
    if (started) {
      tick_ = tick;
      startTick_ = tick;
      mode_ = kModePlaying;
      playing_ = true;
    }
  }
  if (!started) {
    // Told outside the lock: the message box waits for the user.
    Report(DeviceFailure::Player);
    return;
  }
  failure_ = DeviceFailure::None;
  { std::lock_guard lock(wakeMutex_); }
  wake_.notify_all();
}

_fluid_player_t *FluidSynthSequencer::StartPlayer(std::int64_t tick) {
  fluid_player_t *player = new_fluid_player(synth_);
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

void FluidSynthSequencer::Halt() {
  bool wasPlaying = false;
  {
    std::lock_guard lock(renderMutex_);
    if (player_ != nullptr) {
      fluid_player_stop(player_);
    }
    wasPlaying = playing_.exchange(false);
    if (mode_ == kModePlaying) {
      mode_ = kModeStopped;
    }
    if (synth_ != nullptr) {
      // Every voice off at once, and the reverb and chorus emptied and off
      // until the next play: no note hangs and no tail rings on. The reset
      // alone leaves a faint reverb tail from the voices' last block, heard
      // about 50 ms after the stop.
      fluid_synth_all_sounds_off(synth_, -1);
      fluid_synth_system_reset(synth_);
      fluid_synth_reverb_on(synth_, -1, 0);
      fluid_synth_chorus_on(synth_, -1, 0);
    }
  }
  if (wasPlaying && pulse_ != nullptr) {
    // The server drops the song it still holds; the blocks rendered from
    // here on are silent. (The rendering thread may be waiting in
    // pa_simple_write meanwhile: both only take the stream's own lock.)
    int error = 0;
    pa_simple_flush(pulse_, &error);
  }
  ForgetChannels();
}

void FluidSynthSequencer::PressPlay() {
  if (mode_ != kModeStopped) {
    return;
  }
  if (listener_ != nullptr) {
    listener_->PlayRequested();
  }
  Play();
}

void FluidSynthSequencer::PressPause() {
  if (mode_ != kModePlaying) {
    return;
  }
  if (listener_ != nullptr) {
    listener_->PauseRequested();
  }
  if (mode_ == kModePlaying) {
    Halt();
  }
}

void FluidSynthSequencer::PressRewind() {
  if (mode_ == kModeNotReady) {
    return;
  }
  if (listener_ != nullptr) {
    listener_->RewindRequested();
  }
  Halt();
  tick_ = 0;
}

FluidSynthSequencer::ChannelState FluidSynthSequencer::Channel(int channel) {
  ChannelState state;
  std::lock_guard lock(renderMutex_);
  if (synth_ == nullptr) {
    return state;
  }
  int soundFont = 0;
  int bank = 0;
  fluid_synth_get_program(synth_, channel, &soundFont, &bank, &state.program);
  fluid_synth_get_pitch_bend(synth_, channel, &state.pitchBend);
  fluid_synth_get_cc(synth_, channel, 7, &state.volume);
  return state;
}

void FluidSynthSequencer::SetKey(int semitones) {
  std::lock_guard lock(renderMutex_);
  const int key = ClampKey(semitones);
  if (key == key_ || synth_ == nullptr) {
    key_ = key;
    return;
  }
  key_ = key;
  for (int channel = 0; channel < kChannels; ++channel) {
    if (channel == kDrumChannel) {
      continue;
    }
    const auto ch = static_cast<std::size_t>(channel);
    for (std::size_t songKey = 0; songKey < 128; ++songKey) {
      int &sounding = soundingKey_[ch][songKey];
      if (sounding < 0) {
        continue;
      }
      NoteOff(channel, sounding);
      sounding = -1;
      const int moved = static_cast<int>(songKey) + key_;
      if (playing_ && moved >= 0 && moved <= 127) {
        sounding = moved;
        NoteOn(channel, moved, soundingVelocity_[ch][songKey]);
      }
    }
  }
}

void FluidSynthSequencer::SetTempoPercent(int percent) {
  const int stepped = StepTempoPercent(percent);
  std::lock_guard lock(renderMutex_);
  tempoPercent_ = stepped;
  if (player_ != nullptr) {
    fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, TempoFactor());
    const int tempo = fluid_player_get_midi_tempo(player_);
    if (tempo > 0) {
      usPerQuarter_ = tempo;
    }
  }
}

void FluidSynthSequencer::SetChannelMuted(int channel, bool muted) {
  if (channel < 0 || channel >= kChannels) {
    return;
  }
  const auto ch = static_cast<std::size_t>(channel);
  std::lock_guard lock(renderMutex_);
  muted_[ch] = muted;
  if (!muted || synth_ == nullptr) {
    return;
  }
  for (int &sounding : soundingKey_[ch]) {
    if (sounding >= 0) {
      NoteOff(channel, sounding);
      sounding = -1;
    }
  }
}

bool FluidSynthSequencer::ChannelMuted(int channel) const {
  return channel >= 0 && channel < kChannels &&
         muted_[static_cast<std::size_t>(channel)];
}

void FluidSynthSequencer::SetChannelVolume(int channel, int percent) {
  if (channel < 0 || channel >= kChannels) {
    return;
  }
  const auto ch = static_cast<std::size_t>(channel);
  std::lock_guard lock(renderMutex_);
  volumePercent_[ch] = ClampVolume(percent);
  if (synth_ != nullptr) {
    ControlChange(channel, 7, ScaledVolume(channel, songVolume_[ch]));
  }
}

int FluidSynthSequencer::ChannelVolume(int channel) const {
  return channel >= 0 && channel < kChannels
             ? volumePercent_[static_cast<std::size_t>(channel)]
             : 100;
}

void FluidSynthSequencer::SetLyricOffset(int milliseconds) {
  lyricOffsetMs_ =
      std::clamp(milliseconds, kMinLyricOffsetMs, kMaxLyricOffsetMs);
}

void FluidSynthSequencer::SetGain(double gain) {
  std::lock_guard lock(renderMutex_);
  if (synth_ != nullptr) {
    fluid_synth_set_gain(synth_,
                         static_cast<float>(std::clamp(gain, 0.0, 10.0)));
  }
}

void FluidSynthSequencer::SetReverb(bool on) {
  std::lock_guard lock(renderMutex_);
  options_.reverb = on;
  // While stopped the effects stay off (see Halt); the next play turns them
  // on as chosen.
  if (synth_ != nullptr && (!on || mode_ == kModePlaying)) {
    fluid_synth_reverb_on(synth_, -1, on ? 1 : 0);
  }
}

void FluidSynthSequencer::SetChorus(bool on) {
  std::lock_guard lock(renderMutex_);
  options_.chorus = on;
  // While stopped the effects stay off (see Halt); the next play turns them
  // on as chosen.
  if (synth_ != nullptr && (!on || mode_ == kModePlaying)) {
    fluid_synth_chorus_on(synth_, -1, on ? 1 : 0);
  }
}

bool FluidSynthSequencer::UseSoundFont(const std::string &path) {
  std::error_code error;
  bool loaded = false;
  if (synth_ != nullptr && std::filesystem::is_regular_file(path, error)) {
    std::lock_guard lock(renderMutex_);
    const int id = fluid_synth_sfload(synth_, path.c_str(), 1);
    if (id != FLUID_FAILED) {
      if (soundFontId_ >= 0) {
        fluid_synth_sfunload(synth_, soundFontId_, 1);
      }
      soundFontId_ = id;
      soundFont_ = path;
      loaded = true;
    }
  }
  if (!loaded) {
    // Told outside the lock: the message box waits for the user.
    messages_.Show(SoundFontRefusedText(path), "", MessageIcon::Exclamation);
  }
  return loaded;
}

std::vector<FluidSynthSequencer::HeldNote> FluidSynthSequencer::HeldNotes() {
  std::vector<HeldNote> held;
  std::lock_guard lock(renderMutex_);
  if (synth_ == nullptr) {
    return held;
  }
  std::array<fluid_voice_t *, 256> voices{};
  fluid_synth_get_voicelist(synth_, voices.data(),
                            static_cast<int>(voices.size()), -1);
  for (fluid_voice_t *voice : voices) {
    if (voice == nullptr) {
      break;
    }
    if (fluid_voice_is_on(voice) != 0) {
      held.push_back(
          HeldNote{fluid_voice_get_channel(voice), fluid_voice_get_key(voice)});
    }
  }
  std::sort(held.begin(), held.end(), [](const HeldNote &a, const HeldNote &b) {
    return a.channel != b.channel ? a.channel < b.channel : a.key < b.key;
  });
  held.erase(std::unique(held.begin(), held.end()), held.end());
  return held;
}

void FluidSynthSequencer::Advance(int milliseconds) {
  if (options_.output != AudioOutput::ManualClock || synth_ == nullptr) {
    return;
  }
  const int frames = static_cast<int>(sampleRate_ / 1000);
  std::vector<float> left(static_cast<std::size_t>(frames));
  std::vector<float> right(left.size());
  std::array<float *, 2> out = {left.data(), right.data()};
  for (int ms = 0; ms < milliseconds; ++ms) {
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);
    Render(frames, 0, nullptr, 2, out.data());
    for (std::size_t i = 0; i < left.size(); ++i) {
      rendered_.push_back(left[i]);
      rendered_.push_back(right[i]);
    }
    if (updateInterval_ > 0 && ++millisecondsSinceTick_ >= updateInterval_) {
      millisecondsSinceTick_ = 0;
      if (listener_ != nullptr) {
        listener_->StatusUpdate();
      }
    }
  }
}

} // namespace cantalo
