#include "player/ui/form3.h"

#include "platform/qt/qtsurface.h"
#include "settings/settingskeys.h"

#include "support/tempdir.h"
#include "testkit/fakeclock.h"
#include "testkit/fakesequencer.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>

#include <filesystem>
#include <memory>

namespace cantalo {
namespace {

using testing::FakeClock;
using testing::FakeSequencer;
using testing::KaraokeFile;
using testing::KaraokeSong;
using testing::MemorySettingsBacking;
using testing::RecordingMessageBox;
using testing::TempDir;

constexpr const char *kDemoDir = CANTALO_SOURCE_DIR "/demo";

class SingersScreenTest : public ::testing::Test {
protected:
  std::unique_ptr<Form3> Open() {
    auto form = std::make_unique<Form3>(store, messages, device, clock);
    const Form3Source source{kDemoDir,
                             "twinkle.kar",
                             "Twinkle, Twinkle, Little Star\r\nTraditional\r\n",
                             {}};
    EXPECT_EQ(form->Load(source).Code(), Outcome::kDone);
    form->show();
    return form;
  }

  static QtSurface &Singers(Form3 &form) {
    auto *surface = form.findChild<QtSurface *>("SingersPicture");
    EXPECT_NE(surface, nullptr);
    return *surface;
  }

  // The singers' screen's part where the player's surface stands, centred.
  static QImage Centre(Form3 &form) {
    auto &player = *form.findChild<QtSurface *>("Picture1");
    QtSurface &singers = Singers(form);
    const int dx = (singers.width() - player.width()) / 2;
    const int dy = (singers.height() - player.height()) / 2;
    return singers.Image().copy(dx, dy, player.width(), player.height());
  }

  MemorySettingsBacking store;
  RecordingMessageBox messages;
  FakeSequencer device;
  FakeClock clock;
  TempDir dir;
};

// One core drives both surfaces: at every tick of the whole song the
// singers' screen shows, centred, exactly what the player's lyric surface
// shows (the same page, highlight and ball, pixel for pixel), and around it
// only its ground.
TEST_F(SingersScreenTest, SingersScreenDrawsWhatThePlayerDrawsAtEveryTick) {
  auto form = Open();
  auto *button = form->findChild<QPushButton *>("SingersScreen");
  ASSERT_NE(button, nullptr);
  button->click();
  QCoreApplication::processEvents();
  auto *window = form->findChild<QWidget *>("SingersScreenWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isFullScreen());
  EXPECT_EQ(window->geometry(), window->screen()->geometry());
  auto &player = *form->findChild<QtSurface *>("Picture1");
  ASSERT_GT(Singers(*form).width(), player.width());

  form->findChild<QPushButton *>("PlayButton")->click();
  const PlayerState &state = form->State();
  int ticks = 0;
  std::int32_t ms = 1000;
  for (std::int32_t position = 0;
       state.syllableIndex <= state.syllables.Upper() && position < 4000;
       ++position, ms += 150) {
    clock.Set(ms);
    device.position = position;
    device.Tick();
    ++ticks;
    ASSERT_EQ(Centre(*form), player.Image()) << "at position " << position;
  }
  EXPECT_GT(state.syllableIndex, state.syllables.Upper()) << "the song ended";
  EXPECT_GT(ticks, 100);
  // Around the player's part, the singers' screen is its ground alone.
  const QImage whole = Singers(*form).Image();
  EXPECT_EQ(whole.pixel(1, 1),
            whole.pixel(whole.width() - 2, whole.height() - 2));
  // It goes when the player closes.
  form->close();
  EXPECT_FALSE(window->isVisible());
}

// Before the music starts the singers' screen shows a title card: the
// song's title and author from its title texts, centred.
TEST_F(SingersScreenTest, SingersScreenShowsATitleCardBeforeTheMusic) {
  auto form = Open();
  form->findChild<QPushButton *>("SingersScreen")->click();
  QCoreApplication::processEvents();
  const QImage card = Singers(*form).Image();
  const QRgb ground = card.pixel(1, 1);
  // Ink about the middle, none at the top.
  bool middle = false;
  for (int x = 0; x < card.width() && !middle; ++x) {
    for (int y = card.height() / 2 - 40; y < card.height() / 2; ++y) {
      if (card.pixel(x, y) != ground) {
        middle = true;
        break;
      }
    }
  }
  EXPECT_TRUE(middle);
  for (int x = 0; x < card.width(); x += 2) {
    ASSERT_EQ(card.pixel(x, 3), ground);
  }
  // Play: the card gives way to the page.
  form->findChild<QPushButton *>("PlayButton")->click();
  device.position = 1000;
  device.Tick();
  EXPECT_EQ(Centre(*form), form->findChild<QtSurface *>("Picture1")->Image());
}

// The singers' screen is the player's page: its lines break where the
// player's do, at the player's width, however much wider the screen is. A
// song of one long line, wrapped on the player, shows the same display lines
// on the singers' screen, centred, and nothing beyond the player's part.
TEST_F(SingersScreenTest, SingersScreenWrapsAtThePlayersWidth) {
  KaraokeSong song;
  song.titleTexts = {"@TLong"};
  song.lyrics = {{0, "\\Twinkle "}, {240, "twinkle "}};
  for (int k = 0; k < 24; ++k) {
    song.lyrics.push_back({240, "little "});
    song.lyrics.push_back({240, "star "});
  }
  dir.Write("long.kar", KaraokeFile(song));
  auto form = std::make_unique<Form3>(store, messages, device, clock);
  ASSERT_EQ(form->Load({dir.Path().string(), "long.kar", "", {}}).Code(),
            Outcome::kDone);
  form->show();
  form->findChild<QPushButton *>("SingersScreen")->click();
  QCoreApplication::processEvents();
  auto &player = *form->findChild<QtSurface *>("Picture1");
  ASSERT_GT(Singers(*form).width(), player.width() + 200);
  form->findChild<QPushButton *>("PlayButton")->click();
  clock.Set(1000);
  device.position = 0;
  device.Tick();
  const PlayerState &state = form->State();
  ASSERT_EQ(state.sourceLines.Upper(), 1);
  ASSERT_GT(state.displayLines.Upper(), 2) << "wrapped on the player";
  EXPECT_EQ(Centre(*form), player.Image());
  // Left and right of the player's part: the ground alone.
  const QImage whole = Singers(*form).Image();
  const int dx = (whole.width() - player.width()) / 2;
  const QRgb ground = whole.pixel(1, 1);
  for (int y = 0; y < whole.height(); y += 3) {
    for (int x = 0; x < dx; x += 3) {
      ASSERT_EQ(whole.pixel(x, y), ground) << x << "," << y;
      ASSERT_EQ(whole.pixel(whole.width() - 1 - x, y), ground) << x << "," << y;
    }
  }
}

// A resize of the player clears the singers' screen with the player's
// surface (no page is left at the old place), and the play after it draws
// the page there again, at the new place.
TEST_F(SingersScreenTest, SingersScreenLeavesNoOldPageAfterAResize) {
  auto form = Open();
  form->findChild<QPushButton *>("SingersScreen")->click();
  QCoreApplication::processEvents();
  form->findChild<QPushButton *>("PlayButton")->click();
  for (std::int32_t position = 0; position < 40; ++position) {
    clock.Set(1000 + position * 150);
    device.position = position;
    device.Tick();
  }
  const QImage whole = Singers(*form).Image();
  const QRgb ground = whole.pixel(1, 1);
  const auto inked = [ground](const QImage &image) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != ground) {
          return true;
        }
      }
    }
    return false;
  };
  ASSERT_TRUE(inked(whole));
  form->resize(form->width() + 120, form->height() + 60);
  QCoreApplication::processEvents();
  EXPECT_FALSE(inked(Singers(*form).Image())) << "the old page is gone";
  form->findChild<QPushButton *>("PlayButton")->click();
  clock.Set(8000);
  device.position = 41;
  device.Tick();
  EXPECT_EQ(Centre(*form), form->findChild<QtSurface *>("Picture1")->Image());
}

} // namespace
} // namespace cantalo
