// The device playing a song on an external instrument: a JACK server of the
// test's own with its dummy driver, and a JACK MIDI client of the test's own
// that records what arrives, with the time it arrived. Built as a program of
// its own and run alone, since it holds arrival times to a bound; the test
// waits on conditions with generous timeouts and never sleeps for a measure.
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/midiout/midimanners.h"
#include "platform/midiout/midiport.h"

#include "support/jackserver.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

namespace cantalo {
namespace {

using namespace std::chrono_literals;
using testing::JackMidiRecorder;
using testing::JackServer;
using testing::RecordedMidi;
using testing::Track;
using Bytes = std::vector<std::uint8_t>;

constexpr const char *kSmallSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kDivision = 480;
constexpr int kNotes = 8;
// A quarter note a second at 60 beats a minute; the melody's notes an
// eighth apart.
constexpr double kSecondsApart = 0.5;
// How far notes arrive from their times in the song, against the others:
// the device renders in blocks of 64 frames (1.5 ms) and JACK sends at
// its next cycle of 128 frames (2.7 ms); the rest is the machine. The
// typical note (the median) is held to this bound.
constexpr double kLatenessBoundMs = 15;
// No note may stand further off than this: on a busy machine the render
// thread can be parked for tens of milliseconds, but a note out by a
// tenth of a second is a fault of the device's timing (a wrong tempo moves
// the second note alone by 167 ms). The worst case on a quiet machine is a
// benchmark's figure: scripts/bench-midiout.
constexpr double kFurthestNoteMs = 100;

// Melody on channel 1 (0), a second voice on channel 2 (1), a bass drum on
// channel 10 (9) with each note.
std::filesystem::path WriteSong(const std::filesystem::path &folder) {
  Track melody;
  Track second;
  Track drums;
  for (int i = 0; i < kNotes; ++i) {
    const std::uint32_t wait = i == 0 ? 0 : kDivision / 2 - 200;
    melody.NoteOn(wait, 0, 60 + i, 100).NoteOff(200, 0, 60 + i);
    second.NoteOn(wait, 1, 48, 90).NoteOff(200, 1, 48);
    drums.NoteOn(wait, 9, 36, 100).NoteOff(200, 9, 36);
  }
  const Bytes bytes = testing::MidiBuilder()
                          .Format(1)
                          .Division(kDivision)
                          .AddTrack(Track().Tempo(0, 1000000).End())
                          .AddTrack(melody.End())
                          .AddTrack(second.End())
                          .AddTrack(drums.End())
                          .Build();
  const auto path = folder / "song.mid";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

bool IsNoteOn(const RecordedMidi &event, int channel) {
  return event.bytes.size() == 3 && event.bytes[0] == 0x90 + channel &&
         event.bytes[2] > 0;
}

bool IsAllNotesOff(const RecordedMidi &event, int channel) {
  return event.bytes ==
         Bytes{static_cast<std::uint8_t>(0xB0 + channel), 123, 0};
}

class MidiOutDevice : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string missing = JackServer::MissingPackage();
    ASSERT_TRUE(missing.empty()) << missing;
    ASSERT_TRUE(std::filesystem::is_regular_file(kSmallSoundFont))
        << kSmallSoundFont << " is missing: bash scripts/setup installs it";
    ASSERT_TRUE(server_.Start()) << server_.Error();
    environment_.emplace(server_);
    ASSERT_TRUE(recorder_.Start(server_)) << recorder_.Error();
    song_ = WriteSong(server_.Folder());
  }

  void TearDown() override {
    device_.reset();
    recorder_.Stop();
    environment_.reset();
    server_.Stop();
  }

  void MakeDevice(const std::string &port) {
    FluidSynthOptions options;
    options.output = AudioOutput::Midi;
    options.midiPort = port;
    options.soundFontPath = kSmallSoundFont;
    device_ =
        std::make_unique<FluidSynthSequencer>(messages_, notice_, options);
    device_->SetFileName(song_.string());
    ASSERT_TRUE(device_->Command(SequencerCommand::Open).Ok());
  }

  static std::string RecorderLabel() {
    return MidiPortLabel({MidiApi::Jack, JackMidiRecorder::kPortName});
  }

  std::vector<RecordedMidi> NoteOns(int channel) const {
    std::vector<RecordedMidi> notes;
    for (const auto &event : recorder_.Events()) {
      if (IsNoteOn(event, channel)) {
        notes.push_back(event);
      }
    }
    return notes;
  }

  JackServer server_;
  std::optional<testing::ScopedJackEnvironment> environment_;
  JackMidiRecorder recorder_;
  testing::RecordingMessageBox messages_;
  SoundFontNotice notice_;
  std::unique_ptr<FluidSynthSequencer> device_;
  std::filesystem::path song_;
};

// Waits, processing the window's events, until `done`.
template <typename Done> bool Eventually(Done done) {
  return QTest::qWaitFor(done, 20000);
}

TEST_F(MidiOutDevice, ResetsTheInstrumentWhenTheSongOpens) {
  MakeDevice(RecorderLabel());
  ASSERT_EQ(device_->OutputName(), "midi");
  ASSERT_TRUE(recorder_.WaitForEvents(1, 20s));
  EXPECT_EQ(recorder_.Events().front().bytes, ResetMessage(MidiReset::Gm));
  EXPECT_TRUE(messages_.messages.empty());
}

class MidiOutDeviceAtTempo : public MidiOutDevice,
                             public ::testing::WithParamInterface<int> {};

TEST_P(MidiOutDeviceAtTempo, NotesArriveAtTheirTimes) {
  const int percent = GetParam();
  MakeDevice(RecorderLabel());
  device_->SetTempoPercent(percent);
  device_->PressPlay();
  ASSERT_TRUE(Eventually([&] { return NoteOns(0).size() >= kNotes; }));
  const auto notes = NoteOns(0);
  // Each note's arrival against its time in the song, from the first note;
  // the median of those is the output's steady delay, and each note's
  // lateness is how far it stands from it.
  std::vector<double> apart;
  for (int i = 0; i < kNotes; ++i) {
    const double heldMs = (static_cast<double>(notes[i].microseconds) -
                           static_cast<double>(notes[0].microseconds)) /
                          1000.0;
    apart.push_back(heldMs - i * kSecondsApart * 1000.0 * 100.0 / percent);
  }
  std::vector<double> sorted = apart;
  std::sort(sorted.begin(), sorted.end());
  const double steady = sorted[sorted.size() / 2];
  double worst = 0;
  std::vector<double> lateness;
  for (const double a : apart) {
    lateness.push_back(std::abs(a - steady));
    worst = std::max(worst, lateness.back());
  }
  std::sort(lateness.begin(), lateness.end());
  const double median = lateness[lateness.size() / 2];
  std::cout << "tempo " << percent << " %: median lateness " << median
            << " ms, worst " << worst << " ms\n";
  EXPECT_LE(median, kLatenessBoundMs);
  EXPECT_LE(worst, kFurthestNoteMs);
}

INSTANTIATE_TEST_SUITE_P(Tempos, MidiOutDeviceAtTempo,
                         ::testing::Values(100, 150));

TEST_F(MidiOutDevice, KeyMovesTheNotesButTheDrumsAndMutedChannelsStayOut) {
  MakeDevice(RecorderLabel());
  device_->SetKey(2);
  device_->SetChannelMuted(1, true);
  device_->PressPlay();
  ASSERT_TRUE(Eventually([&] { return NoteOns(0).size() >= kNotes; }));
  const auto melody = NoteOns(0);
  for (int i = 0; i < kNotes; ++i) {
    EXPECT_EQ(melody[i].bytes[1], 62 + i) << i;
  }
  EXPECT_TRUE(NoteOns(1).empty());
  const auto drums = NoteOns(9);
  ASSERT_FALSE(drums.empty());
  EXPECT_EQ(drums.front().bytes[1], 36);
}

TEST_F(MidiOutDevice, EveryChannelIsSilencedOnStopPauseAndClose) {
  struct Case {
    const char *what;
    std::function<void(FluidSynthSequencer &)> halt;
  };
  const std::vector<Case> cases = {
      {"stop",
       [](FluidSynthSequencer &d) {
         static_cast<void>(d.Command(SequencerCommand::Stop));
       }},
      {"pause", [](FluidSynthSequencer &d) { d.PressPause(); }},
  };
  for (const Case &c : cases) {
    MakeDevice(RecorderLabel());
    device_->PressPlay();
    ASSERT_TRUE(Eventually([&] { return NoteOns(0).size() >= 2; })) << c.what;
    recorder_.Clear();
    c.halt(*device_);
    ASSERT_TRUE(Eventually([&] {
      const auto events = recorder_.Events();
      return std::count_if(events.begin(), events.end(), [](const auto &e) {
               return e.bytes.size() == 3 && e.bytes[1] == 123;
             }) >= 16;
    })) << c.what;
    const auto events = recorder_.Events();
    for (int channel = 0; channel < 16; ++channel) {
      EXPECT_TRUE(
          std::any_of(events.begin(), events.end(),
                      [&](const auto &e) { return IsAllNotesOff(e, channel); }))
          << c.what << " channel " << channel;
    }
    device_.reset();
    recorder_.Clear();
  }
  // Closing while playing.
  MakeDevice(RecorderLabel());
  device_->PressPlay();
  ASSERT_TRUE(Eventually([&] { return NoteOns(0).size() >= 2; }));
  recorder_.Clear();
  device_.reset();
  ASSERT_TRUE(recorder_.WaitFor(
      [](const RecordedMidi &e) { return IsAllNotesOff(e, 15); }, 20s));
}

TEST_F(MidiOutDevice, APortThatVanishesWhilePlayingEndsTheSoundWithAMessage) {
  MakeDevice(RecorderLabel());
  device_->PressPlay();
  ASSERT_TRUE(Eventually([&] { return NoteOns(0).size() >= 2; }));
  recorder_.Stop(); // the keyboard is switched off
  ASSERT_TRUE(Eventually([&] { return !messages_.messages.empty(); }));
  EXPECT_EQ(messages_.messages.front().text, MidiPortLostText(RecorderLabel()));
  // The player goes on: the song plays silently and stops when asked.
  EXPECT_EQ(device_->OutputName(), "silent");
  EXPECT_EQ(device_->Mode(), SequencerMode::Playing);
  EXPECT_TRUE(device_->Command(SequencerCommand::Stop).Ok());
}

TEST_F(MidiOutDevice, APortGoneSinceItWasChosenFallsBackToTheSynthesizerOnce) {
  MakeDevice(MidiPortLabel({MidiApi::Jack, "keyboard:gone"}));
  EXPECT_NE(device_->OutputName(), "midi");
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages.front().text,
            "The MIDI port MIDI (JACK): keyboard:gone is not there. The song "
            "plays through the synthesizer.");
}

} // namespace
} // namespace cantalo
