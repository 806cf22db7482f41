// The player window through Qt's accessibility API, as a screen reader sees
// it: every control named, and the lyric surface telling the line being
// sung and the syllable lit as they change.
#include "player/ui/form3.h"

#include "testkit/fakeclock.h"
#include "testkit/fakesequencer.h"
#include "testkit/fakesongadjustments.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"
#include "support/accessiblenames.h"
#include "support/tempdir.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::FakeClock;
using testing::FakeSequencer;
using testing::FakeSongAdjustments;
using ::testing::IsEmpty;
using testing::KaraokeFile;
using testing::KaraokeSong;
using testing::MemorySettingsBacking;
using testing::RecordingMessageBox;
using testing::TempDir;
using testing::Track;

// "Twinkle" on one line, "little" on the next; a beat (500 ms, 96 ticks)
// a syllable, a flute playing the tune on channel 1.
KaraokeSong Song() {
  KaraokeSong song;
  song.division = 96;
  song.lyrics = {{0, "\\Twin"}, {96, "kle"}, {96, "/lit"}, {96, "tle"}};
  Track melody;
  melody.Program(0, 1, 73);
  for (int i = 0; i < 4; ++i) {
    melody.NoteOn(0, 1, 72, 100).NoteOff(96, 1, 72);
  }
  song.musicTracks = {melody.End()};
  return song;
}

class Accessibility : public ::testing::Test {
protected:
  Accessibility() {
    dir.Write("song.kar", KaraokeFile(Song()));
    device.length = 16;
    device.millisecondsPerPosition = 125; // 4 units (96 ticks) a beat
    form = std::make_unique<Form3>(store, messages, device, &adjustments, clock,
                                   nullptr);
    EXPECT_EQ(form->Load({dir.Path().string(), "song.kar", "", {}}).Code(),
              Outcome::kDone);
    form->show();
    QCoreApplication::processEvents();
  }

  TempDir dir;
  FakeSequencer device;
  FakeSongAdjustments adjustments;
  FakeClock clock;
  MemorySettingsBacking store;
  RecordingMessageBox messages;
  std::unique_ptr<Form3> form;
};

TEST_F(Accessibility, EveryControlOfThePlayerHasAnAccessibleName) {
  EXPECT_THAT(testing::ControlsWithoutAccessibleName(*form), IsEmpty());
  // The Channels dialog's mute boxes and volumes too.
  std::vector<std::string> unnamed = {"(not opened)"};
  QTimer::singleShot(0, form.get(), [&] {
    auto *dialog = form->findChild<QDialog *>("ChannelsDialog");
    if (dialog != nullptr) {
      unnamed = testing::ControlsWithoutAccessibleName(*dialog);
      dialog->reject();
    }
  });
  form->findChild<QPushButton *>("Channels")->click();
  EXPECT_THAT(unnamed, IsEmpty());
}

TEST_F(Accessibility, TheLyricsTellTheLineSungAndTheLitSyllableAsTheyChange) {
  auto *lyrics = form->findChild<QWidget *>("Picture1");
  ASSERT_NE(lyrics, nullptr);
  QAccessibleInterface *face = QAccessible::queryAccessibleInterface(lyrics);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->text(QAccessible::Name), "Lyrics");
  EXPECT_EQ(face->role(), QAccessible::StaticText);

  // The surface tells as it repaints, once a display frame; here at once.
  // (The test platform has no accessibility bridge to deliver the events
  // to, so what was told is read from the window.)
  using Told = Form3::LyricsTold;
  EXPECT_EQ(form->TellLyricsChanged(), (Told{false, false}));
  form->Press(Form3::Transport::Play);
  ASSERT_EQ(device.Mode(), SequencerMode::Playing);
  device.Advance(10);
  EXPECT_EQ(face->text(QAccessible::Value), "Twinkle");
  EXPECT_EQ(face->text(QAccessible::Description), "Twin");
  EXPECT_EQ(form->TellLyricsChanged(), (Told{true, true}));

  device.Advance(500); // the second syllable, on the same line
  EXPECT_EQ(face->text(QAccessible::Description), "kle");
  EXPECT_EQ(face->text(QAccessible::Value), "Twinkle");
  EXPECT_EQ(form->TellLyricsChanged(), (Told{false, true}));
  EXPECT_EQ(form->TellLyricsChanged(), (Told{false, false}));

  device.Advance(500); // the next line
  EXPECT_EQ(face->text(QAccessible::Value), "little");
  EXPECT_EQ(face->text(QAccessible::Description), "lit");
  EXPECT_EQ(form->TellLyricsChanged(), (Told{true, true}));
}

} // namespace
} // namespace cantalo
