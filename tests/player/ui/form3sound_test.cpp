// The player window's key, tempo, "Guide melody off" and channel controls:
// their wiring to the device's song adjustments.
#include "player/ui/form3.h"

#include "platform/qt/mmcontrol.h"
#include "support/tempdir.h"
#include "testkit/fakeclock.h"
#include "testkit/fakesequencer.h"
#include "testkit/fakesongadjustments.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

namespace cantalo {
namespace {

using ::testing::Contains;
using testing::FakeClock;
using testing::FakeSequencer;
using testing::FakeSongAdjustments;
using testing::KaraokeFile;
using testing::KaraokeSong;
using testing::MemorySettingsBacking;
using testing::RecordingMessageBox;
using testing::TempDir;
using testing::Track;

// Four syllables a beat apart (division 96). With a melody, channel 3 (the
// fourth) sings them as a flute over a string pad on channel 1; without,
// only the pad plays.
KaraokeSong Song(bool withMelody) {
  // Each number is a distance in ticks from the event before it. The syllables fall at 0, 96, 192
  // and 288, and the pad's one note lasts 384 ticks, the whole four beats.
  KaraokeSong song;
  song.division = 96;
  song.lyrics = {{0, "\\la"}, {96, "la"}, {96, "la"}, {96, "la"}};
  Track pad =
      Track().Program(0, 1, 48).NoteOn(0, 1, 48, 80).NoteOff(384, 1, 48).End();
  if (!withMelody) {
    song.musicTracks = {pad};
    return song;
  }
  Track melody;
  melody.Program(0, 3, 73);
  // Each note starts as the last one ends, 96 ticks later, so the four notes begin exactly on the
  // four syllables. Keep the two in step when changing either, as the tests expect channel 3 to be
  // taken for the melody.
  for (int i = 0; i < 4; ++i) {
    melody.NoteOn(0, 3, 72, 100).NoteOff(96, 3, 72);
  }
  song.musicTracks = {melody.End(), pad};
  return song;
}

class Form3SoundTest : public ::testing::Test {
protected:
  Form3SoundTest() {
    dir.Write("melody.kar", KaraokeFile(Song(true)));
    dir.Write("pad.kar", KaraokeFile(Song(false)));
  }

  std::unique_ptr<Form3> Open(const std::string &fileName,
                              SongAdjustments *with) {
    auto form =
        std::make_unique<Form3>(store, messages, device, with, clock, nullptr);
    EXPECT_EQ(form->Load({dir.Path().string(), fileName, "", {}}).Code(),
              Outcome::kDone);
    return form;
  }

  template <typename T> static T *Control(Form3 &form, const char *name) {
    T *control = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  TempDir dir;
  FakeSequencer device;
  FakeSongAdjustments adjustments;
  FakeClock clock;
  MemorySettingsBacking store;
  RecordingMessageBox messages;
};

// QRect's bottom() and right() are the last row and column inside the rectangle, so a control
// ending at 143 just clears a lyric surface starting at 144, and one ending at 155 just clears the
// logo at 156.
TEST_F(Form3SoundTest, TheControlsSitInTheTopBandBesideTheLogo) {
  auto form = Open("melody.kar", &adjustments);
  // The lyric surface starts at 2160 twips (144 pixels); the logo at 2340
  // twips (156 pixels) from the left.
  for (const char *name : {"Key", "Tempo", "GuideMelodyOff", "Channels"}) {
    auto *control = Control<QWidget>(*form, name);
    EXPECT_LE(control->geometry().bottom(), 143) << name;
    EXPECT_LT(control->geometry().right(), 156) << name;
    EXPECT_TRUE(control->isEnabled()) << name;
  }
}

// The box shows a plus sign for a raised key and no sign for 0, and its range ends at 12 either
// way. Each change goes on to the device at once, without a further step to confirm it.
TEST_F(Form3SoundTest, TheKeyBoxSetsTheKey) {
  auto form = Open("melody.kar", &adjustments);
  auto *key = Control<QSpinBox>(*form, "Key");
  EXPECT_EQ(key->minimum(), -12);
  EXPECT_EQ(key->maximum(), 12);
  EXPECT_EQ(key->text(), "Key 0");
  key->setValue(3);
  EXPECT_EQ(adjustments.key, 3);
  EXPECT_EQ(key->text(), "Key +3");
  key->setValue(-12);
  EXPECT_EQ(adjustments.key, -12);
  EXPECT_THAT(adjustments.calls, Contains("Key=-12"));
  EXPECT_EQ(key->text(), "Key -12");
  // Typed, with or without its sign.
  key->findChild<QLineEdit *>()->setText("Key +5");
  // Makes the box parse the text now, as it does when editing ends. The text still carries the
  // "Key " prefix and the plus sign, so the parsing has to cope with both.
  key->interpretText();
  EXPECT_EQ(adjustments.key, 5);
}

// One change has two takers: the device gets the percentage, and the window's state gets that
// number over 100, so 150 becomes 1.5 and 50 becomes 0.5. If they parted, the ball would run out
// of step with the sound.
TEST_F(Form3SoundTest, TheTempoBoxSetsTheDeviceAndTheBallsFactor) {
  auto form = Open("melody.kar", &adjustments);
  auto *tempo = Control<QSpinBox>(*form, "Tempo");
  EXPECT_EQ(tempo->value(), 100);
  EXPECT_EQ(tempo->singleStep(), 5);
  tempo->setValue(150);
  EXPECT_EQ(adjustments.tempoPercent, 150);
  EXPECT_DOUBLE_EQ(form->State().tempoFactor, 1.5);
  tempo->setValue(50);
  EXPECT_EQ(adjustments.tempoPercent, 50);
  EXPECT_DOUBLE_EQ(form->State().tempoFactor, 0.5);
}

// Escape in the key or tempo box leaves the box (what was typed holds): the
// keyboard goes back to play, the song plays on and the window stays, in
// full screen too. Escape from elsewhere still leaves full screen.
TEST_F(Form3SoundTest, EscapeInTheKeyOrTempoBoxLeavesTheBoxNotThePlayer) {
  auto form = Open("melody.kar", &adjustments);
  form->show();
  // Focus goes only to the active window; on a loaded machine the
  // offscreen platform may not have activated it yet.
  form->activateWindow();
  QApplication::setActiveWindow(form.get());
  QCoreApplication::processEvents();
  auto *play = form->findChild<QPushButton *>("PlayButton");
  for (const bool fullScreen : {false, true}) {
    if (fullScreen) {
      QTest::keyClick(form.get(), Qt::Key_F11);
      QCoreApplication::processEvents();
      ASSERT_TRUE(form->isFullScreen());
      QApplication::setActiveWindow(form.get());
    }
    device.mode = SequencerMode::Playing;
    // The buttons follow the device: play disabled, pause enabled.
    form->findChild<MMControl *>("MMControl1")->RefreshButtons();
    for (const char *name : {"Key", "Tempo"}) {
      auto *box = Control<QSpinBox>(*form, name);
      box->setFocus();
      QTest::keyClicks(box, "7");
      QTest::keyClick(box, Qt::Key_Escape);
      QCoreApplication::processEvents();
      EXPECT_TRUE(form->isVisible()) << name;
      EXPECT_EQ(form->isFullScreen(), fullScreen) << name;
      EXPECT_EQ(device.Mode(), SequencerMode::Playing) << name;
      // The window's focus, whether or not the window is active: on the
      // transport's first enabled button, pause while the song plays.
      EXPECT_EQ(form->focusWidget(),
                form->findChild<QPushButton *>("PauseButton"))
          << name;
    }
  }
  ASSERT_NE(play, nullptr);
  QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->isFullScreen());
  EXPECT_TRUE(form->isVisible());
}

TEST_F(Form3SoundTest, GuideMelodyOffMutesTheMelodyChannel) {
  auto form = Open("melody.kar", &adjustments);
  auto *guide = Control<QCheckBox>(*form, "GuideMelodyOff");
  ASSERT_TRUE(guide->isEnabled());
  guide->setChecked(true);
  // Channels are counted from 0 here, so 3 is the melody and 1 the pad, which must stay audible.
  EXPECT_TRUE(adjustments.muted[3]);
  EXPECT_FALSE(adjustments.muted[1]);
  guide->setChecked(false);
  EXPECT_FALSE(adjustments.muted[3]);
}

// Just the melody switch goes: the pad still sounds on a channel, so the channels dialog keeps
// something to show.
TEST_F(Form3SoundTest, WithoutAMelodyChannelGuideMelodyOffIsDisabled) {
  auto form = Open("pad.kar", &adjustments);
  EXPECT_FALSE(Control<QCheckBox>(*form, "GuideMelodyOff")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>(*form, "Channels")->isEnabled());
}

TEST_F(Form3SoundTest, OpeningASongResetsKeyTempoAndChannels) {
  // Leftovers as an earlier song might have left them on the same device. Opening has to put back
  // the device's values as well as the controls; otherwise the boxes would show 0 and 100 while
  // the song played altered.
  adjustments.key = 5;
  adjustments.tempoPercent = 150;
  adjustments.muted[3] = true;
  adjustments.volume[1] = 40;
  auto form = Open("melody.kar", &adjustments);
  EXPECT_EQ(adjustments.key, 0);
  EXPECT_EQ(adjustments.tempoPercent, 100);
  EXPECT_FALSE(adjustments.muted[3]);
  EXPECT_EQ(adjustments.volume[1], 100);
  EXPECT_EQ(Control<QSpinBox>(*form, "Key")->value(), 0);
  EXPECT_EQ(Control<QSpinBox>(*form, "Tempo")->value(), 100);
  EXPECT_FALSE(Control<QCheckBox>(*form, "GuideMelodyOff")->isChecked());
  EXPECT_DOUBLE_EQ(form->State().tempoFactor, 1.0);
}

TEST_F(Form3SoundTest, WithoutSongAdjustmentsTheControlsAreDisabled) {
  auto form = Open("melody.kar", nullptr);
  for (const char *name : {"Key", "Tempo", "GuideMelodyOff", "Channels"}) {
    EXPECT_FALSE(Control<QWidget>(*form, name)->isEnabled()) << name;
  }
}

TEST_F(Form3SoundTest, TheChannelsDialogMutesAndSetsVolumes) {
  auto form = Open("melody.kar", &adjustments);
  // Set inside the callback and checked at the end, because the checks in there prove nothing if
  // the dialog never comes up and the callback finds none.
  bool seen = false;
  // Driven once the dialog's modal loop runs, then closed.
  QTimer::singleShot(0, form.get(), [&] {
    auto *dialog = form->findChild<QDialog *>("ChannelsDialog");
    ASSERT_NE(dialog, nullptr);
    seen = true;
    EXPECT_EQ(dialog->windowTitle(), "Channels");
    // One row per channel: 2 (pad) and 4 (melody), numbered from 1.
    auto *mute = dialog->findChild<QCheckBox *>("Mute2");
    auto *volume = dialog->findChild<QSpinBox *>("Volume4");
    // Channel 0 carries no notes in this song, so it gets no row.
    EXPECT_EQ(dialog->findChild<QCheckBox *>("Mute1"), nullptr);
    if (mute != nullptr && volume != nullptr) {
      mute->setChecked(true);
      volume->setValue(30);
    }
    auto *melodyMute = dialog->findChild<QCheckBox *>("Mute4");
    if (melodyMute != nullptr) {
      melodyMute->setChecked(true);
    }
    // Closes the dialog and so lets click() below return. Rejecting does not undo anything: the
    // changes were applied as they were made, and the checks after the click rely on that.
    dialog->reject();
  });
  // Blocks until the dialog closes, which is why the timer had to be set beforehand.
  Control<QPushButton>(*form, "Channels")->click();
  EXPECT_TRUE(seen);
  // The control names count from 1 and the arrays from 0: "Mute2" is muted[1] and "Volume4" is
  // volume[3].
  EXPECT_TRUE(adjustments.muted[1]);
  EXPECT_EQ(adjustments.volume[3], 30);
  // Muting the melody channel there shows as "Guide melody off".
  EXPECT_TRUE(adjustments.muted[3]);
  // The checkbox and the dialog's row act on the same channel, so the checkbox has to follow a
  // change made in the dialog.
  EXPECT_TRUE(Control<QCheckBox>(*form, "GuideMelodyOff")->isChecked());
}

// The guide melody's channel is picked among those with notes: "Guide
// melody off" moves with it, and the list names the new one.
TEST_F(Form3SoundTest, TheChannelsDialogPicksTheGuideMelodysChannel) {
  auto form = Open("melody.kar", &adjustments);
  Control<QCheckBox>(*form, "GuideMelodyOff")->setChecked(true);
  ASSERT_TRUE(adjustments.muted[3]);
  bool seen = false;
  QTimer::singleShot(0, form.get(), [&] {
    auto *dialog = form->findChild<QDialog *>("ChannelsDialog");
    ASSERT_NE(dialog, nullptr);
    seen = true;
    auto *pad = dialog->findChild<QRadioButton *>("Melody2");
    auto *flute = dialog->findChild<QRadioButton *>("Melody4");
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(flute, nullptr);
    EXPECT_TRUE(flute->isChecked());
    EXPECT_FALSE(pad->isChecked());
    pad->click();
    EXPECT_FALSE(flute->isChecked());
    EXPECT_TRUE(dialog->findChild<QLabel *>("Instrument2")
                    ->text()
                    .endsWith("(melody)"));
    EXPECT_FALSE(
        dialog->findChild<QLabel *>("Instrument4")->text().contains("melody"));
    dialog->reject();
  });
  Control<QPushButton>(*form, "Channels")->click();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(adjustments.muted[1]);
  EXPECT_FALSE(adjustments.muted[3]);
  EXPECT_TRUE(Control<QCheckBox>(*form, "GuideMelodyOff")->isChecked());
  Control<QCheckBox>(*form, "GuideMelodyOff")->setChecked(false);
  EXPECT_FALSE(adjustments.muted[1]);
}

} // namespace
} // namespace cantalo
