#include "player/ui/form3.h"

#include "platform/qt/qtsurface.h"
#include "settings/settingskeys.h"

#include "testkit/fakeclock.h"
#include "testkit/fakesequencer.h"
#include "testkit/memorysettingsbacking.h"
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
using testing::MemorySettingsBacking;
using testing::RecordingMessageBox;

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

} // namespace
} // namespace cantalo
