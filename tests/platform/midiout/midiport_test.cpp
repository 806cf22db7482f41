/*
 * Checks the MIDI output port and its message helpers against real ports. The fixture starts a
 * JACK server, points the process at it and puts a recorder there, so what a port sends can be
 * compared byte for byte with what arrives. The tests that need no server cover a machine without
 * JACK, the ALSA sequencer where it exists, and the plain functions for labels, resets and
 * silence.
 */
#include "platform/midiout/midimanners.h"
#include "platform/midiout/midiport.h"

#include "support/jackserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace cantalo {
namespace {

using namespace std::chrono_literals;
using testing::JackMidiRecorder;
using testing::JackServer;
using testing::RecordedMidi;
using testing::ScopedJackEnvironment;
using Bytes = std::vector<std::uint8_t>;

// A JACK server and a recording instrument on it, for each test.
class MidiOutPortOnJack : public ::testing::Test {
protected:
  void SetUp() override {
    // A missing package fails the test rather than skipping it, and after a fatal failure here
    // GoogleTest doesn't run the test body.
    const std::string missing = JackServer::MissingPackage();
    ASSERT_TRUE(missing.empty()) << missing;
    ASSERT_TRUE(server_.Start()) << server_.Error();
    // The environment and the recorder are both made from the server, so it has to be running
    // before either.
    environment_.emplace(server_);
    ASSERT_TRUE(recorder_.Start(server_)) << recorder_.Error();
  }

  static const MidiPortId kRecorder;

  // With no TearDown, declaration order matters: members are destroyed in reverse, so the recorder
  // and the environment go before the server they were given.
  JackServer server_;
  std::optional<ScopedJackEnvironment> environment_;
  JackMidiRecorder recorder_;
};

const MidiPortId MidiOutPortOnJack::kRecorder{MidiApi::Jack,
                                              JackMidiRecorder::kPortName};

TEST_F(MidiOutPortOnJack, ListsTheInstrumentsPortButNotItsOwn) {
  const auto ports = ListMidiOutPorts();
  EXPECT_NE(std::find(ports.begin(), ports.end(), kRecorder), ports.end());
  MidiOutPort port;
  ASSERT_TRUE(port.Open(kRecorder)) << port.Error();
  // Listed again while the port is open, since only then could a port of its own show up.
  for (const auto &listed : ListMidiOutPorts()) {
    EXPECT_FALSE(listed.name.starts_with("Cantalo:")) << listed.name;
  }
}

TEST_F(MidiOutPortOnJack, MessagesArriveWholeAndInOrder) {
  MidiOutPort port;
  ASSERT_TRUE(port.Open(kRecorder)) << port.Error();
  // Two messages in a row share the status 0x90, and the 11-byte reset tests a length beyond the
  // usual three bytes.
  const std::vector<Bytes> sent = {{0x90, 60, 100},
                                   {0x90, 64, 90},
                                   {0x80, 60, 0},
                                   ResetMessage(MidiReset::Gs)};
  for (const auto &message : sent) {
    port.Send(message);
  }
  // Delivery is asynchronous, so the events are read only after as many have arrived as were sent.
  ASSERT_TRUE(recorder_.WaitForEvents(sent.size(), 10s));
  std::vector<Bytes> arrived;
  for (const RecordedMidi &event : recorder_.Events()) {
    arrived.push_back(event.bytes);
  }
  // Each message whole: the second note-on keeps its status byte.
  EXPECT_EQ(arrived, sent);
}

TEST_F(MidiOutPortOnJack, APortThatIsNotThereIsRefusedByName) {
  MidiOutPort port;
  EXPECT_FALSE(port.Open({MidiApi::Jack, "keyboard:gone"}));
  EXPECT_EQ(port.Error(),
            "The MIDI port MIDI (JACK): keyboard:gone is not there.");
  EXPECT_FALSE(port.IsOpen());
  port.Send(Bytes{0x90, 60, 100}); // nothing to send to: no crash
}

TEST_F(MidiOutPortOnJack, TellsWhenTheInstrumentHasGone) {
  MidiOutPort port;
  ASSERT_TRUE(port.Open(kRecorder)) << port.Error();
  EXPECT_TRUE(port.StillThere());
  recorder_.Stop(); // the keyboard is switched off
  EXPECT_FALSE(port.StillThere());
  port.Send(Bytes{0x90, 60, 100}); // into nothing, without a hang
}

TEST(MidiOutPortWithoutJack, ListsNoJackPortAndRefusesToOpen) {
  // A server name that no server has: the library must not start one.
  ::setenv("JACK_DEFAULT_SERVER", "cantalo-no-such-server", 1);
  // Ports of other systems may still be listed, and an empty list passes too.
  for (const auto &port : ListMidiOutPorts()) {
    EXPECT_NE(port.api, MidiApi::Jack) << port.name;
  }
  MidiOutPort port;
  EXPECT_FALSE(port.Open({MidiApi::Jack, "anything:in"}));
  ::unsetenv("JACK_DEFAULT_SERVER");
}

// The ALSA sequencer's ports go through the same port class; a machine
// without the sequencer's device (a container, this build machine) has
// none to test.
TEST(MidiOutPortOnAlsa, ListsTheSequencersPortsAndRefusesOneThatIsNotThere) {
  if (!std::filesystem::exists("/dev/snd/seq")) {
    GTEST_SKIP() << "the ALSA sequencer is not on this machine (/dev/snd/seq "
                    "is missing); the JACK tests cover the shared code";
  }
  for (const auto &port : ListMidiOutPorts()) {
    // The list can mix systems, so JACK's ports are passed over here.
    if (port.api == MidiApi::Alsa) {
      EXPECT_FALSE(port.name.starts_with("Cantalo:")) << port.name;
    }
  }
  MidiOutPort port;
  EXPECT_FALSE(port.Open({MidiApi::Alsa, "Nobody:Nobody MIDI 1 128:0"}));
  EXPECT_EQ(
      port.Error(),
      "The MIDI port MIDI (ALSA): Nobody:Nobody MIDI 1 128:0 is not there.");
}

TEST(MidiPortLabel, NamesTheSystemAndReadsBack) {
  struct Case {
    MidiPortId port;
    const char *label;
  };
  // Both port names contain colons themselves, so reading a label back must not cut the name at
  // one.
  for (const Case &c :
       {Case{{MidiApi::Jack, "synth:midi_in"}, "MIDI (JACK): synth:midi_in"},
        Case{{MidiApi::Alsa, "Keys:Keys MIDI 1 24:0"},
             "MIDI (ALSA): Keys:Keys MIDI 1 24:0"}}) {
    EXPECT_EQ(MidiPortLabel(c.port), c.label);
    MidiPortId read;
    ASSERT_TRUE(ParseMidiPortLabel(c.label, read)) << c.label;
    EXPECT_EQ(read, c.port);
  }
  MidiPortId unused;
  for (const char *other :
       {"", "pulseaudio", "MIDI (JACK): ", "MIDI (USB): x"}) {
    EXPECT_FALSE(ParseMidiPortLabel(other, unused)) << other;
  }
}

TEST(MidiManners, ResetsAreTheStandardSystemExclusiveMessages) {
  EXPECT_EQ(ResetMessage(MidiReset::Gm),
            (Bytes{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
  EXPECT_EQ(ResetMessage(MidiReset::Gs),
            (Bytes{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41,
                   0xF7}));
  EXPECT_EQ(ResetMessage(MidiReset::Xg),
            (Bytes{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
  // The GS message's checksum: the address and data bytes and it sum to a
  // multiple of 128.
  const Bytes gs = ResetMessage(MidiReset::Gs);
  int sum = 0;
  // Starts after the five header bytes and stops before the closing 0xF7: 64 + 0 + 127 + 0 + 65 =
  // 256, which is twice 128.
  for (std::size_t i = 5; i + 1 < gs.size(); ++i) {
    sum += gs[i];
  }
  EXPECT_EQ(sum % 128, 0);
  for (const MidiReset reset : {MidiReset::Gm, MidiReset::Gs, MidiReset::Xg}) {
    EXPECT_EQ(ParseMidiReset(MidiResetName(reset)), reset);
  }
  EXPECT_FALSE(ParseMidiReset("gm").has_value());
}

TEST(MidiManners, SilenceEndsSustainSoundsAndNotesOnEveryChannel) {
  const auto messages = SilenceMessages();
  // Three messages for each of 16 channels; asserted, because the loop indexes up to 47.
  ASSERT_EQ(messages.size(), 48u);
  for (int channel = 0; channel < 16; ++channel) {
    const auto status = static_cast<std::uint8_t>(0xB0 | channel);
    // The pedal (controller 64) is released first, as a held pedal can keep notes sounding after
    // all notes off (123). For channel 9 the status is 0xB9 and the messages are 27 to 29.
    EXPECT_EQ(messages[channel * 3 + 0], (Bytes{status, 64, 0}));
    EXPECT_EQ(messages[channel * 3 + 1], (Bytes{status, 120, 0}));
    EXPECT_EQ(messages[channel * 3 + 2], (Bytes{status, 123, 0}));
  }
}

} // namespace
} // namespace cantalo
