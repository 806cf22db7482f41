#include "platform/fluidsynth/fluidsynthsequencer.h"

#include "files/songfile.h"
#include "platform/fluidsynth/tailwatch.h"
#include "platform/qt/mmcontrol.h"
#include "support/tempdir.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"
#include "testkit/requestrecorder.h"

#include <QTemporaryDir>
#include <QTest>
#include <fluidsynth.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::AsString;
using testing::Bytes;
using testing::MidiFile;
using testing::Track;

constexpr const char *kSmallSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Division 96; 120 beats a minute for 4 quarters (2 s), then 240 (a quarter
// is 250 ms) to the end at 16 quarters (5 s). Length 64.
std::string TwoTempos() {
  // Times are deltas from the event before in the same track: 384 + 1152 = 1536 ticks, which is
  // where the second track's note ends too. At 96 ticks a quarter that makes 16 quarters, or 64
  // sixteenths.
  return AsString(
      MidiFile(96, {Track().Tempo(0, 500000).Tempo(384, 250000).End(1152),
                    Track()
                        .Program(0, 0, 19)
                        .NoteOn(0, 0, 60, 127)
                        .NoteOff(1536, 0, 60)
                        .End(0)}));
}

// The options of a device that plays into a manual clock: the defaults.
FluidSynthOptions Manual() { return {}; }

class DeviceTest : public ::testing::Test {
protected:
  explicit DeviceTest(FluidSynthOptions options = Manual())
      : device(messages, notice, std::move(options), clock),
        recorder(device) {
    device.SetListener(&recorder);
  }

  // Opens the bytes as the player does at its Load.
  void Open(const std::string &bytes, const std::string &name = "song.mid") {
    const std::string path =
        dir.filePath(QString::fromStdString(name)).toStdString();
    testing::WriteFile(path, bytes);
    OpenPath(path);
  }
  void Open(const Bytes &bytes, const std::string &name = "song.mid") {
    Open(AsString(bytes), name);
  }
  void OpenPath(const std::string &path) {
    device.SetDeviceType(SequencerDeviceType::Sequencer);
    device.SetTimeFormat(SequencerTimeFormat::SongPointer);
    device.SetFileName(path);
    device.SetUpdateInterval(0);
    opened = device.Command(SequencerCommand::Open);
  }

  float Loudest(std::size_t fromFrame) const {
    const auto &samples = clock.RenderedSamples();
    float loudest = 0;
    for (std::size_t i = fromFrame * 2; i < samples.size(); ++i) {
      loudest = std::max(loudest, std::abs(samples[i]));
    }
    return loudest;
  }

  QTemporaryDir dir;
  testing::RecordingMessageBox messages;
  // The run's notice about a missing SoundFont: each test is a run of its own.
  SoundFontNotice notice;
  ManualClockOutput clock;
  FluidSynthSequencer device;
  testing::RequestRecorder recorder;
  // What the last Open gave.
  Outcome opened;
};

TEST_F(DeviceTest, LengthIsTheEndOfTheSongInSongPointerUnits) {
  EXPECT_EQ(device.Mode(), SequencerMode::NotReady);
  Open(TwoTempos());
  EXPECT_TRUE(messages.messages.empty() || device.SoundFont().empty());
  EXPECT_EQ(device.Division(), 96);
  EXPECT_EQ(device.Length(), 64);
  EXPECT_EQ(device.Position(), 0);
  EXPECT_EQ(device.DeviceType(), SequencerDeviceType::Sequencer);
  EXPECT_EQ(device.TimeFormat(), SequencerTimeFormat::SongPointer);
}

TEST_F(DeviceTest, PositionFollowsBothTempos) {
  Open(TwoTempos());
  device.PressPlay();
  struct Case {
    int ms;
    std::int32_t position;
  };
  // Times in the middle of a sixteenth, so a block of lag does not matter.
  const Case cases[] = {{60, 0},    {1060, 8},  {1990, 15}, {2030, 16},
                        {2530, 24}, {3030, 32}, {4970, 63}};
  int now = 0;
  for (const auto &c : cases) {
    clock.Advance(c.ms - now);
    now = c.ms;
    EXPECT_EQ(device.Position(), c.position) << c.ms << " ms";
    EXPECT_EQ(device.Mode(), SequencerMode::Playing) << c.ms << " ms";
  }
}

TEST_F(DeviceTest, ModeIs526OnlyWhilePlaying) {
  Open(TwoTempos());
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  device.PressPlay();
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  clock.Advance(100);
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  static_cast<void>(device.Command(SequencerCommand::Stop));
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  clock.Advance(100);
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  device.PressPlay();
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  device.PressPause();
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  device.PressPlay();
  // Past the end of the song the device stops by itself, at its end.
  clock.Advance(5200);
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  EXPECT_EQ(device.Position(), device.Length());
  // A play at the end starts nothing.
  device.PressPlay();
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
}

// The lyric offset is heard time: where it spans the tempo change, the
// position heard is found through the song's tempos, at the tempo factor in
// force. Song time is (played + offset) * factor; to 2 s a tick is 500/96
// ms, after it 250/96.
TEST_F(DeviceTest, TheLyricOffsetIsTurnedIntoTicksThroughTheTempoChange) {
  struct Case {
    int offsetMs;
    int tempoPercent;
    int playedMs;
    std::int32_t position;
  };
  const Case cases[] = {
      // 2,100 ms of song: tick 384 + 100 * 96 / 250 = 422.4.
      {200, 100, 1900, 17},
      // 1,900 ms: tick 364.8.
      {-200, 100, 2100, 15},
      // (910 + 200) * 2 = 2,220 ms: tick 468.5.
      {200, 200, 910, 19},
      // (1,400 - 100) * 1.5 = 1,950 ms: tick 374.4.
      {-100, 150, 1400, 15},
      // Within one tempo: 600 ms, tick 115.2.
      {100, 100, 500, 4},
  };
  Open(TwoTempos());
  for (const Case &c : cases) {
    device.PressRewind();
    device.SetTempoPercent(c.tempoPercent);
    device.SetLyricOffset(c.offsetMs);
    device.PressPlay();
    clock.Advance(c.playedMs);
    EXPECT_EQ(device.Position(), c.position)
        << c.offsetMs << " ms offset, " << c.tempoPercent << " %, "
        << c.playedMs << " ms played";
  }
}

TEST_F(DeviceTest, ThePositionNeverStepsBackWhileTheOffsetSpansATempoChange) {
  // Rendered, the faster tempo starts 200 ms before it is heard.
  Open(TwoTempos());
  device.SetLyricOffset(-200);
  device.PressPlay();
  clock.Advance(1500);
  std::int32_t last = device.Position();
  for (int ms = 1500; ms < 2500; ++ms) {
    clock.Advance(1);
    ASSERT_GE(device.Position(), last) << ms << " ms";
    last = device.Position();
  }
  // 2,300 ms of song at the end: tick 384 + 300 * 96 / 250 = 499.2.
  EXPECT_EQ(last, 20);
}

TEST_F(DeviceTest, FromIsUsedByTheNextPlayOnly) {
  Open(TwoTempos());
  device.SetFrom(8);
  device.PressPlay();
  clock.Advance(10);
  EXPECT_EQ(device.Position(), 8);
  clock.Advance(500);
  EXPECT_EQ(device.Position(), 12);
  device.PressPause();
  EXPECT_EQ(device.Position(), 12);
  // The next play goes on where the device stopped, not at From again.
  device.PressPlay();
  clock.Advance(10);
  EXPECT_EQ(device.Position(), 12);
  static_cast<void>(device.Command(SequencerCommand::Stop));
  device.SetFrom(40);
  device.PressPlay();
  clock.Advance(10);
  EXPECT_EQ(device.Position(), 40);
}

TEST_F(DeviceTest, APlayFromStartsAtTheFirstTickOfThatSixteenth) {
  // Division 30: a sixteenth is 7.5 ticks, so most sixteenths begin between
  // two ticks. 120 beats a minute, 32 sixteenths.
  Open(MidiFile(30, {Track().Tempo(0, 500000).End(240)}));
  for (const std::int32_t from : {1, 2, 3, 5, 30, 31}) {
    device.SetFrom(from);
    device.PressPlay();
    EXPECT_EQ(device.Position(), from) << "From " << from;
    clock.Advance(5);
    EXPECT_EQ(device.Position(), from) << "From " << from;
    static_cast<void>(device.Command(SequencerCommand::Stop));
  }
}

TEST_F(DeviceTest, APlayFromPastATempoChangeGoesOnInTheNewTempo) {
  Open(TwoTempos());
  // Sixteenth 40 lies in the second tempo, a quarter every 250 ms.
  device.SetFrom(40);
  device.PressPlay();
  clock.Advance(510);
  EXPECT_EQ(device.Position(), 48);
}

TEST_F(DeviceTest, RewindGoesBackToTheStart) {
  Open(TwoTempos());
  device.PressPlay();
  clock.Advance(700);
  EXPECT_EQ(device.Position(), 5);
  device.PressRewind();
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  EXPECT_EQ(device.Position(), 0);
  device.PressPlay();
  clock.Advance(130);
  EXPECT_EQ(device.Position(), 1);
}

TEST_F(DeviceTest, RequestsComeBeforeTheDeviceActs) {
  Open(TwoTempos());
  device.PressPlay();
  clock.Advance(50);
  device.PressPause();
  device.PressRewind();
  EXPECT_EQ(recorder.requests,
            (std::vector<std::string>{"play 525", "pause 526", "rewind 525"}));
}

TEST_F(DeviceTest, TheTransportControlDrivesTheDevice) {
  Open(TwoTempos());
  MMControl control(device);
  EXPECT_TRUE(control.PlayButton()->isEnabled());
  EXPECT_FALSE(control.PauseButton()->isEnabled());
  QTest::mouseClick(control.PlayButton(), Qt::LeftButton);
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  EXPECT_TRUE(control.PauseButton()->isEnabled());
  clock.Advance(300);
  QTest::mouseClick(control.PauseButton(), Qt::LeftButton);
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped);
  EXPECT_EQ(device.Position(), 2);
  QTest::mouseClick(control.PrevButton(), Qt::LeftButton);
  EXPECT_EQ(device.Position(), 0);
  EXPECT_EQ(recorder.requests,
            (std::vector<std::string>{"play 525", "pause 526", "rewind 525"}));
}

TEST_F(DeviceTest, TheTransportControlFollowsEachModeChangeWithoutATimer) {
  MMControl control(device);
  EXPECT_TRUE(control.FollowsModeChanges());
  EXPECT_FALSE(control.PlayButton()->isEnabled());
  // Each change shows at once, with no refresh asked for and no event
  // handled: the open, a play and a stop by the player, the song's end.
  Open(TwoTempos());
  EXPECT_TRUE(control.PlayButton()->isEnabled());
  EXPECT_TRUE(control.PrevButton()->isEnabled());
  device.PressPlay();
  EXPECT_FALSE(control.PlayButton()->isEnabled());
  EXPECT_TRUE(control.PauseButton()->isEnabled());
  static_cast<void>(device.Command(SequencerCommand::Stop));
  EXPECT_TRUE(control.PlayButton()->isEnabled());
  EXPECT_FALSE(control.PauseButton()->isEnabled());
  device.PressPlay();
  clock.Advance(5100);
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped);
  EXPECT_TRUE(control.PlayButton()->isEnabled());
  EXPECT_FALSE(control.PauseButton()->isEnabled());
}

TEST_F(DeviceTest, AModeChangeAfterTheTransportControlIsGoneReachesNothing) {
  { MMControl control(device); }
  Open(TwoTempos());
  device.PressPlay();
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  // A control made after it is followed as before.
  MMControl control(device);
  device.PressPause();
  EXPECT_TRUE(control.PlayButton()->isEnabled());
}

TEST_F(DeviceTest, NoStatusTicksWhileTheIntervalIsZero) {
  Open(TwoTempos());
  device.PressPlay();
  clock.Advance(50);
  EXPECT_EQ(recorder.ticks, 0);
  device.SetUpdateInterval(1);
  EXPECT_EQ(device.UpdateInterval(), 1);
  clock.Advance(10);
  EXPECT_EQ(recorder.ticks, 10);
  device.SetUpdateInterval(0);
  clock.Advance(50);
  EXPECT_EQ(recorder.ticks, 10);
}

TEST_F(DeviceTest, StopSilencesTheOutputAtOnce) {
  if (device.SoundFont().empty()) {
    GTEST_SKIP() << "no SoundFont installed: nothing sounds to be silenced";
  }
  Open(TwoTempos());
  device.PressPlay();
  clock.Advance(300);
  EXPECT_GT(Loudest(200 * 48), 0.01f) << "the organ note should sound";
  clock.ClearRenderedSamples();
  static_cast<void>(device.Command(SequencerCommand::Stop));
  // Long enough for the reverb's delay lines to come round (about 50 ms).
  clock.Advance(300);
  // Silence from the third millisecond on: no hanging note, no tail.
  EXPECT_LT(Loudest(3 * 48), 1e-6f);
}

// Nothing is rendered while the song does not play: opened and not played,
// paused, stopped, rewound, and once it has ended by itself and its last
// sound has faded.
TEST_F(DeviceTest, RendersNothingWhileNotPlaying) {
  Open(TwoTempos());
  clock.Advance(500);
  EXPECT_EQ(clock.BlocksRendered(), 0) << "opened, not played";
  EXPECT_TRUE(clock.RenderedSamples().empty());
  struct Case {
    const char *what;
    void (*halt)(FluidSynthSequencer &);
  };
  const Case cases[] = {
      {"paused", [](FluidSynthSequencer &d) { d.PressPause(); }},
      {"stopped",
       [](FluidSynthSequencer &d) {
         static_cast<void>(d.Command(SequencerCommand::Stop));
       }},
      {"rewound", [](FluidSynthSequencer &d) { d.PressRewind(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const long before = clock.BlocksRendered();
    device.PressPlay();
    clock.Advance(100);
    EXPECT_EQ(clock.BlocksRendered(), before + 100) << "while playing";
    c.halt(device);
    const long halted = clock.BlocksRendered();
    clock.Advance(500);
    EXPECT_EQ(clock.BlocksRendered(), halted);
  }

  // A quarter of a second before the end.
  device.SetFrom(60);
  device.PressPlay();
  clock.Advance(300);
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped) << "the song has ended";
  clock.Advance(TailWatch::kLongestTailMs);
  const long ended = clock.BlocksRendered();
  const std::size_t samples = clock.RenderedSamples().size();
  clock.Advance(1000);
  EXPECT_EQ(clock.BlocksRendered(), ended) << "after the end";
  // It rested on silence: nothing of the song was cut off.
  const std::size_t quiet = TailWatch::kQuietMs * 48 * 2;
  ASSERT_GE(samples, quiet);
  EXPECT_LT(Loudest(samples / 2 - quiet / 2), 1.0f / 32768);
  // The next play renders again.
  device.SetFrom(0);
  device.PressPlay();
  clock.Advance(10);
  EXPECT_EQ(clock.BlocksRendered(), ended + 10);
}

TEST_F(DeviceTest, APlayFromAnyPositionStartsWithTheSongsSettingsByThen) {
  // Channel 0: program 10 and volume 100 at 0, a pitch bend at 1 quarter,
  // program 40 and volume 50 at 2 quarters.
  Open(MidiFile(96, {Track()
                         .Program(0, 0, 10)
                         .Controller(0, 0, 7, 100)
                         .NoteOn(0, 0, 60, 100)
                         .PitchBend(96, 0, 12288)
                         .Program(96, 0, 40)
                         .Controller(0, 0, 7, 50)
                         .NoteOff(192, 0, 60)
                         .End(384)}));
  struct Case {
    std::int32_t from;
    int program, pitchBend, volume;
  };
  // Forward past the changes, back before the bend the file never undoes,
  // and the start.
  const Case cases[] = {{12, 40, 12288, 50},
                        {2, 10, 8192, 100},
                        {6, 10, 12288, 100},
                        {0, 10, 8192, 100},
                        {9, 40, 12288, 50}};
  for (const auto &c : cases) {
    device.SetFrom(c.from);
    device.PressPlay();
    clock.Advance(5);
    EXPECT_EQ(device.Position(), c.from);
    const auto state = device.Channel(0);
    EXPECT_EQ(state.program, c.program) << "From " << c.from;
    EXPECT_EQ(state.pitchBend, c.pitchBend) << "From " << c.from;
    EXPECT_EQ(state.volume, c.volume) << "From " << c.from;
    static_cast<void>(device.Command(SequencerCommand::Stop));
  }
}

TEST_F(DeviceTest, AFileThatCannotBePlayedIsReported) {
  struct Case {
    const char *name;
    std::string bytes;
  };
  const Case cases[] = {
      {"text.mid", "just some text, not a song"},
      {"header.mid", "MThd\x00\x00\x00\x06"},
      {"empty.mid", ""},
  };
  for (const auto &c : cases) {
    messages.messages.clear();
    Open(c.bytes, c.name);
    EXPECT_EQ(device.Mode(), SequencerMode::NotReady) << c.name;
    ASSERT_EQ(messages.messages.size(), 1u) << c.name;
    EXPECT_NE(messages.messages[0].text.find(c.name), std::string::npos);
    // Refused, with the text the user was shown.
    EXPECT_EQ(opened.Code(), Outcome::kRefused) << c.name;
    EXPECT_EQ(opened.Message(), messages.messages[0].text) << c.name;
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Exclamation);
    device.PressPlay();
    EXPECT_EQ(device.Mode(), SequencerMode::NotReady) << c.name;
  }
  messages.messages.clear();
  OpenPath(dir.filePath("missing.mid").toStdString());
  EXPECT_EQ(device.Mode(), SequencerMode::NotReady);
  EXPECT_EQ(messages.messages.size(), 1u);
  // A song followed by more bytes than any song file has.
  messages.messages.clear();
  const std::string huge = dir.filePath("huge.mid").toStdString();
  testing::WriteFile(huge, TwoTempos());
  std::filesystem::resize_file(huge, kMaxSongFileBytes + 1);
  OpenPath(huge);
  EXPECT_EQ(device.Mode(), SequencerMode::NotReady);
  EXPECT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(opened.Is(Outcome::kRefused));
  EXPECT_TRUE(recorder.requests.empty());
  // A song after them opens.
  Open(TwoTempos());
  EXPECT_TRUE(opened.Ok()) << opened.Message();
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped);
}

// Whether FluidSynth's own loader takes the bytes as they are: its player
// reaches a tick after one rendered block.
bool FluidSynthLoads(const std::string &bytes) {
  fluid_settings_t *settings = new_fluid_settings();
  fluid_synth_t *synth = new_fluid_synth(settings);
  fluid_player_t *player = new_fluid_player(synth);
  bool loaded = false;
  // The callback runs when the player reaches a tick, which it does only with a file it could
  // load. It receives the address of the flag as its data.
  fluid_player_set_tick_callback(
      player,
      [](void *data, int) {
        *static_cast<bool *>(data) = true;
        return FLUID_OK;
      },
      &loaded);
  fluid_player_add_mem(player, bytes.data(), bytes.size());
  fluid_player_play(player);
  // One block of 64 frames with two channels needs 128 floats.
  std::vector<float> buffer(128);
  // Rendering is what drives the player, so without this call nothing would be loaded and no tick
  // would come. The offsets 0 and 1 with a step of 2 interleave both channels in one buffer.
  fluid_synth_write_float(synth, 64, buffer.data(), 0, 2, buffer.data(), 1, 2);
  // Taken down in reverse order of creation, since the player uses the synthesizer and the
  // synthesizer uses the settings.
  fluid_player_stop(player);
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return loaded;
}

// A song whose last track has no End of Track, ends inside a delta time and
// claims a byte more than the file holds, as files in the wild do:
// FluidSynth's loader refuses it, the device plays it all the same, for the
// length the walk measured.
TEST_F(DeviceTest, ASongWithAMisalignedLastChunkOpensAndSounds) {
  std::string bytes = AsString(
      MidiFile(96, {Track().Tempo(0, 500000).Tempo(384, 250000).End(1152)}));
  bytes[11] = 2; // two tracks
  const std::string notes = AsString(Track()
                                         .Program(0, 0, 19)
                                         .NoteOn(0, 0, 60, 127)
                                         .NoteOff(1536, 0, 60)
                                         .Data()) +
                            "\x81"; // a delta time cut short
  bytes += "MTrk";
  bytes += AsString(
      testing::BigEndian32(static_cast<std::uint32_t>(notes.size() + 1)));
  bytes += notes;
  ASSERT_FALSE(FluidSynthLoads(bytes)) << "FluidSynth takes the file as it is";
  Open(bytes);
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped);
  EXPECT_EQ(device.Length(), 64);
  for (const auto &message : messages.messages) {
    EXPECT_EQ(message.text.find("song.mid"), std::string::npos) << message.text;
  }
  device.PressPlay();
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  clock.Advance(1000);
  EXPECT_EQ(device.Position(), 8); // 2 quarters a second at first
  if (!device.SoundFont().empty()) {
    EXPECT_GT(Loudest(500 * 48), 0.01f) << "the organ note should sound";
  }
}

TEST_F(DeviceTest, OpeningAnotherFileStopsTheFirst) {
  Open(TwoTempos());
  device.PressPlay();
  clock.Advance(600);
  Open(MidiFile(48, {Track().End(48 * 8)}), "other.mid");
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped);
  EXPECT_EQ(device.Position(), 0);
  EXPECT_EQ(device.Length(), 32);
}

// The same fixture with nothing to search, so no SoundFont is loaded on any machine. Options is
// static because it runs before the base class is constructed.
class NoSoundFontTest : public DeviceTest {
protected:
  static FluidSynthOptions Options() {
    FluidSynthOptions options = Manual();
    options.soundFontSearch.clear();
    return options;
  }
  NoSoundFontTest() : DeviceTest(Options()) {}
};

TEST_F(NoSoundFontTest, RunsSilentlyAndTellsTheUserOnce) {
  EXPECT_TRUE(device.SoundFont().empty());
  Open(TwoTempos());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_NE(messages.messages[0].text.find("timgm6mb-soundfont"),
            std::string::npos);
  device.PressPlay();
  clock.Advance(600);
  EXPECT_EQ(device.Position(), 4);
  EXPECT_LT(Loudest(0), 1e-6f);
  // Neither a second song nor a second device in the same run tells it
  // again.
  Open(TwoTempos(), "again.mid");
  EXPECT_EQ(messages.messages.size(), 1u);
  testing::RecordingMessageBox otherMessages;
  ManualClockOutput otherClock;
  FluidSynthSequencer other(otherMessages, notice, Options(), otherClock);
  other.SetFileName(dir.filePath("again.mid").toStdString());
  static_cast<void>(other.Command(SequencerCommand::Open));
  EXPECT_EQ(other.Mode(), SequencerMode::Stopped);
  EXPECT_TRUE(otherMessages.messages.empty());
}

TEST(SoundFontLookup, TriesTheConfiguredPathFirstThenTheUsualPlaces) {
  if (!std::filesystem::exists(kSmallSoundFont)) {
    GTEST_SKIP() << kSmallSoundFont << " is not installed";
  }
  testing::RecordingMessageBox messages;
  struct Case {
    std::string configured;
    std::vector<std::string> search;
    std::string used;
  };
  const Case cases[] = {
      {kSmallSoundFont, {}, kSmallSoundFont},
      {"/nowhere/missing.sf2",
       {"/nowhere/else.sf2", kSmallSoundFont},
       kSmallSoundFont},
      {"", {kSmallSoundFont}, kSmallSoundFont},
      {"/nowhere/missing.sf2", {}, ""},
  };
  for (const auto &c : cases) {
    FluidSynthOptions options = Manual();
    options.soundFontPath = c.configured;
    options.soundFontSearch = c.search;
    SoundFontNotice notice;
    ManualClockOutput clock;
    FluidSynthSequencer device(messages, notice, options, clock);
    EXPECT_EQ(device.SoundFont(), c.used) << c.configured;
  }
  const auto usual = FluidSynthOptions::DefaultSoundFontSearch();
  ASSERT_FALSE(usual.empty());
  EXPECT_EQ(usual.front(), "/usr/share/sounds/sf2/default-GM.sf2");
}

TEST_F(DeviceTest, AConfiguredSoundFontThatCannotBeLoadedIsNamed) {
  const bool small = std::filesystem::exists(kSmallSoundFont);
  struct Case {
    std::vector<std::string> search;
    std::string said;
  };
  const Case cases[] = {
      {{kSmallSoundFont}, std::string(kSmallSoundFont) + " is used instead."},
      {{},
       "songs play without sound: no other General MIDI SoundFont was "
       "found."},
  };
  for (const auto &c : cases) {
    if (!small && !c.search.empty()) {
      continue; // the other SoundFont is not installed
    }
    SoundFontNotice fresh;
    const std::string broken = dir.filePath("broken.sf2").toStdString();
    testing::WriteFile(broken, "not a SoundFont");
    FluidSynthOptions options = Manual();
    options.soundFontPath = broken;
    options.soundFontSearch = c.search;
    testing::RecordingMessageBox told;
    ManualClockOutput otherClock;
    FluidSynthSequencer other(told, fresh, options, otherClock);
    const std::string song = dir.filePath("song.mid").toStdString();
    testing::WriteFile(song, TwoTempos());
    other.SetFileName(song);
    static_cast<void>(other.Command(SequencerCommand::Open));
    // One notice, naming the file, saying what plays instead; once a run.
    ASSERT_EQ(told.messages.size(), 1u) << c.said;
    EXPECT_EQ(told.messages[0].text,
              "The SoundFont " + broken +
                  " (SoundFont in the section Sound of the settings) could "
                  "not be loaded, so " +
                  c.said);
    EXPECT_EQ(told.messages[0].icon, MessageIcon::Exclamation);
    static_cast<void>(other.Command(SequencerCommand::Open));
    EXPECT_EQ(told.messages.size(), 1u);
  }
}

// Waits on conditions with generous timeouts: nothing here is timed.
constexpr int kPatienceMs = 20000;

TEST(RealTime, TheSilentSinkAdvancesThePosition) {
  testing::RecordingMessageBox messages;
  FluidSynthOptions options;
  options.output = AudioOutput::Silent;
  SoundFontNotice notice;
  FluidSynthSequencer device(messages, notice, options);
  EXPECT_EQ(device.OutputName(), "silent");
  testing::RequestRecorder recorder(device);
  device.SetListener(&recorder);
  QTemporaryDir dir;
  const std::string path = dir.filePath("song.mid").toStdString();
  testing::WriteFile(path, TwoTempos());
  device.SetFileName(path);
  static_cast<void>(device.Command(SequencerCommand::Open));
  device.PressPlay();
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return device.Position() >= 3; }, kPatienceMs));
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  device.SetUpdateInterval(1);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return recorder.ticks >= 20; }, kPatienceMs));
  device.SetUpdateInterval(0);
  static_cast<void>(device.Command(SequencerCommand::Stop));
  const std::int32_t stopped = device.Position();
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  QCoreApplication::processEvents();
  EXPECT_EQ(device.Position(), stopped);
}

// While playing the ticks follow the rendered blocks; with nothing playing
// they still come, from the device's timer, until the interval is 0.
TEST(RealTime, StatusTicksComeWhileStoppedAndWhilePlaying) {
  testing::RecordingMessageBox messages;
  FluidSynthOptions options;
  options.output = AudioOutput::Silent;
  SoundFontNotice notice;
  FluidSynthSequencer device(messages, notice, options);
  testing::RequestRecorder recorder(device);
  device.SetListener(&recorder);
  QTemporaryDir dir;
  const std::string path = dir.filePath("song.mid").toStdString();
  testing::WriteFile(path, TwoTempos());
  device.SetFileName(path);
  static_cast<void>(device.Command(SequencerCommand::Open));
  device.SetUpdateInterval(1);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return recorder.ticks >= 5; }, kPatienceMs));
  device.PressPlay();
  const int before = recorder.ticks;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return recorder.ticks >= before + 20 && device.Position() >= 1; },
      kPatienceMs));
  static_cast<void>(device.Command(SequencerCommand::Stop));
  const int stopped = recorder.ticks;
  EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.ticks >= stopped + 5; },
                              kPatienceMs));
  device.SetUpdateInterval(0);
  const int last = recorder.ticks;
  QCoreApplication::processEvents();
  EXPECT_EQ(recorder.ticks, last);
}

TEST(RealTime, ADeviceDestroyedWhileItPlaysStopsItsOutputFirst) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("song.mid").toStdString();
  testing::WriteFile(path, TwoTempos());
  for (const AudioOutput output : {AudioOutput::Silent, AudioOutput::System}) {
    testing::RecordingMessageBox messages;
    FluidSynthOptions options;
    options.output = output;
    SoundFontNotice notice;
    auto device =
        std::make_unique<FluidSynthSequencer>(messages, notice, options);
    device->SetFileName(path);
    static_cast<void>(device->Command(SequencerCommand::Open));
    device->PressPlay();
    device->SetUpdateInterval(1);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return device->Position() >= 1; }, kPatienceMs))
        << "output " << device->OutputName();
    // No Stop: the rendering thread is still at work when the device goes.
    device.reset();
  }
}

TEST(RealTime, TheSystemOutputPlaysOrFallsBackToTheSilentSink) {
  testing::RecordingMessageBox messages;
  SoundFontNotice notice;
  FluidSynthSequencer device(messages, notice);
  EXPECT_FALSE(device.OutputName().empty());
  QTemporaryDir dir;
  const std::string path = dir.filePath("song.mid").toStdString();
  testing::WriteFile(path, TwoTempos());
  device.SetFileName(path);
  static_cast<void>(device.Command(SequencerCommand::Open));
  device.PressPlay();
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return device.Position() >= 2; }, kPatienceMs))
      << "output " << device.OutputName();
  static_cast<void>(device.Command(SequencerCommand::Stop));
}

} // namespace
} // namespace cantalo
