/*
 * Tests a control of previous, play and pause buttons against a fake device whose mode the tests
 * set by hand. Assigning that mode tells the control nothing, so a test calls RefreshButtons
 * afterwards to bring the buttons into line. Clicks and keys go the other way, through the
 * control, and are checked by the fake's new mode and the recorder's list of requests.
 */
#include "platform/qt/mmcontrol.h"
#include "testkit/fakesequencer.h"
#include "testkit/requestrecorder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cantalo {
namespace {

class MMControlTest : public ::testing::Test {
protected:
  MMControlTest() : listener(sequencer), control(sequencer) {
    sequencer.SetListener(&listener);
  }

  // Declared first because the recorder and the control are both built from it; members are
  // destroyed in reverse, so it also outlives them.
  testing::FakeSequencer sequencer;
  testing::RequestRecorder listener;
  MMControl control;
};

TEST_F(MMControlTest, IsNamedAsTheControl) {
  EXPECT_EQ(control.objectName(), "MMControl1");
  EXPECT_NE(control.findChild<QPushButton *>("PlayButton"), nullptr);
  EXPECT_NE(control.findChild<QPushButton *>("PauseButton"), nullptr);
  EXPECT_NE(control.findChild<QPushButton *>("PrevButton"), nullptr);
}

TEST_F(MMControlTest, FollowsADeviceThatTellsNoChangesOnATimer) {
  EXPECT_FALSE(control.FollowsModeChanges());
}

TEST_F(MMControlTest, EnablesTheButtonsForTheMode) {
  struct Case {
    SequencerMode mode;
    bool prev, play, pause;
  };
  const Case cases[] = {{SequencerMode::NotReady, false, false, false},
                        {SequencerMode::Stopped, true, true, false},
                        {SequencerMode::Playing, true, false, true}};
  // One control runs through all the rows, so each refresh must clear buttons as well as set them:
  // from Stopped to Playing, play goes off as pause comes on.
  for (const auto &c : cases) {
    sequencer.mode = c.mode;
    control.RefreshButtons();
    EXPECT_EQ(control.PrevButton()->isEnabled(), c.prev) << static_cast<int>(c.mode);
    EXPECT_EQ(control.PlayButton()->isEnabled(), c.play) << static_cast<int>(c.mode);
    EXPECT_EQ(control.PauseButton()->isEnabled(), c.pause) << static_cast<int>(c.mode);
  }
}

TEST_F(MMControlTest, SaysOnceEachTimeTheButtonsShowAnotherMode) {
  QSignalSpy shown(&control, &MMControl::ModeShown);
  const SequencerMode modes[] = {SequencerMode::Stopped, SequencerMode::Stopped,
                                 SequencerMode::Playing, SequencerMode::Stopped,
                                 SequencerMode::NotReady};
  for (const SequencerMode mode : modes) {
    sequencer.mode = mode;
    control.RefreshButtons();
  }
  // Five refreshes give four signals: the second Stopped repeats what is already shown, while the
  // later Stopped follows Playing and counts again.
  EXPECT_EQ(shown.count(), 4);
}

TEST_F(MMControlTest, ButtonsDeliverTheRequestsBeforeTheDeviceActs) {
  sequencer.mode = SequencerMode::Stopped;
  control.RefreshButtons();
  QTest::mouseClick(control.PlayButton(), Qt::LeftButton);
  EXPECT_EQ(sequencer.mode, SequencerMode::Playing);
  // No RefreshButtons here: the click itself must have updated the buttons, since a disabled pause
  // button would ignore the next click.
  EXPECT_FALSE(control.PlayButton()->isEnabled());
  EXPECT_TRUE(control.PauseButton()->isEnabled());
  QTest::mouseClick(control.PauseButton(), Qt::LeftButton);
  EXPECT_EQ(sequencer.mode, SequencerMode::Stopped);
  QTest::mouseClick(control.PrevButton(), Qt::LeftButton);
  // The number goes with the mode before the click took effect: 525 while stopped, 526 while
  // playing.
  EXPECT_EQ(listener.requests,
            (std::vector<std::string>{"play 525", "pause 526", "rewind 525"}));
}

TEST_F(MMControlTest, WorksFromTheKeyboard) {
  sequencer.mode = SequencerMode::Stopped;
  control.RefreshButtons();
  control.show();
  control.activateWindow();
  EXPECT_EQ(control.PlayButton()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
  control.PlayButton()->setFocus();
  QTest::keyClick(control.PlayButton(), Qt::Key_Space);
  EXPECT_EQ(sequencer.mode, SequencerMode::Playing);
  // The focus goes on to pause, so a second Space pauses.
  ASSERT_EQ(control.focusWidget(), control.PauseButton());
  // keyClick sends the key to the button it is given, whatever has the focus, so the assertion
  // above is what shows that a user's Space would land here.
  QTest::keyClick(control.PauseButton(), Qt::Key_Space);
  EXPECT_EQ(sequencer.mode, SequencerMode::Stopped);
  EXPECT_EQ(listener.requests,
            (std::vector<std::string>{"play 525", "pause 526"}));
}

} // namespace
} // namespace cantalo
