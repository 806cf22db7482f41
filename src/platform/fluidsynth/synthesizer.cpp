/*
 * Wraps one FluidSynth synthesizer from its settings to the blocks it renders, and tries song
 * bytes on a separate short-lived one. The constructor makes settings, synthesizer and SoundFont
 * in that order; if either of the first two fails, synth_ stays null, which the members test
 * before they touch FluidSynth. Events go into the synthesizer and, through Tell, to the observer,
 * and Render turns them into sound. Silence and ResetForPlay stand at the two ends of a play:
 * reverb_ and chorus_ keep the chosen effects while the effects themselves are off.
 */
#include "platform/fluidsynth/synthesizer.h"

#include "platform/fluidsynth/soundfontload.h"
#include "platform/fluidsynth/soundoutput.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

// The instrument library FluidSynth loads SoundFonts with (libinstpatch):
// each synthesizer starts it and ends it again, and each new start leaves
// its type tables behind.
extern "C" void ipatch_init(void);

namespace cantalo {

namespace {

// FluidSynth's own block, rendered at once by its drivers.
constexpr int kBlockFrames = 64;

// FluidSynth reports through its own log; the device turns its failures into
// outcomes of its own, so only panics are let through.
void QuietLog(int level, const char *message, void *) {
  if (level == FLUID_PANIC) {
    fluid_default_log_function(level, message, nullptr);
  }
}

} // namespace

void PrepareFluidSynth() {
  // A static local is initialised once even when several threads arrive together, so later calls
  // cost next to nothing.
  static const bool once = [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
      fluid_set_log_function(level, QuietLog, nullptr);
    }
    // Started once more and never ended: it stays up for the whole run, so
    // the synthesizers made and deleted with each opening of the player
    // leave nothing behind.
    ipatch_init();
    return true;
  }();
  (void)once;
}

namespace {

// Runs on the player's first tick, which comes only once a song has been loaded; `data` is the
// flag in TryLoading.
int NoteLoaded(void *data, int) {
  *static_cast<bool *>(data) = true;
  return FLUID_OK;
}

bool IsFile(const std::string &path) {
  // With an error code the check does not throw: a path that cannot be examined counts as no file.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

} // namespace

Synthesizer::Synthesizer(const FluidSynthOptions &options, double sampleRate)
    : reverb_(options.reverb), chorus_(options.chorus) {
  PrepareFluidSynth();
  settings_ = new_fluid_settings();
  if (settings_ == nullptr) {
    return;
  }
  fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
  fluid_settings_setint(settings_, "audio.period-size", kBlockFrames);
  // FluidSynth takes a gain from 0 to 10, so a value outside is brought to the nearer end.
  fluid_settings_setnum(settings_, "synth.gain",
                        std::clamp(options.gain, 0.0, 10.0));
  fluid_settings_setint(settings_, "synth.reverb.active", reverb_ ? 1 : 0);
  fluid_settings_setint(settings_, "synth.chorus.active", chorus_ ? 1 : 0);
  synth_ = new_fluid_synth(settings_);
  if (synth_ == nullptr) {
    return;
  }
  std::vector<std::string> candidates;
  // The named SoundFont is tried before the search list, so the list serves as the fallback when
  // that file is missing or does not load.
  if (!options.soundFontPath.empty()) {
    candidates.push_back(options.soundFontPath);
  }
  candidates.insert(candidates.end(), options.soundFontSearch.begin(),
                    options.soundFontSearch.end());
  for (const auto &candidate : candidates) {
    if (!IsFile(candidate)) {
      continue;
    }
    const int id = LoadSoundFont(synth_, candidate, true);
    // The first that loads ends the search. If none does, soundFontId_ stays -1 and the
    // synthesizer still runs, without instruments.
    if (id != FLUID_FAILED) {
      soundFont_ = candidate;
      soundFontId_ = id;
      break;
    }
  }
}

Synthesizer::~Synthesizer() {
  // The synthesizer goes before the settings it was made from; either may be null after a
  // constructor that stopped early.
  if (synth_ != nullptr) {
    delete_fluid_synth(synth_);
  }
  if (settings_ != nullptr) {
    delete_fluid_settings(settings_);
  }
}

bool Synthesizer::UseSoundFont(const std::string &path) {
  if (synth_ == nullptr || !IsFile(path)) {
    return false;
  }
  // The new SoundFont is loaded before the old one is unloaded, so a failed load leaves the old
  // one playing.
  const int id = LoadSoundFont(synth_, path, true);
  if (id == FLUID_FAILED) {
    return false;
  }
  // An id of -1 means nothing was loaded before. The last argument has the channels pick their
  // presets again, now from the new SoundFont.
  if (soundFontId_ >= 0) {
    fluid_synth_sfunload(synth_, soundFontId_, 1);
  }
  soundFontId_ = id;
  soundFont_ = path;
  return true;
}

void Synthesizer::Tell(const ChannelEvent &event) {
  if (observer_ != nullptr) {
    observer_->Sent(event);
  }
}

void Synthesizer::NoteOn(int channel, int key, int velocity) {
  if (synth_ != nullptr) {
    fluid_synth_noteon(synth_, channel, key, velocity);
    // 0x90 is MIDI's note-on status with the channel bits left at 0, since the channel travels in
    // its own field; 0x80 and 0xB0 below are used the same way.
    Tell({0x90, channel, key, velocity});
  }
}

void Synthesizer::NoteOff(int channel, int key) {
  if (synth_ != nullptr) {
    fluid_synth_noteoff(synth_, channel, key);
    Tell({0x80, channel, key, 0});
  }
}

void Synthesizer::ControlChange(int channel, int control, int value) {
  if (synth_ != nullptr) {
    fluid_synth_cc(synth_, channel, control, value);
    Tell({0xB0, channel, control, value});
  }
}

void Synthesizer::Pass(fluid_midi_event_t *event, const ChannelEvent *seen) {
  if (synth_ == nullptr) {
    return;
  }
  // With a null `seen` the event still reaches the synthesizer, but the observer hears nothing of
  // it.
  if (seen != nullptr) {
    Tell(*seen);
  }
  fluid_synth_handle_midi_event(synth_, event);
}

void Synthesizer::Render(int frames, float *left, float *right) {
  // fluid_synth_process adds to what the buffers hold, so they must start at zero; clearing them
  // before the null test also gives silence without a synthesizer.
  std::fill(left, left + frames, 0.0f);
  std::fill(right, right + frames, 0.0f);
  if (synth_ == nullptr) {
    return;
  }
  std::array<float *, 2> out = {left, right};
  // The four effect buffers are reverb left and right, then chorus left and right. Pointing them
  // at the dry buffers mixes everything into one stereo pair.
  std::array<float *, 4> effects = {left, right, left, right};
  fluid_synth_process(synth_, frames, static_cast<int>(effects.size()),
                      effects.data(), static_cast<int>(out.size()), out.data());
}

void Synthesizer::Silence() {
  if (synth_ == nullptr) {
    return;
  }
  // The reset alone leaves a faint reverb tail from the voices' last block,
  // heard about 50 ms after the stop.
  fluid_synth_all_sounds_off(synth_, -1);
  fluid_synth_system_reset(synth_);
  // Only the synthesizer is switched here, not reverb_ or chorus_, so ResetForPlay can bring back
  // what was chosen.
  fluid_synth_reverb_on(synth_, -1, 0);
  fluid_synth_chorus_on(synth_, -1, 0);
}

void Synthesizer::ResetForPlay() {
  if (synth_ == nullptr) {
    return;
  }
  fluid_synth_system_reset(synth_);
  // Effects back on as chosen, emptied by the reset (see Silence).
  fluid_synth_reverb_on(synth_, -1, reverb_ ? 1 : 0);
  fluid_synth_chorus_on(synth_, -1, chorus_ ? 1 : 0);
}

void Synthesizer::SetGain(double gain) {
  if (synth_ != nullptr) {
    fluid_synth_set_gain(synth_,
                         static_cast<float>(std::clamp(gain, 0.0, 10.0)));
  }
}

void Synthesizer::SetReverb(bool on, bool playing) {
  reverb_ = on;
  // Switching off applies at once even when stopped, but switching on waits: SetReverb(true,
  // false) only sets reverb_, and the next ResetForPlay turns the effect on.
  if (synth_ != nullptr && (!on || playing)) {
    fluid_synth_reverb_on(synth_, -1, on ? 1 : 0);
  }
}

void Synthesizer::SetChorus(bool on, bool playing) {
  chorus_ = on;
  if (synth_ != nullptr && (!on || playing)) {
    fluid_synth_chorus_on(synth_, -1, on ? 1 : 0);
  }
}

std::vector<Synthesizer::HeldNote> Synthesizer::HeldNotes() {
  std::vector<HeldNote> held;
  if (synth_ == nullptr) {
    return held;
  }
  // FluidSynth ends the list with a null when there are fewer voices than places, which is where
  // the loop below stops. Voices beyond 256 would not be listed.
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
  // One key can sound several voices, and std::unique removes only neighbours, so the sort comes
  // first: (0, 64), (0, 60), (0, 60) becomes (0, 60), (0, 64).
  std::sort(held.begin(), held.end(), [](const HeldNote &a, const HeldNote &b) {
    return a.channel != b.channel ? a.channel < b.channel : a.key < b.key;
  });
  held.erase(std::unique(held.begin(), held.end()), held.end());
  return held;
}

Synthesizer::ChannelState Synthesizer::Channel(int channel) {
  ChannelState state;
  if (synth_ == nullptr) {
    return state;
  }
  // The program is read together with its SoundFont and bank, which are not needed here.
  int soundFont = 0;
  int bank = 0;
  fluid_synth_get_program(synth_, channel, &soundFont, &bank, &state.program);
  fluid_synth_get_pitch_bend(synth_, channel, &state.pitchBend);
  fluid_synth_get_cc(synth_, channel, 7, &state.volume);
  return state;
}

// The result follows how far the attempt gets: Synthesizer until one is made, Player until a
// player is made, and then None or File by whether a tick came.
DeviceFailure TryLoading(const std::vector<std::uint8_t> &bytes) {
  PrepareFluidSynth();
  fluid_settings_t *settings = new_fluid_settings();
  if (settings == nullptr) {
    return DeviceFailure::Synthesizer;
  }
  // Few voices and no effects keep the trial cheap, as its sound is thrown away.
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
      // Set before playing starts, so that the first tick is not missed.
      fluid_player_set_tick_callback(player, NoteLoaded, &loaded);
      if (fluid_player_add_mem(player, bytes.data(), bytes.size()) ==
              FLUID_OK &&
          fluid_player_play(player) == FLUID_OK) {
        // Rendering is what moves the player on, so without this block no tick would come. Left
        // and right are interleaved from offsets 0 and 1 in steps of 2, so 64 frames fill 128
        // floats.
        std::array<float, kBlockFrames * 2> buffer{};
        fluid_synth_write_float(synth, kBlockFrames, buffer.data(), 0, 2,
                                buffer.data(), 1, 2);
      }
      fluid_player_stop(player);
      // The player uses the synthesizer, so it is deleted first.
      delete_fluid_player(player);
      failure = loaded ? DeviceFailure::None : DeviceFailure::File;
    }
    delete_fluid_synth(synth);
  }
  delete_fluid_settings(settings);
  return failure;
}

} // namespace cantalo
