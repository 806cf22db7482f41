/*
 * Checks that a song's channels, lyrics and division yield a channel list with the guide melody
 * marked, and that mute and tempo settings reach the device. ReadFixture builds a karaoke song in
 * memory and reads it back; DescribeSongSound works on the result, and Describe turns its rows
 * into text for one matcher. The last two tests leave the channels aside and follow a tempo from
 * SetPlayerTempo into the player state, the device and the ball's movement.
 */
#include "player/songsound.h"

#include "playerrig.h"
#include "song/songreader.h"
#include "testkit/fakesongadjustments.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace cantalo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Read {
  SongChannels channels;
  SyllableArray syllables;
  std::int16_t division = 0;
};

// Syllables at 0, 96, 192 and 288 (division 96). Channel 3 sings them as a
// flute; channel 1 holds a string pad; the drums keep the beat; channel 6
// only sets a program.
Read ReadFixture(bool withMelody) {
  KaraokeSong song;
  song.division = 96;
  song.lyrics = {{0, "\\la"}, {96, "la"}, {96, "la"}, {96, "la"}};
  Track melody;
  melody.Program(0, 3, 73);
  // With the melody, each note starts on its syllable and lasts 96 ticks. Without it, 48 ticks of
  // rest and 48 of sound put the starts at 48, 144, 240 and 336, half way between the syllables,
  // so that none falls on a lyric.
  for (int i = 0; i < 4; ++i) {
    melody.NoteOn(withMelody ? 0 : 48, 3, 72, 100)
        .NoteOff(withMelody ? 96 : 48, 3, 72);
  }
  // The pad starts once, at 0, and the drums at 0 and 192, so neither follows all four syllables
  // as the flute can.
  song.musicTracks = {
      melody.End(),
      Track().Program(0, 1, 48).NoteOn(0, 1, 48, 80).NoteOff(384, 1, 48).End(),
      Track()
          .NoteOn(0, 9, 36, 100)
          .NoteOff(96, 9, 36)
          .NoteOn(96, 9, 36, 100)
          .NoteOff(96, 9, 36)
          .End(),
      Track().Program(0, 6, 20).End()};
  const Bytes bytes = KaraokeFile(song);
  Read read;
  read.channels = ReadSongChannels(bytes);
  TempoMap tempoMap;
  RecordingMessageBox messages;
  EXPECT_TRUE(ReadSongData(bytes, "song.kar", read.syllables, read.division,
                           tempoMap, messages)
                  .Ok());
  return read;
}

std::vector<std::string> Describe(const SongSound &sound) {
  std::vector<std::string> rows;
  for (const ChannelRow &row : sound.rows) {
    rows.push_back(std::to_string(row.number) + " " + row.instrument +
                   (row.hasNotes ? "" : " (no notes)") +
                   (row.melody ? " melody" : ""));
  }
  return rows;
}

TEST(SongSound, ListsTheChannelsAndMarksTheMelody) {
  const Read read = ReadFixture(true);
  const SongSound sound =
      DescribeSongSound(read.channels, read.syllables, read.division);
  // Channels count from 0 here but a row's number counts from 1, so channel 3 is the row "4
  // Flute".
  EXPECT_EQ(sound.melody, 3);
  EXPECT_THAT(Describe(sound),
              ElementsAre("2 String Ensemble 1", "4 Flute melody",
                          "7 Reed Organ (no notes)", "10 Drums"));
}

TEST(SongSound, GuideMelodyOffMutesTheMelodyChannelOnly) {
  const Read read = ReadFixture(true);
  const SongSound sound =
      DescribeSongSound(read.channels, read.syllables, read.division);
  FakeSongAdjustments device;
  EXPECT_FALSE(GuideMelodyOff(device, sound));
  EXPECT_TRUE(SetGuideMelodyOff(device, sound, true));
  EXPECT_TRUE(GuideMelodyOff(device, sound));
  EXPECT_THAT(device.calls, ElementsAre("Mute 3=1"));
  EXPECT_TRUE(SetGuideMelodyOff(device, sound, false));
  EXPECT_FALSE(GuideMelodyOff(device, sound));
}

TEST(SongSound, WithoutAMelodyChannelGuideMelodyOffDoesNothing) {
  const Read read = ReadFixture(false);
  const SongSound sound =
      DescribeSongSound(read.channels, read.syllables, read.division);
  EXPECT_EQ(sound.melody, std::nullopt);
  EXPECT_THAT(Describe(sound),
              ElementsAre("2 String Ensemble 1", "4 Flute",
                          "7 Reed Organ (no notes)", "10 Drums"));
  FakeSongAdjustments device;
  // False tells the caller that there was no channel to mute.
  EXPECT_FALSE(SetGuideMelodyOff(device, sound, true));
  EXPECT_FALSE(GuideMelodyOff(device, sound));
  EXPECT_THAT(device.calls, IsEmpty());
}

TEST(SongSound, TheTempoControlSetsTheDeviceAndTheBallsFactor) {
  // 203 and 12 lie outside 50 to 200 and come back as the nearer end.
  const std::pair<int, double> cases[] = {{100, 1.0}, {200, 2.0}, {50, 0.5},
                                          {150, 1.5}, {203, 2.0}, {12, 0.5}};
  for (const auto &[percent, factor] : cases) {
    FakeSongAdjustments device;
    PlayerState state;
    SetPlayerTempo(state, device, percent);
    EXPECT_DOUBLE_EQ(state.tempoFactor, factor) << percent;
    // The factors used are exact in binary, so the cast cuts nothing off.
    EXPECT_EQ(device.TempoPercent(), static_cast<int>(factor * 100));
  }
}

// A gap of 500 ms at 100 % takes 250 ms at 200 %: half way at 125 ms the
// ball is at the top of its arc, at 250 ms over the next syllable.
TEST(SongSound, AtDoubleTempoTheBallTakesHalfTheTime) {
  Rig rig;
  SongSpec plan;
  plan.syllables = {{"Twin", ParagraphStart, 0}, {"kle ", Joined, 480}};
  rig.Load(plan);
  FakeSongAdjustments adjustments;
  SetPlayerTempo(rig.state, adjustments, 200);
  rig.device.PressPlay();
  // The first argument is the clock in milliseconds, the second the song position, in which 4
  // stands for 480 ticks. The ball starts at x 70, the middle of "Twin", and heads for 110, the
  // middle of "kle ".
  rig.Tick(1000, 0);
  rig.Tick(1125, 2);
  EXPECT_EQ(rig.state.ball.x, 90);
  EXPECT_EQ(rig.state.ball.y, 5);
  rig.Tick(1250, 4);
  EXPECT_EQ(rig.state.ball.x, 110);
  EXPECT_EQ(rig.state.ball.y, 14);
  // A song opened again plays at its own tempo.
  rig.core->PrepareLines();
  EXPECT_EQ(rig.state.tempoFactor, 1.0);
}

} // namespace
} // namespace cantalo::testing
