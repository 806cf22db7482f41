#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/fluidsynth/midifilewalk.h"
#include "support/corpus.h"
#include "support/tempdir.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <fluidsynth.h>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>

namespace cantalo {
namespace {

std::string ReadAll(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int NoteTick(void *data, int) {
  *static_cast<bool *>(data) = true;
  return FLUID_OK;
}

// FluidSynth's own total ticks of the file, read after one rendered block;
// nothing when its player cannot load the file.
std::optional<int> FluidSynthTotalTicks(const std::string &bytes) {
  fluid_settings_t *settings = new_fluid_settings();
  fluid_synth_t *synth = new_fluid_synth(settings);
  fluid_player_t *player = new_fluid_player(synth);
  bool loaded = false;
  fluid_player_set_tick_callback(player, NoteTick, &loaded);
  fluid_player_add_mem(player, bytes.data(), bytes.size());
  fluid_player_play(player);
  std::array<float, 128> buffer{};
  fluid_synth_write_float(synth, 64, buffer.data(), 0, 2, buffer.data(), 1, 2);
  const int total = fluid_player_get_total_ticks(player);
  fluid_player_stop(player);
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  if (!loaded) {
    return std::nullopt;
  }
  return total;
}

// Every file the walk takes opens on the device, FluidSynth's loader among
// them the files it refuses as they are: the device hands it a clean copy,
// whose length is the walk's. Its RIFF MIDI copy opens the same.
TEST(Corpus, LengthAgreesWithFluidSynthAndEveryWalkedFileOpens) {
  CANTALO_REQUIRE_CORPUS();
  FluidSynthOptions options;
  options.soundFontSearch.clear();
  testing::RecordingMessageBox messages;
  SoundFontNotice notice;
  ManualClockOutput clock;
  FluidSynthSequencer device(messages, notice, options, clock);
  testing::TempDir dir;
  for (const auto &file : testing::CorpusFiles()) {
    const std::string bytes = ReadAll(file);
    std::string clean;
    const MidiFileFacts facts = WalkMidiFile(bytes, &clean);
    const auto fluidTotal = FluidSynthTotalTicks(bytes);
    const auto name = file.filename().string();
    messages.messages.clear();
    device.SetFileName(file.string());
    static_cast<void>(device.Command(SequencerCommand::Open));
    if (fluidTotal) {
      EXPECT_TRUE(facts.valid) << name;
      if (facts.tracksCut == 0) {
        EXPECT_EQ(facts.totalTicks, *fluidTotal) << name;
      } else {
        // FluidSynth reads on past damage that the walk stops at.
        std::cout << name << ": " << facts.tracksCut
                  << " damaged track(s); length " << facts.totalTicks
                  << " ticks, FluidSynth's " << *fluidTotal << "\n";
        EXPECT_LE(facts.totalTicks, *fluidTotal) << name;
      }
    } else {
      std::cout << "FluidSynth's loader refuses " << name
                << " as it is; the device plays its clean copy\n";
    }
    if (!facts.valid) {
      EXPECT_EQ(device.Mode(), SequencerMode::NotReady) << name;
      ASSERT_FALSE(messages.messages.empty()) << name;
      continue;
    }
    EXPECT_EQ(FluidSynthTotalTicks(clean), facts.totalTicks) << name;
    EXPECT_EQ(device.Mode(), SequencerMode::Stopped) << name;
    EXPECT_EQ(device.Length(), facts.totalTicks * 4 / facts.division) << name;
    // A RIFF MIDI copy opens as the file inside.
    const std::int32_t length = device.Length();
    device.SetFileName(
        dir.Write("wrapped.rmi",
                  testing::RiffMidi({testing::RiffChunk(
                      "data", testing::Bytes(bytes.begin(), bytes.end()))})));
    static_cast<void>(device.Command(SequencerCommand::Open));
    EXPECT_EQ(device.Mode(), SequencerMode::Stopped) << name << " in RIFF";
    EXPECT_EQ(device.Length(), length) << name << " in RIFF";
    // Only the once-per-run notice about the SoundFont may come.
    for (const auto &message : messages.messages) {
      EXPECT_EQ(message.text.find(file.string()), std::string::npos) << name;
    }
  }
}

} // namespace
} // namespace cantalo
