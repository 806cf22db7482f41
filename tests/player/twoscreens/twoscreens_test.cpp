#include "player/ui/form3.h"

#include "settings/settingskeys.h"

#include "testkit/fakeclock.h"
#include "testkit/fakesequencer.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace cantalo {
namespace {

using testing::FakeClock;
using testing::FakeSequencer;
using testing::MemorySettingsBacking;
using testing::RecordingMessageBox;

class TwoScreens : public ::testing::Test {
protected:
  std::unique_ptr<Form3> Open() {
    auto form = std::make_unique<Form3>(store, messages, device, clock);
    const Form3Source source{CANTALO_SOURCE_DIR "/demo", "twinkle.kar", "", {}};
    EXPECT_EQ(form->Load(source).Code(), Outcome::kDone);
    form->show();
    return form;
  }
  QWidget *OpenSingers(Form3 &form) {
    form.findChild<QPushButton *>("SingersScreen")->click();
    QCoreApplication::processEvents();
    return form.findChild<QWidget *>("SingersScreenWindow");
  }

  MemorySettingsBacking store;
  RecordingMessageBox messages;
  FakeSequencer device;
  FakeClock clock;
};

// With two screens the singers' screen opens full screen on the second,
// the one the player is not on; the choice of another is kept in
// "Player"/"SingersScreen" and used at the next opening.
TEST_F(TwoScreens, SingersScreenOpensFullScreenOnTheSecondScreen) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  QScreen *operatorScreen = QGuiApplication::screens().at(0);
  QScreen *singersScreen = QGuiApplication::screens().at(1);
  auto form = Open();
  EXPECT_EQ(form->screen(), operatorScreen);
  QWidget *window = OpenSingers(*form);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isFullScreen());
  EXPECT_EQ(window->screen(), singersScreen);
  EXPECT_EQ(window->geometry(), singersScreen->geometry());
  auto *choice = form->findChild<QComboBox *>("SingersScreenChoice");
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->currentText(), "Singers");

  // The operator picks the first screen: the window moves there, and the
  // choice is kept.
  choice->setCurrentIndex(0);
  emit choice->activated(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(window->screen(), operatorScreen);
  EXPECT_EQ(store.Value(kAppName, settings::kPlayer, settings::kSingersScreen),
            "Operator");
  form.reset();

  auto again = Open();
  QWidget *reopened = OpenSingers(*again);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->screen(), operatorScreen);
}

} // namespace
} // namespace cantalo
