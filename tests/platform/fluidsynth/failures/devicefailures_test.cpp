/*
 * Tests how the FluidSynth sequencer device reports a synthesizer or player that cannot be made.
 * Two flags decide whether the wrapped FluidSynth makers return null or pass the call on, so a
 * test can choose the moment of failure by setting a flag before or after it builds, opens or
 * plays a device. The fixture supplies a short song, a recording message box and a hand-driven
 * clock. The tests then compare the outcome, mode, stored failure and shown text. The last tests
 * check the texts alone, without a device.
 */
#include "platform/fluidsynth/fluidsynthsequencer.h"

#include "support/tempdir.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"
#include "testkit/requestrecorder.h"

#include <fluidsynth.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Whether the next synthesizers and players FluidSynth is asked for fail.
bool synthesizersFail = false;
bool playersFail = false;

} // namespace

// The link replaces FluidSynth's makers with these (see CMakeLists.txt).
extern "C" {
// The linker's wrap option binds the __real_ names to FluidSynth's own functions, so a wrapper can
// pass a call on without calling itself.
fluid_synth_t *__real_new_fluid_synth(fluid_settings_t *settings);
fluid_player_t *__real_new_fluid_player(fluid_synth_t *synth);

// Null is how FluidSynth itself reports that it could not make a synthesizer, so the device meets
// an ordinary failure.
fluid_synth_t *__wrap_new_fluid_synth(fluid_settings_t *settings) {
  return synthesizersFail ? nullptr : __real_new_fluid_synth(settings);
}
fluid_player_t *__wrap_new_fluid_player(fluid_synth_t *synth) {
  return playersFail ? nullptr : __real_new_fluid_player(synth);
}
}

namespace cantalo {
namespace {

using testing::MidiFile;
using testing::Track;

class DeviceFailures : public ::testing::Test {
protected:
  DeviceFailures() {
    // 384 ticks at 96 a quarter are 4 quarters, which last 2 s at 500,000 microseconds each.
    song = dir.Write("song.mid",
                     MidiFile(96, {Track().Tempo(0, 500000).End(384)}));
  }
  // The flags are globals that outlive a test, so they are reset here, where a failed ASSERT that
  // leaves the body early cannot skip it.
  ~DeviceFailures() override {
    synthesizersFail = false;
    playersFail = false;
  }

  static FluidSynthOptions Manual() {
    FluidSynthOptions options;
    options.soundFontSearch.clear();
    return options;
  }
  // Opens the song; the outcome is the refusal with the text shown, or done.
  Outcome Open(FluidSynthSequencer &device) {
    device.SetFileName(song);
    device.SetUpdateInterval(0);
    return device.Command(SequencerCommand::Open);
  }
  // The one message shown since the last look, with the notice about the
  // missing SoundFont (the tests load none) left out.
  std::vector<std::string> Shown() {
    // The filter goes by the word SoundFont, so a failure text containing it would be dropped too.
    // Clearing the box makes each call cover only what came after the previous one.
    std::vector<std::string> texts;
    for (const auto &message : messages.messages) {
      if (message.text.find("SoundFont") == std::string::npos) {
        texts.push_back(message.text);
      }
    }
    messages.messages.clear();
    return texts;
  }

  // Each test keeps its device in a local variable, which is gone before these members, so the
  // message box, notice and clock outlast it.
  testing::TempDir dir;
  std::string song;
  testing::RecordingMessageBox messages;
  SoundFontNotice notice;
  ManualClockOutput clock;
};

TEST_F(DeviceFailures, ASynthesizerThatCannotStartIsToldAsSuchNotAsABadFile) {
  // The device's own synthesizer, or the one that tries the file at Open.
  for (const bool atConstruction : {true, false}) {
    // In the first round the flag is on from construction through Open. In the second the device
    // gets its own synthesizer, and only the one made during Open fails.
    synthesizersFail = atConstruction;
    FluidSynthSequencer device(messages, notice, Manual(), clock);
    synthesizersFail = true;
    const Outcome opened = Open(device);
    // Synthesizers can be made again from here, so the later PressPlay shows that a refused open
    // stays NotReady even then.
    synthesizersFail = false;
    EXPECT_EQ(opened.Code(), Outcome::kRefused) << atConstruction;
    EXPECT_EQ(opened.Message(),
              DeviceFailureText(DeviceFailure::Synthesizer, song));
    EXPECT_EQ(device.Mode(), SequencerMode::NotReady) << atConstruction;
    EXPECT_EQ(device.Failure(), DeviceFailure::Synthesizer) << atConstruction;
    EXPECT_EQ(Shown(), (std::vector<std::string>{DeviceFailureText(
                           DeviceFailure::Synthesizer, song)}))
        << atConstruction;
    device.PressPlay();
    EXPECT_EQ(device.Mode(), SequencerMode::NotReady);
  }
}

TEST_F(DeviceFailures, APlayerThatCannotBeMadeIsToldAtOpen) {
  FluidSynthSequencer device(messages, notice, Manual(), clock);
  playersFail = true;
  const Outcome opened = Open(device);
  EXPECT_EQ(opened.Code(), Outcome::kRefused);
  EXPECT_EQ(opened.Message(), DeviceFailureText(DeviceFailure::Player, song));
  EXPECT_EQ(device.Mode(), SequencerMode::NotReady);
  EXPECT_EQ(device.Failure(), DeviceFailure::Player);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         DeviceFailureText(DeviceFailure::Player, song)}));
}

TEST_F(DeviceFailures, APlayerThatCannotBeMadeAtPlayIsToldAndNothingStarts) {
  FluidSynthSequencer device(messages, notice, Manual(), clock);
  testing::RequestRecorder requests(device);
  device.SetListener(&requests);
  ASSERT_TRUE(Open(device).Ok());
  ASSERT_EQ(device.Mode(), SequencerMode::Stopped);
  EXPECT_TRUE(Shown().empty());
  // Set only after Open, which needs a player as well and would be refused. A failure at play
  // leaves the song open, hence Stopped and not NotReady.
  playersFail = true;
  device.PressPlay();
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped);
  EXPECT_EQ(device.Failure(), DeviceFailure::Player);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         DeviceFailureText(DeviceFailure::Player, song)}));
  // A sixteenth lasts 125 ms here, so a song that had started would stand at position 2 after 300
  // ms.
  clock.Advance(300);
  EXPECT_EQ(device.Position(), 0);
  // Once a player can be made again, the next press plays.
  playersFail = false;
  device.PressPlay();
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  EXPECT_EQ(device.Failure(), DeviceFailure::None);
  // The failed press is recorded too, with the same mode as the second, because it left the device
  // stopped.
  EXPECT_EQ(requests.requests,
            (std::vector<std::string>{"play 525", "play 525"}));
}

TEST(DeviceFailureText, EachFailureHasAPlainMessageOfItsOwnNamingTheFile) {
  const std::string file = "/songs/Song.kar";
  EXPECT_EQ(DeviceFailureText(DeviceFailure::None, file), "");
  struct Case {
    DeviceFailure failure;
    const char *says;
  };
  const Case cases[] = {
      {DeviceFailure::Synthesizer, "synthesizer could not be started"},
      {DeviceFailure::SoundOutput, "sound output could not be started"},
      {DeviceFailure::File, "cannot be played as a MIDI song"},
      {DeviceFailure::Player, "player for this song could not be made"},
  };
  // Equal texts would collapse in the set and make it smaller than the table, so the final size
  // check proves that they all differ.
  std::set<std::string> texts;
  for (const Case &c : cases) {
    const std::string text = DeviceFailureText(c.failure, file);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_NE(text.find(file), std::string::npos) << text;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), std::size(cases));
}

TEST(DeviceFailureText, ABadFileKeepsItsMessage) {
  EXPECT_EQ(DeviceFailureText(DeviceFailure::File, "/a/b.mid"),
            "This file cannot be played as a MIDI song:\n/a/b.mid");
}

} // namespace
} // namespace cantalo
