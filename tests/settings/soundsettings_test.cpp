/*
 * Checks how the sound record travels to and from stored text: the defaults, the order of writing,
 * the texts each key takes and what a bad text leads to. ReadSoundSettings fills a record and
 * returns the failed keys, while LoadSoundSettings returns the record and turns such failures into
 * one message box. Lyric offsets for single outputs live in a section of their own, under a key
 * made from the output's name.
 */
#include "settings/soundsettings.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace cantalo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::MemorySettingsBacking;

// Puts a raw text under a sound key without going through the record's writer, so that a test can
// store texts which do not convert.
void Store(MemorySettingsBacking &store, std::string_view key,
           std::string_view text) {
  EXPECT_TRUE(WriteSetting(store, kAppName, settings::kSound, key, text).Ok());
}

// A headset and the speakers keep lyric offsets of their own, each under
// its output's name made into a plain key; a text that does not convert is
// no offset.
TEST(SoundSettings, EachOutputKeepsALyricOffsetOfItsOwn) {
  MemorySettingsBacking store;
  const std::string headset = "pulseaudio:bluez_output.00_1B_66_AA.1";
  const std::string speakers =
      "pulseaudio:alsa_output.pci-0000_00_1f.3.analog-stereo";
  EXPECT_FALSE(ReadOutputLyricOffset(store, headset));
  ASSERT_TRUE(WriteOutputLyricOffset(store, headset, 180).Ok());
  ASSERT_TRUE(WriteOutputLyricOffset(store, speakers, -20).Ok());
  EXPECT_EQ(ReadOutputLyricOffset(store, headset), 180);
  EXPECT_EQ(ReadOutputLyricOffset(store, speakers), -20);
  // The colon has become an underscore, while the dots and the underscores already in the name
  // stay.
  EXPECT_EQ(store.Value(kAppName, settings::kLyricOffsets,
                        "pulseaudio_bluez_output.00_1B_66_AA.1"),
            "180");
  // Each replaced character gives one underscore and runs are not merged: the bracket, colon and
  // blank after JACK become three.
  EXPECT_EQ(OutputOffsetKey("midi:MIDI (JACK): synth/in=1"),
            "midi_MIDI__JACK___synth_in_1");
  // An output without a name still gets a key that is not empty.
  EXPECT_EQ(OutputOffsetKey(""), "_");
  // 900 and -501 are numbers outside -500 to 500, and the other two are no numbers. Each turn
  // overwrites the same key, and the result is no offset at all, neither 0 nor the nearest limit.
  for (const char *text : {"900", "-501", "soon", ""}) {
    ASSERT_TRUE(
        WriteSetting(store, kAppName, settings::kLyricOffsets, "silent", text)
            .Ok());
    EXPECT_FALSE(ReadOutputLyricOffset(store, "silent")) << text;
  }
}

TEST(SoundSettings, FirstRunReadsTheDefaults) {
  MemorySettingsBacking store;
  SoundSettings sound;
  // Gain and reverb start away from their defaults, 0.2 and true, so the read must set them even
  // though the store is empty.
  sound.gain = 3;
  sound.reverb = false;
  EXPECT_FALSE(ReadSoundSettings(store, sound).Any());
  EXPECT_EQ(sound, SoundSettings{});
  EXPECT_EQ(sound.soundFont, "");
  EXPECT_EQ(sound.output, SoundOutputChoice::System);
  EXPECT_FLOAT_EQ(sound.gain, 0.2f);
  EXPECT_TRUE(sound.reverb);
  EXPECT_TRUE(sound.chorus);
  EXPECT_EQ(sound.lyricOffset, 0);
  EXPECT_EQ(sound.input, ""); // no input: no scoring
  // Reading defaults must not store them.
  EXPECT_THAT(store.writes, IsEmpty());
}

// The defaults exist twice, as texts in the table and as the initial values of the record.
// Converting each row's text into a record with three changed fields ties the two together:
// changing a default in one place only fails here.
TEST(SoundSettings, TheTableDefaultsAreTheRecordsDefaults) {
  SoundSettings fromTable;
  fromTable.gain = 7;
  fromTable.output = SoundOutputChoice::Silent;
  fromTable.lyricOffset = 9;
  for (const auto &row : SoundSection().rows) {
    EXPECT_TRUE(row.read(row.defaultText, fromTable)) << row.key;
  }
  EXPECT_EQ(fromTable, SoundSettings{});
}

TEST(SoundSettings, WritesAndReadsBackEveryKeyInOrder) {
  MemorySettingsBacking store;
  SoundSettings sound;
  sound.soundFont = "/home/me/My Fonts/piano.sf2";
  sound.output = SoundOutputChoice::Silent;
  // 1.5 has an exact binary form, so the comparison after the round trip can be exact.
  sound.gain = 1.5f;
  sound.reverb = false;
  sound.chorus = false;
  sound.lyricOffset = -120;
  sound.midiPort = "MIDI (JACK): synth:in";
  sound.midiReset = "XG";
  sound.input = "alsa_input.usb-mic.analog-stereo";
  ASSERT_TRUE(WriteSoundSettings(store, sound).Ok());
  // ElementsAre checks order and number as well as names, so a key added to the section has to be
  // added here at its place.
  EXPECT_THAT(store.writes,
              ElementsAre("Sound/SoundFont", "Sound/Output", "Sound/Gain",
                          "Sound/Reverb", "Sound/Chorus", "Sound/LyricOffset",
                          "Sound/MidiPort", "Sound/MidiReset", "Sound/Input"));
  EXPECT_EQ(*store.Value(kAppName, settings::kSound, settings::kOutput),
            "Silent");
  EXPECT_EQ(*store.Value(kAppName, settings::kSound, settings::kGain), "1.5");
  EXPECT_EQ(*store.Value(kAppName, settings::kSound, settings::kLyricOffset),
            "-120");
  SoundSettings read;
  EXPECT_FALSE(ReadSoundSettings(store, read).Any());
  EXPECT_EQ(read, sound);
}

TEST(SoundSettings, ReadsTheTextsEachKeyTakes) {
  struct Case {
    std::string_view key;
    std::string_view text;
    SoundSettings expected;
  };
  // Builds a default record with one change. Comparing whole records then also shows that reading
  // one key left the other fields at their defaults.
  auto with = [](auto change) {
    SoundSettings sound;
    change(sound);
    return sound;
  };
  // The output's name is matched without regard to case or blanks around it, and gs is kept as GS.
  // The numbers are the ends of their ranges, 0 and 10 for the gain, -500 and 500 for the offset.
  // For SYSTEM the record equals the default either way, so the absence of a failure is what shows
  // that the text was understood.
  const Case cases[] = {
      {settings::kOutput, "silent",
       with([](SoundSettings &s) { s.output = SoundOutputChoice::Silent; })},
      {settings::kOutput, " SYSTEM ", SoundSettings{}},
      {settings::kOutput, "midi",
       with([](SoundSettings &s) { s.output = SoundOutputChoice::Midi; })},
      {settings::kMidiPort, "MIDI (ALSA): Keys:Keys MIDI 1 24:0",
       with([](SoundSettings &s) {
         s.midiPort = "MIDI (ALSA): Keys:Keys MIDI 1 24:0";
       })},
      {settings::kMidiReset, "gs",
       with([](SoundSettings &s) { s.midiReset = "GS"; })},
      {settings::kGain, "0", with([](SoundSettings &s) { s.gain = 0; })},
      {settings::kGain, "10", with([](SoundSettings &s) { s.gain = 10; })},
      {settings::kReverb, "0",
       with([](SoundSettings &s) { s.reverb = false; })},
      {settings::kChorus, "false",
       with([](SoundSettings &s) { s.chorus = false; })},
      {settings::kLyricOffset, "500",
       with([](SoundSettings &s) { s.lyricOffset = 500; })},
      {settings::kLyricOffset, "-500",
       with([](SoundSettings &s) { s.lyricOffset = -500; })},
      {settings::kInput, "bluez_source.headset",
       with([](SoundSettings &s) { s.input = "bluez_source.headset"; })},
      {settings::kSoundFont, "C:\\fonts\\a.sf2",
       with([](SoundSettings &s) { s.soundFont = "C:\\fonts\\a.sf2"; })},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::string(c.text));
    MemorySettingsBacking store;
    Store(store, c.key, c.text);
    SoundSettings sound;
    EXPECT_FALSE(ReadSoundSettings(store, sound).Any());
    EXPECT_EQ(sound, c.expected);
  }
}

// Every new key with a hostile text: the field keeps its default, and the
// load tells the user once, naming the key.
TEST(SoundSettings, AHostileValueGivesTheDefaultAndOneMessage) {
  struct Case {
    std::string_view key;
    // An owned string, since some cases are built at run time or hold a zero byte.
    std::string text;
  };
  // The length 12 counts 7 characters of /fonts/, the zero byte and 4 of .sf2; without it the
  // string would end at the zero and be an ordinary path. An empty Output or Chorus is a failure,
  // unlike a missing key. 1e40 is beyond the largest float, and NaN compares false with both
  // limits, so a test for below 0 or above 10 alone would let it pass.
  const Case cases[] = {
      {settings::kSoundFont, std::string("/fonts/a\nb.sf2")},
      {settings::kSoundFont, std::string("/fonts/\0.sf2", 12)},
      {settings::kSoundFont, std::string(5000, 'a')},
      {settings::kOutput, "Loud"},
      {settings::kMidiPort, std::string("synth\nin")},
      {settings::kMidiReset, "GM2"},
      {settings::kOutput, ""},
      {settings::kGain, "-0.1"},
      {settings::kGain, "10.5"},
      {settings::kGain, "1e40"},
      {settings::kGain, "NaN"},
      {settings::kGain, "half"},
      {settings::kReverb, "maybe"},
      {settings::kChorus, ""},
      {settings::kLyricOffset, "501"},
      {settings::kLyricOffset, "-501"},
      {settings::kLyricOffset, "99999999999999999999"},
      {settings::kLyricOffset, "soon"},
      {settings::kInput, std::string("mic\x01")},
      {settings::kInput, std::string(5000, 'm')},
  };
  for (const Case &c : cases) {
    // Cut to 20 characters so that the texts of 5000 do not flood the trace.
    SCOPED_TRACE(std::string(c.key) + "=" + c.text.substr(0, 20));
    MemorySettingsBacking store;
    Store(store, c.key, c.text);
    SoundSettings sound;
    const ReadFailures failures = ReadSoundSettings(store, sound);
    // Only the stored key may be reported; the missing ones count as defaults.
    EXPECT_THAT(failures.keys, ElementsAre(c.key));
    EXPECT_EQ(sound, SoundSettings{});
    testing::RecordingMessageBox messages;
    EXPECT_EQ(LoadSoundSettings(store, messages), SoundSettings{});
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "These sound settings could not be read, so their defaults "
              "are used: " +
                  std::string(c.key) + ".");
  }
}

TEST(SoundSettings, SeveralHostileValuesStillGiveOneMessage) {
  MemorySettingsBacking store;
  Store(store, settings::kGain, "x");
  Store(store, settings::kLyricOffset, "x");
  // A good value stored beside two bad ones has to survive, so the expected record differs from
  // the defaults in reverb alone.
  Store(store, settings::kReverb, "False");
  testing::RecordingMessageBox messages;
  SoundSettings expected;
  expected.reverb = false;
  EXPECT_EQ(LoadSoundSettings(store, messages), expected);
  ASSERT_EQ(messages.messages.size(), 1u);
  // The keys are joined by commas in the order in which the writer stores them.
  EXPECT_EQ(messages.messages[0].text,
            "These sound settings could not be read, so their defaults are "
            "used: Gain, LyricOffset.");
  testing::RecordingMessageBox none;
  // An empty store is a first run, which must not bother the user with a message.
  LoadSoundSettings(MemorySettingsBacking(), none);
  EXPECT_THAT(none.messages, IsEmpty());
}

} // namespace
} // namespace cantalo
