// The player's live scoring through a sound server of the test's own: with
// no input nothing changes; an input the server does not have, or one that
// vanishes while the song plays, greys the score with the reason and the
// song plays on; the null sink's monitor is heard and scored.
#include "player/ui/form3.h"

#include "platform/qt/qtcolour.h"
#include "platform/qt/qtsurface.h"
#include "player/ui/livescoring.h"
#include "player/ui/pitchlinewidget.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "sound/soundparts.h"
#include "support/soundserver.h"
#include "support/tempdir.h"
#include "testkit/fakeclock.h"
#include "testkit/fakesequencer.h"
#include "testkit/fakesongadjustments.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::FakeClock;
using testing::FakeSequencer;
using testing::FakeSongAdjustments;
using testing::KaraokeFile;
using testing::KaraokeSong;
using testing::MemorySettingsBacking;
using testing::RecordingMessageBox;
using testing::SoundServer;
using testing::TempDir;
using testing::Track;

// Counts the paints a widget gets.
struct PaintCount final : QObject {
  explicit PaintCount(QWidget &widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject *, QEvent *event) override {
    count += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }
  int count = 0;
};

// Four syllables a beat apart, sung by channel 3.
KaraokeSong Song(bool withMelody) {
  KaraokeSong song;
  song.division = 96;
  song.lyrics = {{0, "\\la"}, {96, "la"}, {96, "la"}, {96, "la"}};
  Track melody;
  for (int i = 0; i < 4; ++i) {
    melody.NoteOn(0, 3, withMelody ? 72 : 40, 100).NoteOff(96, 3, 72);
  }
  if (!withMelody) {
    melody =
        Track().Program(0, 1, 48).NoteOn(200, 1, 48, 80).NoteOff(384, 1, 48);
  }
  song.musicTracks = {melody.End()};
  return song;
}

class ScoreForm3 : public ::testing::Test {
protected:
  ScoreForm3() {
    dir.Write("melody.kar", KaraokeFile(Song(true)));
    dir.Write("pad.kar", KaraokeFile(Song(false)));
  }

  std::unique_ptr<Form3> Open(const std::string &fileName) {
    auto form = std::make_unique<Form3>(store, messages, device, &adjustments,
                                        clock, nullptr);
    EXPECT_EQ(form->Load({dir.Path().string(), fileName, "", {}}).Code(),
              Outcome::kDone);
    return form;
  }
  static QLabel *ScoreLabel(Form3 &form) {
    return form.findChild<QLabel *>(QStringLiteral("Score"));
  }

  TempDir dir;
  FakeSequencer device;
  FakeSongAdjustments adjustments;
  FakeClock clock;
  MemorySettingsBacking store;
  RecordingMessageBox messages;
};

// The same on a sound server of the test's own, whose null sink's monitor
// is the input; skipped with the reason where the server is not installed.
class ScoreForm3OnAServer : public ScoreForm3 {
protected:
  void SetUp() override {
    if (const std::string missing = SoundServer::MissingPackage();
        !missing.empty()) {
      GTEST_SKIP() << missing;
    }
    ASSERT_TRUE(server.Start()) << server.Error();
    client.emplace(server);
  }

  SoundServer server;
  std::optional<testing::ScopedClientEnvironment> client;
};

TEST_F(ScoreForm3, NoInputChangesNothing) {
  auto form = Open("melody.kar");
  form->StartScoring("", LinkedSoundParts().makeSingerInput);
  EXPECT_EQ(form->Scoring(), nullptr);
  EXPECT_EQ(ScoreLabel(*form), nullptr);
}

TEST_F(ScoreForm3, ASongWithoutAGuideMelodyIsNotScored) {
  auto form = Open("pad.kar");
  form->StartScoring("anything", LinkedSoundParts().makeSingerInput);
  ASSERT_NE(ScoreLabel(*form), nullptr);
  EXPECT_FALSE(ScoreLabel(*form)->isEnabled());
  EXPECT_EQ(ScoreLabel(*form)->text(),
            "Scoring off: the song has no guide melody");
}

// Without the sound's parts (their module could not be loaded) there is no
// input to make.
TEST_F(ScoreForm3, WithoutAnInputMakerTheScoreIsOffAndTheSongPlaysOn) {
  auto form = Open("melody.kar");
  form->StartScoring("anything", SingerInputMaker());
  ASSERT_NE(ScoreLabel(*form), nullptr);
  EXPECT_FALSE(ScoreLabel(*form)->isEnabled());
  EXPECT_EQ(ScoreLabel(*form)->text(),
            "Scoring off: the input cannot be opened");
  device.PressPlay();
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
}

TEST_F(ScoreForm3OnAServer,
       AMissingOrVanishedInputGreysTheScoreAndTheSongPlaysOn) {
  {
    auto form = Open("melody.kar");
    form->StartScoring("no.such.source", LinkedSoundParts().makeSingerInput);
    QLabel *label = ScoreLabel(*form);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isEnabled());
    EXPECT_TRUE(label->text().startsWith("Scoring off: "))
        << label->text().toStdString();
    EXPECT_FALSE(form->Scoring()->Scoring());
    device.PressPlay();
    EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  }
  auto form = Open("melody.kar");
  form->StartScoring(SoundServer::kMonitorName,
                     LinkedSoundParts().makeSingerInput);
  QLabel *label = ScoreLabel(*form);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isEnabled());
  EXPECT_EQ(label->text(), "Scoring");
  EXPECT_TRUE(form->Scoring()->Scoring());
  device.PressPlay();
  // The server goes away: the score is greyed once the window hears of it.
  server.Stop();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !label->isEnabled(); }, 20000));
  EXPECT_TRUE(label->text().startsWith("Scoring off: the input stopped"))
      << label->text().toStdString();
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
}

// "Player"/"PitchLine" opens the band over the live scoring, between the
// lyric surface and the status bar; without it, or without scoring, there
// is none.
TEST_F(ScoreForm3OnAServer, ThePitchLineOpensUnderTheLyricsOnlyWhenSet) {
  {
    auto form = Open("melody.kar");
    form->StartScoring(SoundServer::kMonitorName,
                       LinkedSoundParts().makeSingerInput);
    EXPECT_EQ(form->findChild<PitchLineWidget *>("PitchLine"), nullptr);
  }
  ASSERT_TRUE(
      store.SetValue(kAppName, settings::kPlayer, settings::kPitchLine, "True")
          .Ok());
  {
    auto form = Open("melody.kar");
    form->StartScoring(
        "no.such.source",
        LinkedSoundParts().makeSingerInput); // scoring off: no band either
    EXPECT_EQ(form->findChild<PitchLineWidget *>("PitchLine"), nullptr);
  }
  auto form = Open("melody.kar");
  auto *surface = form->findChild<QWidget *>("Picture1");
  ASSERT_NE(surface, nullptr);
  const int surfaceHeight = surface->height();
  form->StartScoring(SoundServer::kMonitorName,
                     LinkedSoundParts().makeSingerInput);
  auto *band = form->findChild<PitchLineWidget *>("PitchLine");
  ASSERT_NE(band, nullptr);
  EXPECT_FALSE(band->isHidden());
  const QStatusBar *bar = form->findChild<QStatusBar *>("StatusBar1");
  EXPECT_EQ(band->geometry().bottom() + 1, bar->geometry().top());
  EXPECT_EQ(band->width(), form->width());
  EXPECT_GT(band->height(), 0);
  EXPECT_LE(surface->geometry().bottom(), band->geometry().top());
  EXPECT_LT(surface->height(), surfaceHeight);
}

// The song's score is told once when its music has played to the end (the
// history keeps it for the singer); a song closed before its end tells none.
TEST_F(ScoreForm3OnAServer,
       TheSongsScoreIsToldOnceAtItsEndAndNotForASongLeftEarly) {
  device.millisecondsPerPosition = 10;
  {
    auto form = Open("melody.kar");
    QSignalSpy told(form.get(), &Form3::SongScored);
    form->StartScoring(SoundServer::kMonitorName,
                       LinkedSoundParts().makeSingerInput);
    device.length = 40;
    device.PressPlay();
    device.Advance(200);
    form->reject();
    EXPECT_EQ(told.count(), 0);
  }
  auto form = Open("melody.kar");
  QSignalSpy told(form.get(), &Form3::SongScored);
  form->StartScoring(SoundServer::kMonitorName,
                     LinkedSoundParts().makeSingerInput);
  device.length = 40;
  device.PressPlay();
  device.Advance(500);
  ASSERT_EQ(device.mode, SequencerMode::Stopped);
  // Told at the label's next refresh, or at the latest as the window closes
  // (the music's end closes it at once when the queue goes on).
  form->reject();
  ASSERT_EQ(told.count(), 1);
  // Nobody sang into the monitor: nothing matched.
  EXPECT_EQ(told.front().front().toInt(), 0);
  form->reject();
  EXPECT_EQ(told.count(), 1);
}

// A song with no guide melody found is scored once one is picked in
// "Channels", against that channel's notes.
TEST_F(ScoreForm3OnAServer, APickedMelodyChannelIsScoredAgainst) {
  auto form = Open("pad.kar");
  form->StartScoring(SoundServer::kMonitorName,
                     LinkedSoundParts().makeSingerInput);
  QLabel *label = ScoreLabel(*form);
  ASSERT_NE(label, nullptr);
  ASSERT_FALSE(label->isEnabled());
  bool seen = false;
  QTimer::singleShot(0, form.get(), [&] {
    auto *dialog = form->findChild<QDialog *>("ChannelsDialog");
    ASSERT_NE(dialog, nullptr);
    seen = true;
    auto *pad = dialog->findChild<QRadioButton *>("Melody2");
    ASSERT_NE(pad, nullptr);
    pad->click();
    dialog->reject();
  });
  form->findChild<QPushButton *>("Channels")->click();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(label->isEnabled());
  EXPECT_EQ(label->text(), "Scoring");
  ASSERT_EQ(form->Scoring()->Score().Melody().size(), 1u);
  EXPECT_EQ(form->Scoring()->Score().Melody()[0].key, 48);
}

// The singers' screen, open before or after the scoring starts, shows the
// same band across its foot with "Player"/"PitchLine" set, its lyric
// surface that much shorter and the page still centred on it as the player
// shows it; without the setting, or with scoring off, it has none.
TEST_F(ScoreForm3OnAServer, TheSingersScreenShowsThePitchLineUnderItsLyrics) {
  const auto openSingers = [](Form3 &form) {
    form.findChild<QPushButton *>("SingersScreen")->click();
    QCoreApplication::processEvents();
  };
  {
    auto form = Open("melody.kar");
    form->show();
    form->StartScoring(SoundServer::kMonitorName,
                       LinkedSoundParts().makeSingerInput);
    openSingers(*form);
    EXPECT_EQ(form->findChild<PitchLineWidget *>("SingersPitchLine"), nullptr);
  }
  ASSERT_TRUE(
      store.SetValue(kAppName, settings::kPlayer, settings::kPitchLine, "True")
          .Ok());
  {
    auto form = Open("melody.kar");
    form->show();
    form->StartScoring(
        "no.such.source",
        LinkedSoundParts().makeSingerInput); // scoring off: no band either
    openSingers(*form);
    EXPECT_EQ(form->findChild<PitchLineWidget *>("SingersPitchLine"), nullptr);
  }
  for (const bool singersFirst : {true, false}) {
    SCOPED_TRACE(singersFirst ? "the singers' screen opened first"
                              : "the scoring started first");
    auto form = Open("melody.kar");
    form->show();
    if (singersFirst) {
      openSingers(*form);
    }
    form->StartScoring(SoundServer::kMonitorName,
                       LinkedSoundParts().makeSingerInput);
    if (!singersFirst) {
      openSingers(*form);
    }
    auto *window = form->findChild<QWidget *>("SingersScreenWindow");
    auto *band = form->findChild<PitchLineWidget *>("SingersPitchLine");
    auto *singers = form->findChild<QtSurface *>("SingersPicture");
    auto *player = form->findChild<QtSurface *>("Picture1");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->width(), window->width());
    EXPECT_GT(band->height(), 0);
    EXPECT_EQ(band->geometry().bottom(), window->height() - 1);
    EXPECT_EQ(singers->height(), window->height() - band->height());
    EXPECT_EQ(singers->Image().height(), singers->height());
    ASSERT_GE(singers->height(), player->height());
    form->findChild<QPushButton *>("PlayButton")->click();
    device.position = 8;
    device.Tick();
    const int dx = (singers->width() - player->width()) / 2;
    const int dy = (singers->height() - player->height()) / 2;
    EXPECT_EQ(singers->Image().copy(dx, dy, player->width(), player->height()),
              player->Image());
  }
}

// One band's code draws both: at the same moment and size the singers'
// band shows what the player's shows (the melody's bars in the text
// colour). Ticks only ask for a paint, so however many come before the
// window system draws, the band is painted once; while the singers' screen
// is closed it is not painted at all.
TEST_F(ScoreForm3OnAServer, TheSingersPitchLineIsThePlayersPaintedAtTheFrames) {
  ASSERT_TRUE(
      store.SetValue(kAppName, settings::kPlayer, settings::kPitchLine, "True")
          .Ok());
  device.millisecondsPerPosition = 10;
  device.length = 400;
  auto form = Open("melody.kar");
  form->show();
  form->StartScoring(SoundServer::kMonitorName,
                     LinkedSoundParts().makeSingerInput);
  form->findChild<QPushButton *>("SingersScreen")->click();
  QCoreApplication::processEvents();
  auto *band = form->findChild<PitchLineWidget *>("SingersPitchLine");
  auto *own = form->findChild<PitchLineWidget *>("PitchLine");
  ASSERT_NE(band, nullptr);
  ASSERT_NE(own, nullptr);
  PaintCount painted(*band);
  device.PressPlay();
  device.Advance(100);
  QCoreApplication::processEvents();
  EXPECT_EQ(painted.count, 1) << "ten ticks, one frame";

  const auto moment = std::chrono::steady_clock::now();
  for (PitchLineWidget *each : {band, own}) {
    each->SetNow([moment] { return moment; });
  }
  band->resize(own->size());
  const QImage singersImage = band->grab().toImage();
  EXPECT_EQ(singersImage, own->grab().toImage());
  const QColor text = ToQColor(form->State().options.fontColor);
  bool bar = false;
  for (int x = 0; x < singersImage.width() && !bar; ++x) {
    for (int y = 0; y < singersImage.height() && !bar; ++y) {
      bar = QColor(singersImage.pixel(x, y)) == text;
    }
  }
  EXPECT_TRUE(bar) << "the sounding note's bar";

  form->findChild<QPushButton *>("SingersScreen")->click();
  QCoreApplication::processEvents();
  painted.count = 0;
  device.Advance(100);
  QCoreApplication::processEvents();
  EXPECT_EQ(painted.count, 0) << "closed, the singers' band is not painted";
}

// The singers' screen shows the score the player's status bar shows: at the
// song's end its score, with the same text; a screen opened after that
// shows it too; without scoring it shows none.
TEST_F(ScoreForm3OnAServer, TheSingersScreenShowsTheSongsScoreAsThePlayerDoes) {
  device.millisecondsPerPosition = 10;
  auto form = Open("melody.kar");
  form->show();
  form->findChild<QPushButton *>("SingersScreen")->click();
  QCoreApplication::processEvents();
  auto *score = form->findChild<QLabel *>("SingersScore");
  ASSERT_NE(score, nullptr);
  EXPECT_FALSE(score->isVisible()) << "nothing scored yet";
  form->StartScoring(SoundServer::kMonitorName,
                     LinkedSoundParts().makeSingerInput);
  device.length = 40;
  device.PressPlay();
  device.Advance(500);
  ASSERT_EQ(device.mode, SequencerMode::Stopped);
  QLabel *label = ScoreLabel(*form);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return label->text() == "Song score: 0"; }, 20000))
      << label->text().toStdString();
  EXPECT_EQ(score->text(), label->text());
  EXPECT_TRUE(score->isVisible());
  auto *window = form->findChild<QWidget *>("SingersScreenWindow");
  EXPECT_GT(score->geometry().left(), window->width() / 2) << "at the right";
  EXPECT_LT(score->geometry().top(), window->height() / 4) << "at the top";
  // Closed and opened again: still there.
  form->findChild<QPushButton *>("SingersScreen")->click();
  form->findChild<QPushButton *>("SingersScreen")->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(score->isVisible());
  EXPECT_EQ(score->text(), "Song score: 0");
}

// A line's score leaves the singers' screen when the input stops (the
// player's status bar says why scoring is off): no stale score stays up.
TEST_F(ScoreForm3OnAServer, TheSingersScoreGoesWhenTheInputStops) {
  KaraokeSong song = Song(true);
  song.lyrics = {{0, "\\la"}, {96, "la"}, {96, "/la"}, {96, "la"}};
  dir.Write("lines.kar", KaraokeFile(song));
  device.millisecondsPerPosition = 10;
  device.length = 400;
  auto form = Open("lines.kar");
  form->show();
  form->findChild<QPushButton *>("SingersScreen")->click();
  QCoreApplication::processEvents();
  form->StartScoring(SoundServer::kMonitorName,
                     LinkedSoundParts().makeSingerInput);
  device.PressPlay();
  device.Advance(200);
  auto *score = form->findChild<QLabel *>("SingersScore");
  ASSERT_NE(score, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return score->text() == "Line: 0   Song: 0"; }, 20000))
      << score->text().toStdString();
  EXPECT_TRUE(score->isVisible());
  EXPECT_EQ(ScoreLabel(*form)->text(), score->text());
  server.Stop();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !score->isVisible(); }, 20000));
  EXPECT_TRUE(ScoreLabel(*form)->text().startsWith("Scoring off: "));
}

// The melody channel picked in "Channels" is kept for the song: opened
// again, it is scored against the pick (and "Channels" shows it as the
// melody); a kept pick whose channel has no notes now falls back to the
// melody found. With none kept the melody found is scored, and opening
// "Channels" without picking keeps nothing.
TEST_F(ScoreForm3OnAServer, AMelodyPickedIsScoredAgainstWhenTheSongOpensAgain) {
  KaraokeSong song = Song(true);
  song.musicTracks.push_back(
      Track().Program(0, 1, 33).NoteOn(0, 1, 40, 90).NoteOff(384, 1, 40).End());
  dir.Write("two.kar", KaraokeFile(song));
  std::vector<int> told;
  const auto open = [&](std::optional<int> picked) {
    auto form = Open("two.kar");
    form->RememberMelodyPick(picked,
                             [&](int channel) { told.push_back(channel); });
    form->StartScoring(SoundServer::kMonitorName,
                       LinkedSoundParts().makeSingerInput);
    return form;
  };
  const auto inChannels = [](Form3 &form,
                             const std::function<void(QDialog &)> &act) {
    bool seen = false;
    QTimer::singleShot(0, &form, [&] {
      auto *dialog = form.findChild<QDialog *>("ChannelsDialog");
      ASSERT_NE(dialog, nullptr);
      seen = true;
      act(*dialog);
      dialog->reject();
    });
    form.findChild<QPushButton *>("Channels")->click();
    EXPECT_TRUE(seen);
  };
  const auto scoredKey = [](const Form3 &form) {
    const auto &melody = form.Scoring()->Score().Melody();
    return melody.empty() ? -1 : melody.front().key;
  };
  {
    auto form = open(std::nullopt);
    EXPECT_EQ(scoredKey(*form), 72) << "the melody found";
    inChannels(*form, [](QDialog &) {});
    EXPECT_TRUE(told.empty()) << "nothing picked, nothing kept";
    // Channel 1, the second row.
    inChannels(*form, [](QDialog &dialog) {
      auto *pick = dialog.findChild<QRadioButton *>("Melody2");
      ASSERT_NE(pick, nullptr);
      pick->click();
    });
    EXPECT_EQ(told, std::vector<int>{1});
    EXPECT_EQ(scoredKey(*form), 40);
  }
  {
    auto form = open(told.back());
    EXPECT_EQ(scoredKey(*form), 40) << "the pick, at the next opening";
    inChannels(*form, [](QDialog &dialog) {
      auto *pick = dialog.findChild<QRadioButton *>("Melody2");
      ASSERT_NE(pick, nullptr);
      EXPECT_TRUE(pick->isChecked());
    });
    EXPECT_EQ(told, std::vector<int>{1}) << "nothing new picked";
  }
  auto form = open(5);
  EXPECT_EQ(scoredKey(*form), 72) << "channel 5 has no notes: the one found";
}

// The band paints the melody's bars in the text colour (the one sounding
// solid), the sung points that hit in the highlight colour, on the lyric
// background.
TEST(ScorePitchLine, DrawsTheBarsAndTheHitsInTheDisplaysColours) {
  SyllableArray syllables;
  syllables.Append({kSentinelText, ParagraphStart, 0});
  syllables.Append({"la", LineStart, 0});
  syllables.Append({kSentinelText, ParagraphStart, 1000});
  TempoMap tempo;
  tempo.Append({500000, 0}); // a tick 5.2 ms
  SingingScore score(syllables, tempo, 96, {{0, 96, 60}, {96, 192, 64}});
  const auto start =
      std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  const auto tickAt = [](int ms) { return ms * 96.0 / 500.0; };
  // 700 ms sung right, an octave down; a status tick each millisecond.
  for (int t = 1; t <= 700; ++t) {
    const auto now = start + std::chrono::milliseconds(t);
    if (t % 10 == 0) {
      score.AddSung(now, tickAt(t) < 96 ? 48.0 : 52.0);
    }
    score.Tick(now, static_cast<std::int32_t>(tickAt(t) * 4 / 96), 1.0, 0,
               true);
  }
  PitchLineWidget band(score);
  band.SetNow([start] { return start + std::chrono::milliseconds(700); });
  band.SetColours(Qt::black, Qt::white, Qt::yellow);
  // 576 pixels over 576 ticks (144 behind the tick heard, 432 ahead): the
  // tick heard, 134, at x 144; 17 semitones of 10 pixels from 53.5 up.
  band.resize(576, 170);
  const QImage image = band.grab().toImage();
  const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
  EXPECT_EQ(at(180, 65), QColor(Qt::white)) << "the note sounding, ahead";
  EXPECT_EQ(at(130, 65), QColor(Qt::yellow)) << "a hit on it, behind";
  EXPECT_EQ(at(100, 105), QColor(Qt::yellow)) << "a hit on the first note";
  EXPECT_EQ(at(400, 150), QColor(Qt::black)) << "no note there";
}

TEST(ScoreTexts, LineAndSongScoresAreGroupedByThousands) {
  EXPECT_EQ(LineScoreText(8500, 7900), "Line: 8,500   Song: 7,900");
  EXPECT_EQ(LineScoreText(0, 10000), "Line: 0   Song: 10,000");
  EXPECT_EQ(SongScoreText(950), "Song score: 950");
}

} // namespace
} // namespace cantalo
