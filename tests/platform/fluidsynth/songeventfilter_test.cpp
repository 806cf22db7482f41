// The song's adjustments on their own, without a synthesizer: what the filter
// sends for each song event, by tables of cases.
#include "platform/fluidsynth/songeventfilter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cantalo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kOn = 0x90;
constexpr int kOff = 0x80;
constexpr int kControl = 0xB0;
constexpr int kProgram = 0xC0;
constexpr int kBend = 0xE0;

// What the synthesizer would be given.
class RecordingSink final : public ChannelEventSink {
public:
  void NoteOn(int channel, int key, int velocity) override {
    sent.push_back({kOn, channel, key, velocity});
  }
  void NoteOff(int channel, int key) override {
    sent.push_back({kOff, channel, key, 0});
  }
  void ControlChange(int channel, int control, int value) override {
    sent.push_back({kControl, channel, control, value});
  }
  std::vector<ChannelEvent> sent;
};

class SongEventFilterTest : public ::testing::Test {
protected:
  // The song event through the filter; a passed event is added to what was
  // sent as it is.
  void Song(const ChannelEvent &event) {
    if (filter.Filter(event) == SongEventFilter::Verdict::Pass) {
      sink.sent.push_back(event);
    }
  }
  std::vector<ChannelEvent> Take() { return std::exchange(sink.sent, {}); }

  RecordingSink sink;
  SongEventFilter filter{sink};
};

TEST_F(SongEventFilterTest, TheKeyMovesEveryNoteButTheDrums) {
  struct Case {
    int key;
    int channel;
    int songKey;
    std::vector<ChannelEvent> sent; // for the note's start and its end
  };
  const Case cases[] = {
      {0, 0, 60, {{kOn, 0, 60, 100}, {kOff, 0, 60, 0}}},
      {2, 0, 60, {{kOn, 0, 62, 100}, {kOff, 0, 62, 0}}},
      {-12, 15, 60, {{kOn, 15, 48, 100}, {kOff, 15, 48, 0}}},
      {12, 8, 70, {{kOn, 8, 82, 100}, {kOff, 8, 82, 0}}},
      {5, 10, 40, {{kOn, 10, 45, 100}, {kOff, 10, 45, 0}}},
      // Channel 10 (9 from 0) is General MIDI's drums: never moved.
      {5, 9, 36, {{kOn, 9, 36, 100}, {kOff, 9, 36, 0}}},
      {-12, 9, 42, {{kOn, 9, 42, 100}, {kOff, 9, 42, 0}}},
      // A note moved out of 0..127 is not played, and has nothing to end.
      {12, 0, 120, {}},
      {-12, 0, 5, {}},
      // Keys beyond the range are clamped to it.
      {40, 0, 60, {{kOn, 0, 72, 100}, {kOff, 0, 72, 0}}},
  };
  for (const Case &c : cases) {
    filter.Reset();
    filter.SetKey(c.key, false);
    Song({kOn, c.channel, c.songKey, 100});
    Song({kOff, c.channel, c.songKey, 0});
    EXPECT_EQ(Take(), c.sent) << "key " << c.key << " channel " << c.channel;
  }
}

TEST_F(SongEventFilterTest, ANoteEndsInTheKeyItStartedInWhateverTheKeyIsNow) {
  struct Case {
    const char *end; // how the song ends the note
    ChannelEvent event;
  };
  const Case cases[] = {{"note off", {kOff, 0, 60, 64}},
                        {"note on at velocity 0", {kOn, 0, 60, 0}}};
  for (const Case &c : cases) {
    filter.Reset();
    filter.SetKey(3, false);
    Song({kOn, 0, 60, 90});
    filter.SetKey(-4, true);
    Song(c.event);
    // Started in +3, moved to -4 while it sounded, ended in -4.
    EXPECT_THAT(Take(), ElementsAre(ChannelEvent{kOn, 0, 63, 90},
                                    ChannelEvent{kOff, 0, 63, 0},
                                    ChannelEvent{kOn, 0, 56, 90},
                                    ChannelEvent{kOff, 0, 56, 0}))
        << c.end;
    // A second end finds nothing sounding.
    Song(c.event);
    EXPECT_THAT(Take(), IsEmpty()) << c.end;
  }
}

TEST_F(SongEventFilterTest, AKeyChangeEndsTheSoundingNotesAndRestartsThem) {
  Song({kOn, 0, 60, 90});
  Song({kOn, 1, 48, 70});
  Song({kOn, 9, 36, 100});
  Take();
  struct Case {
    int key;
    bool restart; // while the song plays
    std::vector<ChannelEvent> sent;
  };
  const Case cases[] = {
      {2, true, {{kOff, 0, 60, 0}, {kOn, 0, 62, 90}, {kOff, 1, 48, 0},
                 {kOn, 1, 50, 70}}},
      // The same key again changes nothing.
      {2, true, {}},
      {-1, true, {{kOff, 0, 62, 0}, {kOn, 0, 59, 90}, {kOff, 1, 50, 0},
                  {kOn, 1, 47, 70}}},
      // Stopped: the notes end and stay ended.
      {0, false, {{kOff, 0, 59, 0}, {kOff, 1, 47, 0}}},
      {4, true, {}},
  };
  for (const Case &c : cases) {
    filter.SetKey(c.key, c.restart);
    EXPECT_EQ(Take(), c.sent) << "key " << c.key;
  }
  // The drum still sounds and ends as it began.
  Song({kOff, 9, 36, 0});
  EXPECT_THAT(Take(), ElementsAre(ChannelEvent{kOff, 9, 36, 0}));
}

TEST_F(SongEventFilterTest, AMutedChannelPlaysNothingAndItsSoundingNotesEnd) {
  Song({kOn, 3, 60, 80});
  Song({kOn, 4, 64, 80});
  Take();
  filter.SetChannelMuted(3, true);
  EXPECT_THAT(Take(), ElementsAre(ChannelEvent{kOff, 3, 60, 0}));
  EXPECT_TRUE(filter.ChannelMuted(3));
  Song({kOn, 3, 62, 80});
  Song({kOff, 3, 62, 0});
  Song({kOff, 3, 60, 0}); // already ended
  Song({kOn, 4, 67, 80});
  EXPECT_THAT(Take(), ElementsAre(ChannelEvent{kOn, 4, 67, 80}));
  // Its controllers still go on, so it sounds right when it plays again.
  Song({kProgram, 3, 40, 0});
  EXPECT_THAT(Take(), ElementsAre(ChannelEvent{kProgram, 3, 40, 0}));
  filter.SetChannelMuted(3, false);
  Song({kOn, 3, 62, 80});
  EXPECT_THAT(Take(), ElementsAre(ChannelEvent{kOn, 3, 62, 80}));
  // Channels beyond 0..15 are no channels.
  filter.SetChannelMuted(16, true);
  filter.SetChannelMuted(-1, true);
  EXPECT_FALSE(filter.ChannelMuted(16));
  EXPECT_FALSE(filter.ChannelMuted(-1));
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(SongEventFilterTest, AChannelVolumeScalesTheSongsOwn) {
  struct Case {
    int percent;
    int songVolume;
    int sentAtOnce; // when the volume is set, on the song's last volume
    int sent;       // the song's volume as it comes
  };
  const Case cases[] = {
      {100, 90, 100, 90}, {50, 90, 50, 45}, {0, 127, 0, 0},
      {150, 80, 100, 80}, // clamped to 100 %
      {-5, 80, 0, 0},     // clamped to 0 %
  };
  for (const Case &c : cases) {
    filter.Reset();
    filter.SetChannelVolume(2, c.percent);
    Song({kControl, 2, 7, c.songVolume});
    EXPECT_EQ(Take(), (std::vector<ChannelEvent>{{kControl, 2, 7, c.sentAtOnce},
                                                 {kControl, 2, 7, c.sent}}))
        << c.percent << " %";
  }
  // Other controllers pass as they are.
  Song({kControl, 2, 10, 30});
  EXPECT_THAT(Take(), ElementsAre(ChannelEvent{kControl, 2, 10, 30}));
}

// A play from a new position starts on a reset synthesizer: the filter
// forgets the sounding notes and the song's volumes, but the adjustments
// hold and the volumes go out again.
TEST_F(SongEventFilterTest, MutesAndVolumesSurviveASeek) {
  filter.SetKey(2, false);
  filter.SetChannelMuted(5, true);
  filter.SetChannelVolume(1, 50);
  filter.SetChannelVolume(6, 20);
  Song({kControl, 1, 7, 120});
  Song({kOn, 0, 60, 90});
  Take();
  struct Case {
    const char *what;
    int seeks;
  };
  for (const Case &c : {Case{"one seek", 1}, Case{"three seeks", 3}}) {
    for (int seek = 0; seek < c.seeks; ++seek) {
      filter.ForgetChannels();
      filter.SendVolumes();
    }
    // Each seek sends the volumes on the reset's own 100.
    std::vector<ChannelEvent> volumes;
    for (int seek = 0; seek < c.seeks; ++seek) {
      volumes.push_back({kControl, 1, 7, 50});
      volumes.push_back({kControl, 6, 7, 20});
    }
    EXPECT_EQ(Take(), volumes) << c.what;
    // The note sounding before is forgotten: its end sends nothing.
    Song({kOff, 0, 60, 0});
    Song({kOn, 5, 60, 90});
    Song({kOn, 0, 64, 90});
    Song({kControl, 1, 7, 100});
    EXPECT_THAT(Take(), ElementsAre(ChannelEvent{kOn, 0, 66, 90},
                                    ChannelEvent{kControl, 1, 7, 50}))
        << c.what;
    Song({kOff, 0, 64, 0});
    Take();
    EXPECT_TRUE(filter.ChannelMuted(5));
    EXPECT_EQ(filter.ChannelVolume(1), 50);
    EXPECT_EQ(filter.Key(), 2);
  }
}

TEST_F(SongEventFilterTest, AResetPutsEveryAdjustmentBack) {
  filter.SetKey(-7, false);
  filter.SetChannelMuted(0, true);
  filter.SetChannelVolume(0, 10);
  Take();
  filter.Reset();
  EXPECT_EQ(filter.Key(), 0);
  for (int channel = 0; channel < kChannels; ++channel) {
    EXPECT_FALSE(filter.ChannelMuted(channel));
    EXPECT_EQ(filter.ChannelVolume(channel), 100);
  }
  filter.SendVolumes();
  Song({kOn, 0, 60, 90});
  EXPECT_THAT(Take(), ElementsAre(ChannelEvent{kOn, 0, 60, 90}));
}

TEST_F(SongEventFilterTest, EventsOtherThanNotesAndVolumesPassAsTheyAre) {
  const ChannelEvent passed[] = {
      {kProgram, 0, 19, 0},  {kBend, 3, 9000, 0}, {0xA0, 1, 60, 40},
      {0xD0, 1, 50, 0},      {kControl, 0, 64, 127},
      // Not channel events at all.
      {0xF0, 0, 0, 0},       {0x90, 16, 60, 100}, {0x40, 0, 0, 0},
  };
  for (const ChannelEvent &event : passed) {
    Song(event);
    EXPECT_THAT(Take(), ElementsAre(event)) << std::hex << event.type;
  }
}

TEST_F(SongEventFilterTest, AllNotesOffForgetsTheChannelsSoundingNotes) {
  for (const int control : {120, 123}) {
    filter.SetKey(1, false);
    Song({kOn, 0, 60, 90});
    Song({kControl, 0, control, 0});
    Take();
    // Nothing is left to end, on a key change or the note's own end.
    filter.SetKey(3, true);
    Song({kOff, 0, 60, 0});
    EXPECT_THAT(Take(), IsEmpty()) << control;
    filter.Reset();
  }
}

} // namespace
} // namespace cantalo
