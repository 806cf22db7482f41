// The player on a session bus of the test's own, driven by the desktop's
// standard command-line controller (playerctl) as a media key or a panel's
// player controls would drive it.
#include "player/ui/form3.h"
#include "player/ui/mprisservice.h"

#include "support/childprocess.h"
#include "support/commandoutput.h"
#include "support/sessionbus.h"
#include "support/tempdir.h"
#include "testkit/fakeclock.h"
#include "testkit/fakesequencer.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace cantalo {
namespace {

using testing::FakeClock;
using testing::FakeSequencer;
using testing::KaraokeFile;
using testing::KaraokeSong;
using testing::MemorySettingsBacking;
using testing::Playerctl;
using testing::RecordingMessageBox;
using testing::SessionBus;
using testing::TempDir;

// Four syllables a beat apart: division 96, 500,000 us a beat, so the
// syllables start at 0, 0.5, 1 and 1.5 seconds (song-pointer units 0, 4, 8
// and 12).
KaraokeSong FourBeats() {
  KaraokeSong song;
  song.division = 96;
  song.lyrics = {{0, "\\la"}, {96, "la"}, {96, "la"}, {96, "la"}};
  return song;
}

class Mpris : public ::testing::Test {
protected:
  // One bus for every test of the process: the toolkit keeps its first
  // connection to the session bus for the whole run.
  static void SetUpTestSuite() {
    bus_ = new SessionBus;
    if (!bus_->Start()) {
      busProblem_ = new std::string(bus_->Error());
      return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_->Address().c_str(), 1);
  }
  static void TearDownTestSuite() {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    delete bus_;
    bus_ = nullptr;
    delete busProblem_;
    busProblem_ = nullptr;
  }

  void SetUp() override {
    if (busProblem_ != nullptr) {
      GTEST_SKIP() << "no session bus of the test's own: " << *busProblem_;
    }
    if (testing::FindCommand("playerctl").empty()) {
      GTEST_SKIP() << "the playerctl command is not installed (Debian "
                      "package playerctl; bash scripts/setup installs it)";
    }
    dir.Write("song.kar", KaraokeFile(FourBeats()));
    device.length = 16; // two seconds
    form = std::make_unique<Form3>(store, messages, device, clock, nullptr);
    ASSERT_EQ(form->Load({dir.Path().string(),
                          "song.kar",
                          "Twinkle Twinkle\r\nTraditional\r\n",
                          {}})
                  .Code(),
              Outcome::kDone);
    form->show();
    QCoreApplication::processEvents();
  }

  static SessionBus *bus_;
  static std::string *busProblem_;

  TempDir dir;
  FakeSequencer device;
  FakeClock clock;
  MemorySettingsBacking store;
  RecordingMessageBox messages;
  std::unique_ptr<Form3> form;
};

SessionBus *Mpris::bus_ = nullptr;
std::string *Mpris::busProblem_ = nullptr;

TEST_F(Mpris, PlayPauseMetadataPositionAndStopThroughPlayerctl) {
  MprisService service;
  ASSERT_TRUE(service.Registered());
  service.Attach(*form);
  QSignalSpy seeked(&service, &MprisService::Seeked);

  EXPECT_EQ(Playerctl({"status"}), "Stopped");
  EXPECT_EQ(Playerctl({"metadata", "title"}), "Twinkle Twinkle");
  EXPECT_EQ(Playerctl({"metadata", "artist"}), "Traditional");
  EXPECT_EQ(Playerctl({"metadata", "mpris:length"}), "2000000");
  EXPECT_EQ(Playerctl({"metadata", "xesam:url"}),
            QUrl::fromLocalFile(
                QString::fromStdString((dir.Path() / "song.kar").string()))
                .toString(QUrl::FullyEncoded)
                .toStdString());

  // Through the transport's own play button: the player's play request
  // ran (the status ticks started) before the device played.
  EXPECT_EQ(Playerctl({"play"}), "");
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  EXPECT_EQ(device.UpdateInterval(), 1);
  EXPECT_EQ(Playerctl({"status"}), "Playing");

  device.position = 6; // tick 144: 0.75 s
  // playerctl adds the time since it read a playing position.
  const double seconds = std::stod(Playerctl({"position"}));
  EXPECT_GE(seconds, 0.75);
  EXPECT_LT(seconds, 1.0);
  EXPECT_EQ(Playerctl({"pause"}), "");
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped);
  EXPECT_EQ(Playerctl({"status"}), "Paused");

  // A position moves the position bar to the syllable heard then, which
  // seeks as a click on the bar does.
  EXPECT_EQ(Playerctl({"position", "1.2"}), "");
  auto *bar = form->findChild<QScrollBar *>("VScroll1");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), 3);
  EXPECT_GE(seeked.count(), 1);

  EXPECT_EQ(Playerctl({"play-pause"}), "");
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  EXPECT_EQ(Playerctl({"stop"}), "");
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped);
  EXPECT_EQ(device.Position(), 0);
  EXPECT_EQ(Playerctl({"status"}), "Stopped");

  // Closed, the player has no song to offer.
  service.Detach();
  EXPECT_EQ(Playerctl({"status"}), "Stopped");
  EXPECT_EQ(Playerctl({"metadata", "title"}), "");
  EXPECT_EQ(Playerctl({"play"}), "");
  EXPECT_EQ(device.Mode(), SequencerMode::Stopped);
}

TEST_F(Mpris, WithoutASessionBusThePlayerRunsAsBefore) {
  const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::optional<std::string> savedRuntime =
      runtime ? std::optional<std::string>(runtime) : std::nullopt;
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  {
    MprisService service;
    EXPECT_FALSE(service.Registered());
    service.Attach(*form);
    service.Play();
    EXPECT_EQ(device.Mode(), SequencerMode::Playing);
    service.Detach();
  }
  EXPECT_TRUE(messages.messages.empty());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  if (savedRuntime) {
    ::setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
  } else {
    ::unsetenv("XDG_RUNTIME_DIR");
  }
}

} // namespace
} // namespace cantalo
