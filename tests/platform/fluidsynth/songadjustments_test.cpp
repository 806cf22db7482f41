// The device's song adjustments in manual-clock mode: key, tempo, channel
// mutes and volumes, the lyric offset, and the sound options.
#include "platform/fluidsynth/fluidsynthsequencer.h"

#include "files/songfile.h"
#include "support/tempdir.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::AsString;
using testing::Bytes;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::MidiFile;
using ::testing::Not;
using testing::Track;
using Sent = FluidSynthSequencer::SentEvent;
using Held = FluidSynthSequencer::HeldNote;

constexpr int kOn = 0x90;
constexpr int kOff = 0x80;
constexpr int kControl = 0xB0;

// Division 96 at 120 beats a minute: a quarter is 500 ms, a sixteenth (one
// position) 125 ms. Channel 0 holds key 60 from 0 to 2 s and plays key 64
// from 2.5 s to 3 s; the drums (channel 10) hit key 36 for the first beat;
// channel 1 sets its volume to 100 and holds key 48 from 0 to 4 s. The song
// ends at 8 s.
Bytes Song() {
  return MidiFile(96, {Track().Tempo(0, 500000).End(1536),
                       Track()
                           .Program(0, 0, 0)
                           .NoteOn(0, 0, 60, 100)
                           .NoteOff(384, 0, 60)
                           .NoteOn(96, 0, 64, 90)
                           .NoteOff(96, 0, 64)
                           .End(0),
                       Track().NoteOn(0, 9, 36, 110).NoteOff(96, 9, 36).End(0),
                       Track()
                           .Controller(0, 1, 7, 100)
                           .NoteOn(0, 1, 48, 80)
                           .NoteOff(768, 1, 48)
                           .End(0)});
}

// The options of a device that plays into a manual clock: the defaults.
FluidSynthOptions Manual() { return {}; }

class AdjustmentsTest : public ::testing::Test {
protected:
  explicit AdjustmentsTest(FluidSynthOptions options = Manual())
      : device(messages, notice, std::move(options), clock) {}

  void Open(const Bytes &bytes) {
    const std::string path = dir.filePath("song.mid").toStdString();
    testing::WriteFile(path, AsString(bytes));
    device.SetTimeFormat(SequencerTimeFormat::SongPointer);
    device.SetFileName(path);
    static_cast<void>(device.Command(SequencerCommand::Open));
  }

  // The note-ons sent, as channel and key.
  std::vector<Held> NotesStarted() const {
    std::vector<Held> notes;
    for (const Sent &event : clock.SentEvents()) {
      if (event.type == kOn) {
        notes.push_back(Held{event.channel, event.data1});
      }
    }
    return notes;
  }

  float Loudest() const {
    float loudest = 0;
    for (const float sample : clock.RenderedSamples()) {
      loudest = std::max(loudest, std::abs(sample));
    }
    return loudest;
  }

  bool Sounds() const { return !device.SoundFont().empty(); }

  QTemporaryDir dir;
  testing::RecordingMessageBox messages;
  SoundFontNotice notice;
  ManualClockOutput clock;
  FluidSynthSequencer device;
};

TEST_F(AdjustmentsTest, TheKeyMovesEveryChannelButTheDrums) {
  Open(Song());
  device.SetKey(3);
  device.PressPlay();
  clock.Advance(2600);
  EXPECT_THAT(NotesStarted(),
              ElementsAre(Held{0, 63}, Held{9, 36}, Held{1, 51}, Held{0, 67}));
  // The ends go to the keys that sound.
  EXPECT_THAT(clock.SentEvents(), Contains(Sent{kOff, 0, 63, 0}));
  EXPECT_THAT(clock.SentEvents(), Contains(Sent{kOff, 9, 36, 0}));
}

TEST_F(AdjustmentsTest, TheKeyIsClampedToAnOctaveEachWay) {
  Open(Song());
  const std::pair<int, int> cases[] = {{-12, -12}, {12, 12}, {-13, -12},
                                       {40, 12},   {0, 0},   {-5, -5}};
  for (const auto &[asked, key] : cases) {
    device.SetKey(asked);
    EXPECT_EQ(device.Key(), key) << asked;
  }
}

TEST_F(AdjustmentsTest, AKeyChangeWhilePlayingRestartsTheSoundingNotes) {
  Open(Song());
  device.PressPlay();
  clock.Advance(600);
  if (Sounds()) {
    EXPECT_THAT(device.HeldNotes(), ElementsAre(Held{0, 60}, Held{1, 48}));
  }
  clock.ClearSentEvents();
  device.SetKey(-2);
  EXPECT_THAT(clock.SentEvents(),
              ElementsAre(Sent{kOff, 0, 60, 0}, Sent{kOn, 0, 58, 100},
                          Sent{kOff, 1, 48, 0}, Sent{kOn, 1, 46, 80}));
  if (Sounds()) {
    // The drum's note ended by itself at 500 ms.
    EXPECT_THAT(device.HeldNotes(), ElementsAre(Held{0, 58}, Held{1, 46}));
  }
  // The song's own ends reach the moved notes: nothing is left on.
  clock.Advance(3500);
  EXPECT_THAT(clock.SentEvents(), Contains(Sent{kOff, 0, 58, 0}));
  EXPECT_THAT(clock.SentEvents(), Contains(Sent{kOff, 1, 46, 0}));
  EXPECT_THAT(clock.SentEvents(), Contains(Sent{kOn, 0, 62, 90}));
  if (Sounds()) {
    EXPECT_THAT(device.HeldNotes(), IsEmpty());
  }
}

TEST_F(AdjustmentsTest, NoNoteIsLeftOnAfterAStopASeekOrAKeyChangeWhileStopped) {
  Open(Song());
  device.PressPlay();
  clock.Advance(600);
  static_cast<void>(device.Command(SequencerCommand::Stop));
  if (Sounds()) {
    EXPECT_THAT(device.HeldNotes(), IsEmpty());
  }
  clock.ClearSentEvents();
  // Stopped: nothing sounds, so a key change starts nothing.
  device.SetKey(5);
  EXPECT_THAT(NotesStarted(), IsEmpty());
  // A seek into the held notes: the chase starts no note.
  device.SetFrom(4);
  device.PressPlay();
  clock.Advance(100);
  EXPECT_THAT(NotesStarted(), IsEmpty());
  if (Sounds()) {
    EXPECT_THAT(device.HeldNotes(), IsEmpty());
  }
  // From 2375 ms: the note at 2.5 s starts in the new key.
  static_cast<void>(device.Command(SequencerCommand::Stop));
  device.SetFrom(19);
  device.PressPlay();
  clock.Advance(300);
  EXPECT_THAT(NotesStarted(), ElementsAre(Held{0, 69}));
  device.PressPause();
  if (Sounds()) {
    EXPECT_THAT(device.HeldNotes(), IsEmpty());
  }
}

TEST_F(AdjustmentsTest, TheTempoStepsByFivePercentBetweenHalfAndDouble) {
  Open(Song());
  const std::pair<int, int> cases[] = {{100, 100}, {50, 50},   {200, 200},
                                       {47, 50},   {203, 200}, {72, 70},
                                       {73, 75},   {0, 50},    {-40, 50}};
  for (const auto &[asked, percent] : cases) {
    device.SetTempoPercent(asked);
    EXPECT_EQ(device.TempoPercent(), percent) << asked;
  }
  device.SetTempoPercent(150);
  EXPECT_DOUBLE_EQ(device.TempoFactor(), 1.5);
}

TEST_F(AdjustmentsTest, TheTempoFactorScalesHowFastPositionsAdvance) {
  struct Case {
    int percent;
    int ms;
    std::int32_t position;
  };
  // 1060 ms at 100 % is 203.5 ticks, position 8.
  const Case cases[] = {{100, 1060, 8},
                        {200, 1060, 16},
                        {50, 1060, 4},
                        {150, 1060, 12},
                        {200, 2030, 32}};
  for (const Case &c : cases) {
    Open(Song());
    device.SetTempoPercent(c.percent);
    device.PressPlay();
    clock.Advance(c.ms);
    EXPECT_EQ(device.Position(), c.position) << c.percent << " %";
  }
}

TEST_F(AdjustmentsTest, ATempoChangeWhilePlayingActsAtOnce) {
  Open(Song());
  device.PressPlay();
  clock.Advance(1060);
  EXPECT_EQ(device.Position(), 8);
  // Half speed: 1000 ms more are 96 ticks rather than 192, 299.5 in all.
  device.SetTempoPercent(50);
  clock.Advance(1000);
  EXPECT_EQ(device.Position(), 12);
  // Double speed: 500 ms more are 192 ticks, 491.5 in all.
  device.SetTempoPercent(200);
  clock.Advance(500);
  EXPECT_EQ(device.Position(), 20);
  // It holds through a pause and a play.
  device.PressPause();
  device.PressPlay();
  // 250 ms more are 96 ticks, 587.5 in all.
  clock.Advance(250);
  EXPECT_EQ(device.Position(), 24);
}

TEST_F(AdjustmentsTest, AMutedChannelPlaysNoNoteAndEndsTheSoundingOnes) {
  Open(Song());
  device.PressPlay();
  clock.Advance(100);
  clock.ClearSentEvents();
  device.SetChannelMuted(0, true);
  EXPECT_TRUE(device.ChannelMuted(0));
  EXPECT_THAT(clock.SentEvents(), ElementsAre(Sent{kOff, 0, 60, 0}));
  clock.Advance(3000);
  // Its note's own end sends nothing more, and its next note is not played.
  std::vector<Sent> channel0;
  for (const Sent &event : clock.SentEvents()) {
    if (event.channel == 0) {
      channel0.push_back(event);
    }
  }
  EXPECT_THAT(channel0, ElementsAre(Sent{kOff, 0, 60, 0}));
  if (Sounds()) {
    EXPECT_THAT(device.HeldNotes(), ElementsAre(Held{1, 48}));
  }
  device.SetChannelMuted(0, false);
  EXPECT_FALSE(device.ChannelMuted(0));
}

TEST_F(AdjustmentsTest, MutesAndVolumesHoldThroughSeeksAndStops) {
  Open(Song());
  device.SetChannelMuted(0, true);
  device.SetChannelVolume(1, 50);
  EXPECT_EQ(device.ChannelVolume(1), 50);
  clock.ClearSentEvents();
  device.PressPlay();
  clock.Advance(100);
  // The volume on the reset synthesizer, then the song's 100 scaled.
  EXPECT_THAT(clock.SentEvents(), Contains(Sent{kControl, 1, 7, 50}));
  EXPECT_THAT(NotesStarted(), ElementsAre(Held{9, 36}, Held{1, 48}));
  if (Sounds()) {
    EXPECT_EQ(device.Channel(1).volume, 50);
  }
  static_cast<void>(device.Command(SequencerCommand::Stop));
  clock.ClearSentEvents();
  // A seek to 2.5 s: the chase sends the song's volume again, scaled.
  device.SetFrom(20);
  device.PressPlay();
  clock.Advance(600);
  EXPECT_THAT(clock.SentEvents(), Contains(Sent{kControl, 1, 7, 50}));
  EXPECT_THAT(clock.SentEvents(), Not(Contains(Sent{kControl, 1, 7, 100})));
  EXPECT_THAT(NotesStarted(), IsEmpty());
  if (Sounds()) {
    EXPECT_EQ(device.Channel(1).volume, 50);
  }
  EXPECT_TRUE(device.ChannelMuted(0));
  // A volume change acts at once.
  clock.ClearSentEvents();
  device.SetChannelVolume(1, 25);
  EXPECT_THAT(clock.SentEvents(), ElementsAre(Sent{kControl, 1, 7, 25}));
  device.SetChannelVolume(1, 140);
  EXPECT_EQ(device.ChannelVolume(1), 100);
}

TEST_F(AdjustmentsTest, OpeningASongResetsEveryAdjustment) {
  Open(Song());
  device.SetKey(4);
  device.SetTempoPercent(80);
  device.SetChannelMuted(3, true);
  device.SetChannelVolume(2, 10);
  Open(Song());
  EXPECT_EQ(device.Key(), 0);
  EXPECT_EQ(device.TempoPercent(), 100);
  EXPECT_FALSE(device.ChannelMuted(3));
  EXPECT_EQ(device.ChannelVolume(2), 100);
  device.PressPlay();
  clock.Advance(1060);
  EXPECT_EQ(device.Position(), 8);
  EXPECT_THAT(NotesStarted(),
              ElementsAre(Held{0, 60}, Held{9, 36}, Held{1, 48}));
}

TEST_F(AdjustmentsTest, TheManualClockHasNoLatency) {
  EXPECT_EQ(device.OutputLatencyMs(), 0);
  EXPECT_EQ(device.LyricOffset(), 0);
}

TEST_F(AdjustmentsTest, TheLyricOffsetMovesThePositionWhilePlaying) {
  struct Case {
    int offset;
    int percent;
    std::int32_t from;
    int ms;
    std::int32_t position;
  };
  const Case cases[] = {
      // 1060 ms is position 8; 250 ms are 48 ticks, two positions.
      {0, 100, 0, 1060, 8},
      {250, 100, 0, 1060, 10},
      {-250, 100, 0, 1060, 6},
      // At double speed 250 ms are 96 ticks.
      {250, 200, 0, 1060, 20},
      // Never before where the play started.
      {-500, 100, 0, 60, 0},
      {-500, 100, 8, 60, 8},
      {-500, 100, 8, 1060, 12},
      // Clamped to 500 ms.
      {900, 100, 0, 60, 4},
      {-900, 100, 0, 1060, 4},
  };
  for (const Case &c : cases) {
    Open(Song());
    device.SetLyricOffset(c.offset);
    device.SetTempoPercent(c.percent);
    device.SetFrom(c.from);
    device.PressPlay();
    clock.Advance(c.ms);
    EXPECT_EQ(device.Position(), c.position)
        << c.offset << " ms at " << c.percent << " % from " << c.from;
    static_cast<void>(device.Command(SequencerCommand::Stop));
  }
}

TEST_F(AdjustmentsTest, StoppedThePositionIsWhereThePlayGoesOn) {
  Open(Song());
  device.SetLyricOffset(-250);
  device.PressPlay();
  clock.Advance(1060);
  EXPECT_EQ(device.Position(), 6);
  device.PressPause();
  EXPECT_EQ(device.Position(), 8);
}

class OffsetOptionTest : public AdjustmentsTest {
protected:
  static FluidSynthOptions WithOffset() {
    FluidSynthOptions options = Manual();
    options.lyricOffsetMs = -700;
    options.gain = 0;
    return options;
  }
  OffsetOptionTest() : AdjustmentsTest(WithOffset()) {}
};

TEST_F(OffsetOptionTest, TheOptionsGiveTheOffsetAndTheGain) {
  EXPECT_EQ(device.LyricOffset(), -500);
  Open(Song());
  device.PressPlay();
  clock.Advance(1060);
  EXPECT_EQ(device.Position(), 4);
  // A gain of 0 is silence.
  EXPECT_LT(Loudest(), 1e-6f);
  // Voices below the noise floor were ended: new notes sound again.
  device.SetGain(0.2);
  static_cast<void>(device.Command(SequencerCommand::Stop));
  device.SetFrom(0);
  device.PressPlay();
  clock.ClearRenderedSamples();
  clock.Advance(200);
  if (Sounds()) {
    EXPECT_GT(Loudest(), 0.01f);
  }
}

TEST_F(AdjustmentsTest,
       ASoundFontThatCannotBeLoadedIsRefusedAndTheOneInUseKept) {
  const std::string before = device.SoundFont();
  const std::string junk = dir.filePath("junk.sf2").toStdString();
  testing::WriteFile(junk, "RIFF, but not a SoundFont");
  const std::string missing = dir.filePath("missing.sf2").toStdString();
  for (const std::string &path : {junk, missing}) {
    messages.messages.clear();
    EXPECT_FALSE(device.UseSoundFont(path));
    EXPECT_EQ(device.SoundFont(), before);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, SoundFontRefusedText(path));
  }
  if (!before.empty()) {
    messages.messages.clear();
    EXPECT_TRUE(device.UseSoundFont(before));
    EXPECT_EQ(device.SoundFont(), before);
    EXPECT_THAT(messages.messages, IsEmpty());
    // Still plays with it.
    Open(Song());
    device.PressPlay();
    clock.Advance(100);
    EXPECT_THAT(device.HeldNotes(), Contains(Held{0, 60}));
  }
}

} // namespace
} // namespace cantalo

namespace cantalo {
namespace {

TEST(SetOutput, MovesTheSoundBetweenTheSystemAndTheSilentSink) {
  testing::RecordingMessageBox messages;
  SoundFontNotice notice;
  FluidSynthOptions options;
  options.output = AudioOutput::Silent;
  FluidSynthSequencer device(messages, notice, options);
  EXPECT_EQ(device.OutputName(), "silent");
  EXPECT_EQ(device.OutputLatencyMs(), 0);
  EXPECT_TRUE(device.SetOutput(AudioOutput::System));
  const std::string system = device.OutputName();
  EXPECT_TRUE(system == "pulseaudio" || system == "alsa" || system == "silent")
      << system;
  if (system == "alsa") {
    // FluidSynth's 16 periods of 64 frames at 44.1 kHz.
    EXPECT_NEAR(device.OutputLatencyMs(), 1000.0 * 64 * 16 / 44100, 1e-9);
  }
  EXPECT_TRUE(device.SetOutput(AudioOutput::Silent));
  EXPECT_EQ(device.OutputName(), "silent");
  EXPECT_EQ(device.OutputLatencyMs(), 0);
  EXPECT_TRUE(messages.messages.empty() || device.SoundFont().empty());
}

TEST(SetOutput, TheManualClockKeepsItsOutput) {
  testing::RecordingMessageBox messages;
  SoundFontNotice notice;
  ManualClockOutput clock;
  FluidSynthSequencer device(messages, notice, Manual(), clock);
  EXPECT_FALSE(device.SetOutput(AudioOutput::Silent));
  EXPECT_EQ(device.OutputName(), "manual");
}

} // namespace
} // namespace cantalo
