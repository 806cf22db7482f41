/*
 * Checks the test doubles themselves: a sequencer whose clock is moved by hand, and a label and a
 * drawing surface that keep what they are given. Requests listens to the fake sequencer and writes
 * the events into one string, requests with the mode at that moment, so a single comparison covers
 * both the order of events and the mode changes.
 */
#include "testkit/fakesequencer.h"
#include "testkit/recordinglabel.h"
#include "testkit/recordingsurface.h"

#include <gtest/gtest.h>

namespace cantalo {
namespace {

class Requests : public SequencerListener {
public:
  explicit Requests(const testing::FakeSequencer &sequencer)
      : sequencer_(sequencer) {}
  void PlayRequested() override { seen += "play@" + Mode(); }
  void StatusUpdate() override { seen += "tick "; }
  void PauseRequested() override { seen += "pause@" + Mode(); }
  void RewindRequested() override { seen += "rewind@" + Mode(); }
  std::string seen;

private:
  // Read during the callback, so it shows the mode before the fake acts on the request: play is
  // seen at 525, and 526 first shows at the pause that follows.
  std::string Mode() const { return std::to_string(static_cast<int>(sequencer_.mode)) + " "; }
  const testing::FakeSequencer &sequencer_;
};

TEST(FakeSequencer, RecordsMembersAndActsAfterEachRequest) {
  testing::FakeSequencer sequencer;
  Requests requests(sequencer);
  sequencer.SetListener(&requests);
  sequencer.SetDeviceType(SequencerDeviceType::Sequencer);
  sequencer.SetTimeFormat(SequencerTimeFormat::SongPointer);
  sequencer.SetFileName("/songs/a.kar");
  sequencer.SetUpdateInterval(0);
  static_cast<void>(sequencer.Command(SequencerCommand::Open));
  sequencer.SetFrom(12);
  sequencer.PressPlay();
  EXPECT_EQ(sequencer.position, 12);
  // No status tick while UpdateInterval is 0.
  sequencer.Tick();
  sequencer.SetUpdateInterval(1);
  sequencer.Tick();
  sequencer.PressPause();
  sequencer.PressRewind();
  EXPECT_EQ(sequencer.position, 0);
  // Values set and commands given are kept in calls; the presses and ticks do not appear there.
  EXPECT_EQ(
      sequencer.calls,
      (std::vector<std::string>{
          "DeviceType=Sequencer", "TimeFormat=16385", "FileName=/songs/a.kar",
          "UpdateInterval=0", "Command=Open", "From=12", "UpdateInterval=1"}));
  // There is one tick for two Tick calls, as the first came while the interval was 0.
  EXPECT_EQ(requests.seen, "play@525 tick pause@526 rewind@525 ");
}

TEST(FakeSequencer, AdvanceMovesThePositionAndTicksAsTheDevicesClockDoes) {
  testing::FakeSequencer sequencer;
  Requests requests(sequencer);
  sequencer.SetListener(&requests);
  sequencer.length = 3;
  sequencer.millisecondsPerPosition = 10;
  static_cast<void>(sequencer.Command(SequencerCommand::Open));
  sequencer.Advance(25);
  EXPECT_EQ(sequencer.position, 0); // stopped: nothing moves
  sequencer.PressPlay();
  // 25 ms at 10 ms a position gives 2 and leaves 5 ms over. The next call counts on from there, so
  // 5 more ms reach position 3, the end.
  sequencer.Advance(25);
  EXPECT_EQ(sequencer.position, 2);
  sequencer.SetUpdateInterval(4);
  sequencer.Advance(9); // ticks at 4 and 8 ms; the song ends at 5 ms
  EXPECT_EQ(sequencer.position, 3);
  EXPECT_EQ(sequencer.mode, SequencerMode::Stopped);
  EXPECT_TRUE(sequencer.atEnd);
  EXPECT_EQ(requests.seen, "play@525 tick tick ");
}

TEST(RecordingLabel, KeepsWhatItIsGiven) {
  testing::RecordingLabel label;
  label.SetCaption("a\rb");
  label.SetLeft(1);
  label.SetTop(2);
  label.SetWidth(3);
  label.SetHeight(4);
  label.SetVisible(false);
  label.Refresh();
  EXPECT_EQ(label.Caption(), "a\rb");
  EXPECT_EQ(label.Left() + label.Top() + label.Width() + label.Height(), 10);
  EXPECT_FALSE(label.Visible());
  // The setters above do not count as a refresh.
  EXPECT_EQ(label.refreshes, 1);
}

TEST(RecordingSurface, RecordsBothRectanglesOfAPictureCopy) {
  testing::RecordingSurface surface(200, 100);
  // Eight different numbers make swapped arguments show. x2 and y2 keep 3 and 4 as passed, not
  // added to the first corner.
  surface.PaintPicture(nullptr, 1, 2, 3, 4, 5, 6, 7, 8);
  ASSERT_EQ(surface.ops.size(), 1u);
  const auto &op = surface.ops[0];
  EXPECT_EQ(op.kind, testing::RecordingSurface::OpKind::PaintPicture);
  EXPECT_EQ((std::vector<double>{op.x1, op.y1, op.x2, op.y2, op.sourceX,
                                 op.sourceY, op.sourceWidth, op.sourceHeight}),
            (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
}

} // namespace
} // namespace cantalo
