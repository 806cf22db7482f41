// The browser opening the real player window on the demo song, the way the
// program wires it, with the fake device.
#include "browser/ui/form1.h"
#include "files/drivepaths.h"
#include "platform/qt/drivelistbox.h"
#include "platform/qt/drives.h"
#include "platform/qt/filelistbox.h"
#include "platform/qt/mmcontrol.h"
#include "player/ui/form3.h"
#include "player/ui/showform3.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"

#include "testkit/fakeclock.h"
#include "testkit/fakesequencer.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::FakeSequencer;

// What a player window was when it came up.
struct Opening {
  std::string caption;
  std::string fileName;
  bool songRead = false;
  bool modal = false;
  // The last syllable index, N + 1.
  int maximum = 0;
};

class BrowserOpensThePlayer : public ::testing::Test {
protected:
  BrowserOpensThePlayer() {
    demo = QDir::cleanPath(QStringLiteral(CANTALO_SOURCE_DIR "/demo"));
    EXPECT_TRUE(settings
                    .SetValue(kAppName, settings::kOptions, settings::kPath,
                              QFile::encodeName(demo).toStdString())
                    .Ok());
  }

  std::unique_ptr<Form1> LoadBrowser(const std::string &songPath = {}) {
    BrowserWindows windows;
    windows.showPlayer = [this](Form1 &browser, const ChosenSong &song) {
      // The browser's chosen song, as the program passes it on.
      const Form3Source source{song.directory, song.fileName, song.songInfo,
                               song.lyrics};
      return ShowForm3(
          browser, source, settings, messages, clock,
          [this] {
            auto device = std::make_unique<FakeSequencer>();
            devices.push_back(device.get());
            return MakeSequencerDevice(std::move(device));
          },
          [this](Form3 &player) {
            // Seen as it is about to show; it closes as soon as it is up.
            Opening seen;
            seen.caption = player.windowTitle().toStdString();
            seen.songRead = player.State().songRead;
            seen.maximum = player.State().syllables.Upper();
            seen.fileName = devices.back()->fileName;
            openings.push_back(seen);
            QTimer::singleShot(0, &player, [this, &player] {
              openings.back().modal = player.isVisible() && player.isModal();
              player.reject();
            });
          });
    };
    windows.endProgram = [] {};
    auto browser =
        std::make_unique<Form1>(settings, messages, std::move(windows),
                                Drives{MountedVolumes(), &driveMemory});
    browser->Load(nullptr, songPath);
    return browser;
  }

  static FileListBox *Files(Form1 &browser) {
    return browser.findChild<FileListBox *>("File1");
  }

  static void SelectDemo(Form1 &browser) {
    auto *files = Files(browser);
    const auto found =
        files->findItems(QStringLiteral("twinkle.kar"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    files->setCurrentItem(found.first());
  }

  void ExpectTheDemoOpened(std::size_t count) {
    ASSERT_EQ(openings.size(), count);
    const Opening &last = openings.back();
    EXPECT_EQ(last.caption,
              "Twinkle, Twinkle, Little Star - Cantalo Player 1.5");
    EXPECT_TRUE(last.songRead);
    EXPECT_TRUE(last.modal);
    EXPECT_GT(last.maximum, 2);
    EXPECT_EQ(devices.size(), count);
    EXPECT_EQ(last.fileName,
              QFile::encodeName(demo).toStdString() + "/twinkle.kar");
    EXPECT_TRUE(messages.messages.empty());
  }

  QString demo;
  testing::MemorySettingsBacking settings;
  testing::RecordingMessageBox messages;
  testing::FakeClock clock;
  DriveDirectories driveMemory;
  std::vector<Opening> openings;
  // The devices made, one per opening; each is gone once its window is, so
  // they are looked at only while their window is up.
  std::vector<FakeSequencer *> devices;
};

TEST_F(BrowserOpensThePlayer, WithPlay) {
  auto browser = LoadBrowser();
  SelectDemo(*browser);
  browser->findChild<QPushButton *>("Command1(1)")->click();
  ExpectTheDemoOpened(1);
  // It wrote its placement when it was destroyed.
  EXPECT_EQ(settings.writes.back(), "Window/Width");
}

TEST_F(BrowserOpensThePlayer, WithADoubleClick) {
  auto browser = LoadBrowser();
  SelectDemo(*browser);
  auto *files = Files(*browser);
  const QPoint where = files->visualItemRect(files->currentItem()).center();
  // The click that selects comes first, as a user's double-click gives it.
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, where);
  QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, where);
  ExpectTheDemoOpened(1);
}

TEST_F(BrowserOpensThePlayer, WithEnter) {
  auto browser = LoadBrowser();
  SelectDemo(*browser);
  auto *files = Files(*browser);
  files->setFocus();
  QTest::keyClick(files, Qt::Key_Return);
  ExpectTheDemoOpened(1);
  // And again, each opening afresh with a device of its own.
  auto *play = browser->findChild<QPushButton *>("Command1(1)");
  play->setFocus();
  QTest::keyClick(play, Qt::Key_Return);
  ExpectTheDemoOpened(2);
}

TEST_F(BrowserOpensThePlayer, ABrokenBackgroundPictureIsReportedByTheBrowser) {
  QTemporaryDir temp;
  const QString broken = temp.filePath("broken.bmp");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("BM this is not a picture");
  file.close();
  EXPECT_TRUE(
      settings.SetValue(kAppName, settings::kOptions, settings::kBitmap, "True")
          .Ok());
  EXPECT_TRUE(settings
                  .SetValue(kAppName, settings::kOptions, settings::kFileName,
                            QFile::encodeName(broken).toStdString())
                  .Ok());
  auto browser = LoadBrowser();
  SelectDemo(*browser);
  browser->findChild<QPushButton *>("Command1(1)")->click();
  // The window never showed; the browser said so, and closed it.
  EXPECT_TRUE(openings.empty());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Error loading Form3 from Form1.");
  EXPECT_EQ(messages.messages[0].icon, MessageIcon::None);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// `cantalo FILE`: the browser opens on the song's folder with the song
// selected, and the player on it.
TEST_F(BrowserOpensThePlayer, FromTheCommandLine) {
  // Another folder is stored; the song's own is shown.
  EXPECT_TRUE(
      settings.SetValue(kAppName, settings::kOptions, settings::kPath, "/")
          .Ok());
  auto browser =
      LoadBrowser(QFile::encodeName(demo).toStdString() + "/twinkle.kar");
  ExpectTheDemoOpened(1);
  EXPECT_EQ(browser->FileDirectory(), demo);
  EXPECT_EQ(browser->FileName(), "twinkle.kar");
  EXPECT_EQ(Files(*browser)->selectedItems().size(), 1);
  EXPECT_TRUE(browser->isVisible());
}

TEST_F(BrowserOpensThePlayer, FromTheCommandLineAFileThatIsNoSongSaysSo) {
  QTemporaryDir temp;
  QFile file(temp.filePath("plain.kar"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Not a MIDI file.");
  file.close();
  const std::string folder = QFile::encodeName(temp.path()).toStdString();
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"plain.kar", "Missing MIDI Header Track in "},
      {"gone.kar", "The file " + folder +
                       "/gone.kar cannot be opened: no such file or "
                       "directory."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    messages.messages.clear();
    auto browser = LoadBrowser(folder + "/" + c.name);
    EXPECT_TRUE(openings.empty());
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->FileDirectory(), temp.path());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text.rfind(c.message, 0), 0u)
        << messages.messages[0].text;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

} // namespace
} // namespace cantalo
