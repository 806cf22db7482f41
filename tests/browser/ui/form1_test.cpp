/*
 * Drives the real browser form, with its Qt lists, labels and buttons, over song folders written
 * to a temporary directory. A test usually stores a start path, has the fixture build and load the
 * form, acts on controls found by object name, and reads back labels, counters and recorded
 * messages. Callbacks take the place of the options and player windows; they count their openings
 * and can be told to fail or throw. The path has to be stored before the form loads. A few tests
 * without the fixture check the logo, the twips arithmetic, the label text and a real song.
 */
#include "browser/browsercontroller.h"
#include "browser/ui/form1.h"
#include "browser/ui/form4.h"
#include "browser/ui/labeltext.h"
#include "files/drivepaths.h"
#include "platform/qt/dirlistbox.h"
#include "platform/qt/drivelistbox.h"
#include "platform/qt/filelistbox.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "support/accessiblenames.h"
#include "ui/formlayout.h"
#include "ui/logo.h"

#include "browser/karaokefiles.h"
#include "support/corpus.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

// The browser window's wiring, lists and layout. The behaviour itself is
// tested on the controller (core/browsercontroller_test.cpp).
namespace cantalo {
namespace {

using testing::KaraokeFile;
using testing::RecordingMessageBox;

// Takes a Qt path and turns it into the file system's own byte encoding before the shared helper
// opens the file.
void WriteFile(const QString &path, const std::string &bytes) {
  testing::WriteFile(QFile::encodeName(path).toStdString(), bytes);
}

// Settings and messages hold paths as bytes, so stored values and expected texts are both built
// through this.
std::string Bytes(const QString &path) {
  return QFile::encodeName(path).toStdString();
}

// Each test gets a fresh temporary folder, empty settings and zeroed counters. Forms made by
// LoadBrowser call back into the fixture, so they must not outlive the test body.
class Browser : public ::testing::Test {
protected:
  // The root is cleaned because the tests compare paths as plain strings. tune.mid is a valid song
  // with the wrong extension: it must stay out of the song list, which therefore has three entries
  // and not four.
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    root = QDir::cleanPath(temp.path());
    songs = root + "/songs";
    testing::WriteSongsFolder(Bytes(songs));
    WriteFile(songs + "/tune.mid", KaraokeFile({}, {"@TNot listed"}));
  }

  // Call it before LoadBrowser. A second call replaces the path, which the tests with several
  // cases rely on.
  void StorePath(const QString &path) {
    EXPECT_TRUE(settings
                    .SetValue(kAppName, settings::kOptions, settings::kPath,
                              Bytes(path))
                    .Ok());
  }

  // A browser on the stored settings whose windows record their openings.
  std::unique_ptr<Form1> LoadBrowser() {
    // The callbacks capture the fixture and read its flags when a button is pressed, so a test may
    // change showSucceeds or throwOnShow after the form is built.
    BrowserWindows windows;
    windows.showOptions = [this](Form1 &) {
      // Counted before the possible throw, so an opening that fails still counts as tried.
      ++optionsShown;
      if (throwOnShow) {
        throw std::runtime_error("no dialog");
      }
      return showSucceeds;
    };
    windows.showPlayer = [this](Form1 &, const ChosenSong &song) {
      ++playerShown;
      // Copied into the fixture's own strings, so a test can read them after the call has
      // returned.
      playerSaw = {PathText(song.directory), PathText(song.fileName),
                   QString::fromStdString(song.songInfo)};
      if (throwOnShow) {
        throw std::runtime_error("no player");
      }
      return showSucceeds;
    };
    windows.endProgram = [this] { ++programEnded; };
    auto browser = std::make_unique<Form1>(
        settings, messages, std::move(windows), drives, nullptr, &folders);
    // Null because no splash window is waiting to be unloaded.
    browser->Load(nullptr);
    return browser;
  }

  // The search needs both the object name and the type to match. A fatal assertion cannot be used
  // in a function that returns a value, so a missing control is reported with its name and null is
  // returned.
  template <typename T> static T *Control(Form1 &browser, const char *name) {
    T *control = browser.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Rows are read in the order shown, so comparing the result checks the sorting as well as the
  // contents.
  static QStringList Songs(Form1 &browser) {
    QStringList names;
    auto *files = Control<FileListBox>(browser, "File1");
    for (int row = 0; row < files->count(); ++row) {
      names.append(files->item(row)->text());
    }
    return names;
  }

  // Moves the current row, which the form answers by reading the file. If the name is not found
  // exactly once, the assertion leaves this helper but not the test that called it.
  static void Select(Form1 &browser, const QString &name) {
    auto *files = Control<FileListBox>(browser, "File1");
    const auto found = files->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    files->setCurrentItem(found.first());
  }

  // Gives the text as displayed, with plain line feeds, whereas SongInfoText and FileInfoText keep
  // carriage return and line feed.
  static QString LabelText(Form1 &browser, const char *name) {
    return Control<QLabel>(browser, name)->text();
  }

  // Folders that cannot be read: the tests run as a user who reads all.
  struct StubFolders final : FolderAccess {
    std::optional<std::string>
    ReadFailure(const std::string &path) const override {
      // An exact comparison: folders below or above the chosen one are still asked of the real
      // system.
      if (path == unreadable) {
        return "permission denied";
      }
      return SystemFolderAccess().ReadFailure(path);
    }
    std::string unreadable;
  } folders;
  // Removes the whole tree when the fixture is destroyed.
  QTemporaryDir temp;
  QString root;
  QString songs;
  testing::MemorySettingsBacking settings;
  RecordingMessageBox messages;
  // Declared before drives, which is built with its address, and so destroyed after it.
  DriveDirectories driveMemory;
  Drives drives{MountedVolumes(), &driveMemory};
  int optionsShown = 0;
  int playerShown = 0;
  int programEnded = 0;
  // These two flags choose how the next opening ends: success, a reported failure, or an
  // exception, which wins over the other flag.
  bool showSucceeds = true;
  bool throwOnShow = false;
  struct Seen {
    QString directory, fileName, songInfo;
  } playerSaw;
};

// What a screen reader reads of the browser: every control has a name.
TEST_F(Browser, AccessibleNamesOnEveryControl) {
  auto browser = LoadBrowser();
  // Compared with an empty list instead of a count, so that a failure prints the names of the
  // controls concerned.
  EXPECT_EQ(testing::ControlsWithoutAccessibleName(*browser),
            std::vector<std::string>{});
}

// plain.kar is listed although it holds no MIDI data, as the list goes by the name alone.
// OTHER.KAR matches in spite of its capitals and sorts after "my song.kar", where a plain byte
// order would put it first.
TEST_F(Browser, StartsInTheStoredDirectory) {
  StorePath(songs);
  auto browser = LoadBrowser();
  auto *driveList = Control<DriveListBox>(*browser, "Drive1");
  EXPECT_EQ(driveList->Drive().toStdString(),
            DriveOfPath(driveList->MountPoints(), Bytes(songs)));
  EXPECT_EQ(Control<DirListBox>(*browser, "Dir1")->Path(), songs);
  EXPECT_EQ(browser->FileDirectory(), songs);
  EXPECT_EQ(Songs(*browser),
            (QStringList{"my song.kar", "OTHER.KAR", "plain.kar"}));
  EXPECT_TRUE(browser->FileName().isEmpty());
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Browser, StartsInTheCurrentDirectoryWithoutAStoredPath) {
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(songs));
  auto browser = LoadBrowser();
  // The current directory belongs to the whole process, so it is put back straight after the load,
  // before any expectation.
  QDir::setCurrent(before);
  EXPECT_EQ(browser->FileDirectory(), songs);
  EXPECT_EQ(Songs(*browser).size(), 3);
}

// Covers a missing last folder, several missing levels and a path that names a file; none of them
// may give a message.
TEST_F(Browser, StartsInTheNearestExistingParentOfAStoredDirectoryThatIsGone) {
  struct Case {
    QString stored, opened;
  };
  // For root/gone/deeper/still the search drops "still", "deeper" and "gone" before it meets a
  // folder that exists, which is root.
  const Case cases[] = {
      {songs + "/removed", songs},
      {root + "/gone/deeper/still", root},
      {songs + "/my song.kar", songs}, // a file, not a directory
  };
  for (const Case &c : cases) {
    // Each round overwrites the stored path and builds a new form, so the cases do not depend on
    // one another.
    StorePath(c.stored);
    auto browser = LoadBrowser();
    EXPECT_EQ(browser->FileDirectory(), c.opened) << c.stored.toStdString();
    EXPECT_TRUE(browser->isVisible());
  }
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Browser, SelectingAFileFillsTheTwoLabels) {
  StorePath(songs);
  auto browser = LoadBrowser();
  Select(*browser, "my song.kar");
  EXPECT_EQ(browser->SongInfoText(), "My Song\r\nSome Artist\r\n");
  EXPECT_EQ(browser->FileInfoText(), "First line\r\nSecond line\r\n");
  EXPECT_EQ(LabelText(*browser, "Label1"), "My Song\nSome Artist\n");
  EXPECT_EQ(LabelText(*browser, "Label2"), "First line\nSecond line\n");

  // The second song has fewer lines, so anything left over from the first would show here.
  Select(*browser, "OTHER.KAR");
  EXPECT_EQ(LabelText(*browser, "Label1"), "Other\n");
  EXPECT_EQ(LabelText(*browser, "Label2"), "Other info\n");
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Browser, MovingTheSelectionWithTheKeyboardFillsTheLabels) {
  StorePath(songs);
  auto browser = LoadBrowser();
  auto *files = Control<FileListBox>(*browser, "File1");
  files->setFocus();
  // Nothing is selected after loading, so the first Down lands on the first row.
  QTest::keyClick(files, Qt::Key_Down);
  EXPECT_EQ(browser->FileName(), "my song.kar");
  EXPECT_EQ(browser->SongInfoText(), "My Song\r\nSome Artist\r\n");
}

// The labels go on describing the last song read, although no file is selected any more.
TEST_F(Browser, ChangingTheDirectoryKeepsTheLabelsAndClearsTheSelection) {
  StorePath(songs);
  auto browser = LoadBrowser();
  Select(*browser, "my song.kar");
  Control<DirListBox>(*browser, "Dir1")->SetPath(songs + "/rock");
  EXPECT_EQ(browser->FileDirectory(), songs + "/rock");
  EXPECT_TRUE(browser->FileName().isEmpty());
  EXPECT_EQ(LabelText(*browser, "Label1"), "My Song\nSome Artist\n");
  EXPECT_EQ(LabelText(*browser, "Label2"), "First line\nSecond line\n");

  // PLAY must do nothing without a selection, even while the labels still show a song.
  Control<QPushButton>(*browser, "Command1(1)")->click();
  EXPECT_EQ(playerShown, 0);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Browser, ChangingTheDriveOpensItsCurrentDirectory) {
  // A second volume mounted inside the temporary folder.
  ASSERT_TRUE(QDir(root).mkpath("usb/karaoke"));
  const QString usb = root + "/usb";
  WriteFile(usb + "/USB SONG.KAR", KaraokeFile({}, {"@TFrom the stick"}));
  StorePath(songs);
  // A fresh memory, so the stick has no remembered folder and opens at its mount point. It is
  // declared before the form, which therefore goes first.
  DriveDirectories memory;
  // The songs folder is not below the stick's mount point, so it belongs to "/", the drive at
  // index 0.
  drives = Drives{{{"/", ""}, {usb, "STICK"}}, &memory};
  auto browser = LoadBrowser();
  auto *driveList = Control<DriveListBox>(*browser, "Drive1");
  auto *dirs = Control<DirListBox>(*browser, "Dir1");
  dirs->SetPath(songs);
  // Selected so that the later check on Label1 has a text that could have been lost.
  Select(*browser, "my song.kar");

  driveList->setCurrentIndex(1); // at first the drive's mount point
  EXPECT_EQ(dirs->Path(), usb);
  EXPECT_EQ(browser->FileDirectory(), usb);
  EXPECT_EQ(Songs(*browser), QStringList{"USB SONG.KAR"});
  EXPECT_EQ(LabelText(*browser, "Label1"), "My Song\nSome Artist\n");
  // Moves the stick away from its mount point; otherwise the last switch could not tell a
  // remembered folder from the default one.
  dirs->SetPath(usb + "/karaoke");

  driveList->setCurrentIndex(0); // back where it was on "/"
  EXPECT_EQ(browser->FileDirectory(), songs);
  driveList->setCurrentIndex(1); // and where it was on the stick
  EXPECT_EQ(browser->FileDirectory(), usb + "/karaoke");
  EXPECT_TRUE(messages.messages.empty());
}

// For options and player, a reported failure and an exception must end in the same message, and
// the exception must not leave the click handler.
TEST_F(Browser, TheThreeButtonsDispatchByIndexThroughTheWindows) {
  struct Case {
    // index picks the button, the three flags set the scene, and the rest are the expected counts
    // and message texts.
    int index;
    bool selected, succeeds, throws;
    int options, player, ended;
    std::vector<std::string> shown;
  };
  // The row {1, false, ...} is PLAY without a song: no opening and no message. In the failing rows
  // the count is still 1, because the window was tried.
  const Case cases[] = {
      {0, false, true, false, 1, 0, 0, {}},
      {0, false, false, false, 1, 0, 0, {kErrorLoadingForm2}},
      {0, false, true, true, 1, 0, 0, {kErrorLoadingForm2}},
      {1, true, true, false, 0, 1, 0, {}},
      {1, true, false, false, 0, 1, 0, {kErrorLoadingForm3}},
      {1, true, true, true, 0, 1, 0, {kErrorLoadingForm3}},
      {1, false, true, false, 0, 0, 0, {}},
      {2, true, true, false, 0, 0, 1, {}},
  };
  StorePath(songs);
  for (const Case &c : cases) {
    // One fixture serves all the rows, so counters and messages are reset in each. This happens
    // before the load, so a message given while loading would fail the row too.
    optionsShown = playerShown = programEnded = 0;
    showSucceeds = c.succeeds;
    throwOnShow = c.throws;
    messages.messages.clear();
    auto browser = LoadBrowser();
    if (c.selected) {
      Select(*browser, "my song.kar");
    }
    // Control names carry the index in brackets, so index 1 gives "Command1(1)".
    const std::string name = "Command1(" + std::to_string(c.index) + ")";
    Control<QPushButton>(*browser, name.c_str())->click();
    SCOPED_TRACE("button " + std::to_string(c.index));
    EXPECT_EQ(optionsShown, c.options);
    EXPECT_EQ(playerShown, c.player);
    EXPECT_EQ(programEnded, c.ended);
    std::vector<std::string> texts;
    for (const auto &message : messages.messages) {
      texts.push_back(message.text);
      EXPECT_EQ(message.title, "");
      EXPECT_EQ(message.icon, MessageIcon::None);
    }
    EXPECT_EQ(texts, c.shown);
  }
}

TEST_F(Browser, ThePlayerReadsTheSelectedFileAndTheSongInformation) {
  StorePath(songs);
  auto browser = LoadBrowser();
  Select(*browser, "my song.kar");
  // Calls the handler directly, without a button; the dispatch by clicks is covered by the table
  // test.
  browser->Command1_Click(1);
  ASSERT_EQ(playerShown, 1);
  EXPECT_EQ(playerSaw.directory, songs);
  EXPECT_EQ(playerSaw.fileName, "my song.kar");
  EXPECT_EQ(playerSaw.songInfo, "My Song\r\nSome Artist\r\n");
}

TEST_F(Browser, DoubleClickingAFileOpensThePlayer) {
  StorePath(songs);
  auto browser = LoadBrowser();
  auto *files = Control<FileListBox>(*browser, "File1");
  // The rectangle is in the viewport's coordinates, so the mouse events go to the viewport and not
  // to the list itself. Row 1 is OTHER.KAR.
  const QPoint where = files->visualItemRect(files->item(1)).center();
  // A real double click begins with a single one, so both are sent. The count of 1 shows that the
  // pair opens the player once.
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, where);
  QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, where);
  EXPECT_EQ(playerShown, 1);
  EXPECT_EQ(playerSaw.fileName, "OTHER.KAR");
  EXPECT_EQ(playerSaw.songInfo, "Other\r\n");
}

// Enter is tried in two places, and the count going from 1 to 2 shows that each press opened the
// player once.
TEST_F(Browser, EnterOnASongOrOnTheFocusedButtonOpensThePlayer) {
  StorePath(songs);
  auto browser = LoadBrowser();
  auto *files = Control<FileListBox>(*browser, "File1");
  files->setFocus();
  QTest::keyClick(files, Qt::Key_Down);
  QTest::keyClick(files, Qt::Key_Return);
  EXPECT_EQ(playerShown, 1);
  auto *play = Control<QPushButton>(*browser, "Command1(1)");
  play->setFocus();
  QTest::keyClick(play, Qt::Key_Return);
  EXPECT_EQ(playerShown, 2);
  EXPECT_EQ(playerSaw.fileName, "my song.kar");
}

TEST_F(Browser, WindowsNotBuiltYetAreSaidToBeNotAvailable) {
  StorePath(songs);
  // The window callbacks are left empty here, and pressing the buttons must give a message instead
  // of calling them.
  Form1 browser(settings, messages, BrowserWindows{}, drives);
  browser.Load(nullptr);
  browser.Command1_Click(0);
  // A song has to be selected first, since PLAY without one says nothing.
  Select(browser, "OTHER.KAR");
  browser.Command1_Click(1);
  std::vector<std::string> texts;
  for (const auto &message : messages.messages) {
    texts.push_back(message.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{kOptionsNotAvailable,
                                             kPlayerNotAvailable}));
}

// Closing the window has to reach the same callback as the Quit button, and exactly once.
TEST_F(Browser, TheCloseBoxEndsTheProgram) {
  StorePath(songs);
  auto browser = LoadBrowser();
  browser->close();
  EXPECT_EQ(programEnded, 1);
}

// Positions are given in twips, 1440 to the inch, and converted at the screen's own DPI, so the
// test is not tied to one resolution. At 96 DPI the window of 8055 by 5535 twips is 537 by 369
// pixels.
TEST_F(Browser, IsLaidOutFromTwipsWithItsCaptions) {
  StorePath(songs);
  auto browser = LoadBrowser();
  const double dpi = LogicalDpi(browser.get());
  EXPECT_EQ(browser->windowTitle(), "Cantalo Player 1.5");
  EXPECT_EQ(browser->size(),
            QSize(TwipsToPixels(8055, dpi), TwipsToPixels(5535, dpi)));
  struct Case {
    const char *name;
    int left, top, width, height;
  };
  const Case cases[] = {
      {"Dir1", 120, 1560, 3855, 1605},
      {"File1", 4080, 1560, 3855, 2010},
      {"Drive1", 120, 3240, 3855, 315},
      // The information labels' boxes, with their borders.
      {"Label1Box", 120, 3840, 3855, 1095},
      {"Label2Box", 4080, 3840, 3855, 1095},
      {"Command1(0)", 120, 5040, 975, 375},
      {"Command1(1)", 3480, 5040, 1095, 375},
      {"Command1(2)", 6960, 5040, 975, 375},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Control<QWidget>(*browser, c.name)->geometry(),
              TwipsRect(c.left, c.top, c.width, c.height, dpi))
        << c.name;
  }
  auto *image = Control<QLabel>(*browser, "Image1");
  // The position is the part of this rectangle that is used. The picture keeps its size of 225 by
  // 85 pixels at any DPI, so its size is checked apart.
  EXPECT_EQ(image->pos(), TwipsRect(2340, 0, 0, 0, dpi).topLeft());
  EXPECT_EQ(image->size(), QSize(225, 85));
  const std::pair<const char *, const char *> captions[] = {
      {"Label3(0)", "Song Info"}, {"Label3(1)", "File Info"},
      {"Label3(2)", "Song List"}, {"Label3(3)", "Karaoke Directory"},
      {"Command1(0)", "Options"}, {"Command1(1)", "PLAY"},
      {"Command1(2)", "Quit"}};
  for (const auto &[name, text] : captions) {
    QWidget *control = Control<QWidget>(*browser, name);
    // The table mixes labels and buttons, which have no common text function. The cast gives null
    // for a control that is not a label, and then it is read as a button.
    const QString shown = qobject_cast<QLabel *>(control) != nullptr
                              ? qobject_cast<QLabel *>(control)->text()
                              : qobject_cast<QPushButton *>(control)->text();
    EXPECT_EQ(shown, text) << name;
  }
}

// The screen's own left and top are added after the halving, so a second screen's offset does not
// affect the rounding.
TEST_F(Browser, CentresItselfOnTheScreenByTruncatedHalves) {
  StorePath(songs);
  auto browser = LoadBrowser();
  const QRect screen = browser->screen()->geometry();
  EXPECT_EQ(browser->pos(),
            QPoint(screen.left() + (screen.width() - browser->width()) / 2,
                   screen.top() + (screen.height() - browser->height()) / 2));
}

TEST_F(Browser, TheSplashShowsTheBrowserWhichDestroysIt) {
  StorePath(songs);
  auto *splash = new Form4();
  // Becomes null when the splash is deleted, which is how the test learns of it without touching a
  // dead object.
  QPointer<Form4> alive(splash);
  EXPECT_EQ(splash->windowTitle(), "Loading...");
  const double dpi = LogicalDpi(splash);
  EXPECT_EQ(splash->size(),
            QSize(TwipsToPixels(3375, dpi), TwipsToPixels(1305, dpi)));
  std::unique_ptr<Form1> browser;
  bool splashWasVisible = false;
  bool splashWasPainted = false;
  // The browser is made inside the callback but kept outside it, so it outlives the splash. The
  // two flags are noted there as well, because the browser's Load puts the splash away.
  splash->Load([&] {
    splashWasVisible = splash->isVisible();
    splashWasPainted = splash->Painted();
    browser =
        std::make_unique<Form1>(settings, messages, BrowserWindows{}, drives);
    browser->Load(splash);
  });
  EXPECT_TRUE(splashWasVisible);
  EXPECT_TRUE(splashWasPainted);
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  EXPECT_EQ(browser->FileDirectory(), songs);
  // The splash cannot be deleted at once, as its own Load is still running when the browser
  // unloads it. No event loop runs here, so the deferred deletion has to be sent by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

// What needs no events (the browser's controls) is built while the splash
// goes on the screen, before the browser loads.
TEST_F(Browser, TheSplashBuildsTheBrowserWhileItIsPutOnTheScreen) {
  StorePath(songs);
  auto *splash = new Form4();
  std::unique_ptr<Form1> browser;
  std::vector<std::string> steps;
  // The first function shows the browser and the second prepares it, but they run the other way
  // round: the recorded steps must begin with the preparation.
  splash->Load(
      [&] {
        steps.push_back(browser != nullptr ? "show built" : "show unbuilt");
        EXPECT_TRUE(splash->Painted());
        browser->Load(splash);
      },
      [&] {
        steps.push_back(splash->isVisible() ? "prepare visible"
                                            : "prepare hidden");
        browser = std::make_unique<Form1>(settings, messages, BrowserWindows{},
                                          drives);
      });
  EXPECT_EQ(steps, (std::vector<std::string>{"prepare visible", "show built"}));
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  EXPECT_EQ(browser->FileDirectory(), songs);
  // Building the form early must not cost an extra reading of the folder.
  EXPECT_EQ(Control<FileListBox>(*browser, "File1")->Reads(), 1);
  // Lets the deferred deletion of the splash take place before the test ends.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The browser shown and active, so that the keyboard reaches it.
void ShowActive(QWidget &window) {
  window.show();
  window.activateWindow();
  // Tells Qt directly which window is active, so that focus and shortcuts do not wait for the
  // window system.
  QApplication::setActiveWindow(&window);
}

TEST_F(Browser, CtrlQQuitsAndF5ReadsTheListsAgainKeepingTheSelection) {
  StorePath(songs);
  auto browser = LoadBrowser();
  ShowActive(*browser);
  Select(*browser, "OTHER.KAR");
  // "new song.kar" sorts before OTHER.KAR and moves it from row 1 to row 2, so the selection has
  // to be kept by name and not by row.
  WriteFile(songs + "/new song.kar", KaraokeFile({}, {"@TNew"}));
  ASSERT_TRUE(QDir(songs).mkdir("pop"));
  auto *files = Control<FileListBox>(*browser, "File1");
  QTest::keyClick(files, Qt::Key_F5);
  EXPECT_EQ(Songs(*browser), (QStringList{"my song.kar", "new song.kar",
                                          "OTHER.KAR", "plain.kar"}));
  EXPECT_EQ(browser->FileName(), "OTHER.KAR");
  auto *dirs = Control<DirListBox>(*browser, "Dir1");
  // The one F5, pressed in the song list, must refresh the folder list too.
  EXPECT_EQ(dirs->findItems("pop", Qt::MatchExactly).size(), 1);
  EXPECT_EQ(programEnded, 0);
  // Sent to the song list, not to the Quit button: the shortcut has to work wherever the focus is.
  QTest::keyClick(files, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(programEnded, 1);
}

// The folder list and the song list each read the folder they show once:
// at start-up, on opening a folder, going up, F5 (also when the folder shown
// has gone) and a burst of changes in the folder.
TEST_F(Browser, EachListReadsTheFolderShownOncePerChange) {
  struct Start {
    const char *what;
    QString stored; // empty: none stored (the first case), started in songs
  };
  // The order matters: the first case needs settings without a path, and once a later case has
  // stored one it stays.
  const Start starts[] = {{"current directory", QString()},
                          {"stored", songs},
                          {"gone", songs + "/removed"}};
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(songs));
  for (const Start &start : starts) {
    if (!start.stored.isEmpty()) {
      StorePath(start.stored);
    }
    auto browser = LoadBrowser();
    // In the "gone" case as well one reading is expected, so the search for a parent that exists
    // must not fill the lists on its way.
    EXPECT_EQ(Control<DirListBox>(*browser, "Dir1")->Reads(), 1) << start.what;
    EXPECT_EQ(Control<FileListBox>(*browser, "File1")->Reads(), 1)
        << start.what;
    EXPECT_EQ(Songs(*browser).size(), 3) << start.what;
  }
  QDir::setCurrent(before);

  StorePath(songs);
  auto browser = LoadBrowser();
  ShowActive(*browser);
  auto *dirs = Control<DirListBox>(*browser, "Dir1");
  auto *files = Control<FileListBox>(*browser, "File1");
  // Starts at 1 for the reading done while loading, and is then the expected total for both lists.
  int reads = 1;
  // Raises the expected total by one per action. As equality is checked, a list that was not read
  // fails just like one read twice.
  auto expectReads = [&](const char *after) {
    ++reads;
    EXPECT_EQ(dirs->Reads(), reads) << after;
    EXPECT_EQ(files->Reads(), reads) << after;
  };
  dirs->SetPath(songs + "/rock");
  expectReads("opening a folder");
  QTest::keyClick(files, Qt::Key_Backspace);
  expectReads("going up");
  QTest::keyClick(files, Qt::Key_F5);
  expectReads("F5");
  dirs->SetPath(songs + "/rock");
  expectReads("opening a folder");
  // Works because rock is empty. The browser is showing it at this moment, so F5 has to fall back
  // to the parent.
  ASSERT_TRUE(QDir(songs).rmdir("rock"));
  QTest::keyClick(files, Qt::Key_F5);
  expectReads("F5 on a folder that has gone");
  EXPECT_EQ(browser->FileDirectory(), songs);
  // The three signals come with no event handling between them, so they reach the form as one
  // burst.
  for (int change = 0; change < 3; ++change) {
    emit files->FolderChanged();
  }
  // Waits until the total first passes the old one; the check that follows then shows that three
  // signals gave one reading, not three.
  EXPECT_TRUE(QTest::qWaitFor([&] { return files->Reads() > reads; }, 10000));
  expectReads("a burst of changes");
}

// A song copied into the folder shown appears by itself, and a deleted one
// goes, through the toolkit's file-system watcher.
TEST_F(Browser, TheSongListFollowsChangesToTheFolderShown) {
  StorePath(songs);
  auto browser = LoadBrowser();
  auto *files = Control<FileListBox>(*browser, "File1");
  // The whole list is compared, so a folder still watched from before would fail as well.
  EXPECT_EQ(files->WatchedDirectories(), QStringList{songs});
  WriteFile(songs + "/copied in.kar", KaraokeFile({}, {"@TCopied"}));
  // The watcher reports through the event loop, so the test keeps events running until the song
  // appears, for ten seconds at the longest.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return Songs(*browser).contains("copied in.kar"); }, 10000));
  ASSERT_TRUE(QFile::remove(songs + "/plain.kar"));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return !Songs(*browser).contains("plain.kar"); }, 10000));
  // After moving between folders, the folder shown is the one followed.
  auto *dirs = Control<DirListBox>(*browser, "Dir1");
  dirs->SetPath(songs + "/rock");
  EXPECT_EQ(files->WatchedDirectories(), QStringList{songs + "/rock"});
  WriteFile(songs + "/rock/loud.kar", KaraokeFile({}, {"@TLoud"}));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return Songs(*browser).contains("loud.kar"); }, 10000));
  dirs->GoUp();
  EXPECT_EQ(files->WatchedDirectories(), QStringList{songs});
  ASSERT_TRUE(QDir(songs).mkdir("new folder"));
  // The watch is asked of the song list, but a new subfolder must show up in the folder list as
  // well.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return !dirs->findItems("new folder", Qt::MatchExactly).isEmpty();
      },
      10000));
  // Back in a folder that was left earlier, the renewed watch must still work.
  WriteFile(songs + "/back.kar", KaraokeFile({}, {"@TBack"}));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return Songs(*browser).contains("back.kar"); }, 10000));
}

TEST_F(Browser, AFolderThatCannotBeReadSaysSoInsteadOfShowingEmpty) {
  folders.unreadable = Bytes(songs + "/rock");
  StorePath(songs);
  auto browser = LoadBrowser();
  // The songs folder itself can be read, so any message after this comes from opening rock.
  EXPECT_TRUE(messages.messages.empty());
  Control<DirListBox>(*browser, "Dir1")->SetPath(songs + "/rock");
  // Both lists move to the folder, yet the user is told once. The reason at the end of the text is
  // the one the stub gives.
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            "The folder " + Bytes(songs) +
                "/rock cannot be read: permission denied.");
}

// Backspace goes up from the song list too, and the folder just left is the
// highlighted one; the folder's full path is the lists' tooltip.
TEST_F(Browser, BackspaceGoesUpFromEitherListAndHighlightsTheFolderLeft) {
  ASSERT_TRUE(QDir(songs).mkpath("rock/live"));
  // Starting two levels down leaves room to go up once from each list.
  StorePath(songs + "/rock/live");
  auto browser = LoadBrowser();
  auto *dirs = Control<DirListBox>(*browser, "Dir1");
  auto *files = Control<FileListBox>(*browser, "File1");
  EXPECT_EQ(dirs->toolTip(), songs + "/rock/live");
  EXPECT_EQ(files->toolTip(), songs + "/rock/live");
  QTest::keyClick(files, Qt::Key_Backspace);
  EXPECT_EQ(browser->FileDirectory(), songs + "/rock");
  // The highlight is on the folder just left, so Enter would lead straight back into it.
  EXPECT_EQ(dirs->currentItem()->text(), "live");
  QTest::keyClick(dirs, Qt::Key_Backspace);
  EXPECT_EQ(browser->FileDirectory(), songs);
  EXPECT_EQ(dirs->currentItem()->text(), "rock");
  // The tooltip has to follow each move, not just keep the path from loading.
  EXPECT_EQ(files->toolTip(), songs);
  QTest::keyClick(dirs, Qt::Key_Return); // Enter opens it again
  EXPECT_EQ(browser->FileDirectory(), songs + "/rock");
}

TEST_F(Browser, TheFocusedListIsMarked) {
  StorePath(songs);
  auto browser = LoadBrowser();
  ShowActive(*browser);
  auto *files = Control<FileListBox>(*browser, "File1");
  auto *dirs = Control<DirListBox>(*browser, "Dir1");
  // Searched for directly, not through Control, so that a missing mark ends the test before it is
  // used.
  auto *filesMark = browser->findChild<QFocusFrame *>("File1FocusMark");
  auto *dirsMark = browser->findChild<QFocusFrame *>("Dir1FocusMark");
  ASSERT_NE(filesMark, nullptr);
  ASSERT_NE(dirsMark, nullptr);
  // Focus is given as the Tab key would give it, and moving it must hide one mark and show the
  // other.
  files->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(filesMark->isVisible());
  EXPECT_FALSE(dirsMark->isVisible());
  // The mark has to cover the whole list, or its border would run through the rows.
  EXPECT_TRUE(filesMark->geometry().contains(files->geometry()));
  dirs->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(filesMark->isVisible());
  EXPECT_TRUE(dirsMark->isVisible());
}

// A text longer than its box scrolls in it; the box keeps its size.
TEST_F(Browser, AnInformationTextLongerThanItsBoxScrolls) {
  std::vector<std::string> info;
  for (int line = 1; line <= 12; ++line) {
    info.push_back("@IInformation line " + std::to_string(line));
  }
  WriteFile(songs + "/long.kar", KaraokeFile(info, {"@TLong"}));
  StorePath(songs);
  auto browser = LoadBrowser();
  browser->show();
  const double dpi = LogicalDpi(browser.get());
  auto *box = Control<QScrollArea>(*browser, "Label2Box");
  Select(*browser, "OTHER.KAR");
  QApplication::processEvents();
  // The short text comes first to show that the scroll bar is not simply always there.
  EXPECT_FALSE(box->verticalScrollBar()->isVisible());
  Select(*browser, "long.kar");
  // The label's new size and the scroll range are worked out while events are handled, so the bar
  // is not checked before that.
  QApplication::processEvents();
  EXPECT_EQ(box->geometry(), TwipsRect(4080, 3840, 3855, 1095, dpi));
  EXPECT_TRUE(box->verticalScrollBar()->isVisible());
  EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
  // The last line is in the label, so the text was not cut to fit the box.
  EXPECT_TRUE(LabelText(*browser, "Label2").endsWith("Information line 12\n"));
}

// Enlarged, the lists and the boxes grow, the buttons keep to the bottom
// edge; the size is remembered in section "Browser" when it was changed.
TEST_F(Browser, GrowsFromItsDesignSizeAndRemembersTheSize) {
  StorePath(songs);
  // +200 px, +100 px
  EXPECT_TRUE(settings.SetValue(kAppName, "Browser", "Width", "11055").Ok());
  EXPECT_TRUE(settings.SetValue(kAppName, "Browser", "Height", "7035").Ok());
  settings.writes.clear();
  auto browser = LoadBrowser();
  browser->show();
  const double dpi = LogicalDpi(browser.get());
  // The pixel numbers below hold at 96 DPI, where a pixel is 15 twips, so the test stops at any
  // other value.
  ASSERT_EQ(dpi, 96.0);
  // 11055 / 15 = 737 and 7035 / 15 = 469, which is 200 and 100 pixels more than the design size.
  // That design size, 537 by 369, is also the smallest allowed.
  EXPECT_EQ(browser->size(), QSize(737, 469));
  EXPECT_EQ(browser->minimumSize(), QSize(537, 369));
  struct Case {
    const char *name;
    int left, top, width, height; // design twips
    int dx, dy, dw, dh;           // pixels added
  };
  // The extra 200 by 100 pixels are shared out: each of the two columns gets 100 in width, and the
  // lists and the text boxes get 50 each in height. What stands below the lists moves down by 50,
  // the buttons by the full 100. PLAY moves right by half the extra width, Quit by all of it.
  const Case cases[] = {
      {"Dir1", 120, 1560, 3855, 1605, 0, 0, 100, 50},
      {"File1", 4080, 1560, 3855, 2010, 100, 0, 100, 50},
      {"Drive1", 120, 3240, 3855, 315, 0, 50, 100, 0},
      {"Label1Box", 120, 3840, 3855, 1095, 0, 50, 100, 50},
      {"Label2Box", 4080, 3840, 3855, 1095, 100, 50, 100, 50},
      {"Command1(0)", 120, 5040, 975, 375, 0, 100, 0, 0},
      {"Command1(1)", 3480, 5040, 1095, 375, 100, 100, 0, 0},
      {"Command1(2)", 6960, 5040, 975, 375, 200, 100, 0, 0},
  };
  for (const Case &c : cases) {
    // adjusted shifts edges, not sizes, so the right and bottom edges need the move and the growth
    // added together.
    EXPECT_EQ(Control<QWidget>(*browser, c.name)->geometry(),
              TwipsRect(c.left, c.top, c.width, c.height, dpi)
                  .adjusted(c.dx, c.dy, c.dx + c.dw, c.dy + c.dh))
        << c.name;
  }
  // 2340 twips are 156 pixels, and half of the extra width keeps the logo in the middle.
  EXPECT_EQ(Control<QLabel>(*browser, "Image1")->pos(), QPoint(156 + 100, 0));

  // Back at the design size, everything is where it was designed.
  browser->resize(537, 369);
  // The rectangles must be exactly the designed ones again; rounding carried over from the larger
  // size would show here.
  EXPECT_EQ(Control<QWidget>(*browser, "File1")->geometry(),
            TwipsRect(4080, 1560, 3855, 2010, dpi));
  EXPECT_EQ(Control<QWidget>(*browser, "Command1(2)")->geometry(),
            TwipsRect(6960, 5040, 975, 375, dpi));
  browser->resize(637, 419);
  browser->close();
  EXPECT_EQ(programEnded, 1);
  // The size is stored in twips: 637 * 15 = 9555 and 419 * 15 = 6285.
  EXPECT_EQ(settings.Value(kAppName, "Browser", "Width"), "9555");
  EXPECT_EQ(settings.Value(kAppName, "Browser", "Height"), "6285");
}

// The null check comes first, so that a picture missing from the resources is told apart from one
// of the wrong size.
TEST(Logo, IsA225By85PictureFromTheResources) {
  const QPixmap logo = LogoPicture();
  ASSERT_FALSE(logo.isNull());
  EXPECT_EQ(logo.size(), QSize(225, 85));
}

// Pixels are twips * dpi / 1440: 8055 * 96 / 1440 = 537 and 1500 * 120 / 1440 = 125.
TEST(FormLayout, ConvertsTwipsByTheLogicalDpiAndCentresByTruncation) {
  EXPECT_EQ(TwipsToPixels(8055, 96), 537);
  EXPECT_EQ(TwipsToPixels(1440, 96), 96);
  EXPECT_EQ(TwipsToPixels(8055, 144), 806); // 805.5, half to even
  EXPECT_EQ(TwipsToPixels(1500, 120), 125);
  // (1024 - 537) / 2 = 243.5 and (768 - 369) / 2 = 199.5, and both lose their fraction.
  EXPECT_EQ(CentredTopLeft(QRect(0, 0, 1024, 768), QSize(537, 369)),
            QPoint(243, 199));
  // The screen starts at 100, so the left edge is 100 - 50 = 50. Rounding down instead of towards
  // zero would make the top -1.
  EXPECT_EQ(CentredTopLeft(QRect(100, 0, 800, 600), QSize(900, 601)),
            QPoint(50, 0)); // larger than the screen: -50 and -0.5 truncate
}

TEST(LabelDisplayText, DecodesWindows1252AndBreaksLinesAtCarriageReturns) {
  // Carriage return and line feed together give one line break, not two, and a carriage return
  // alone gives one as well.
  EXPECT_EQ(LabelDisplayText("My Song\r\nSome Artist\r\n"),
            "My Song\nSome Artist\n");
  EXPECT_EQ(LabelDisplayText("a\rb"), "a\nb");
  // The bytes 0x93, 0x94 and 0x80 tell Windows-1252 from Latin-1, where they are control
  // characters and not quotation marks and the euro sign.
  EXPECT_EQ(LabelDisplayText("caf\xe9 \x93hi\x94 \x80"),
            QString::fromUtf8("café “hi” €"));
  EXPECT_EQ(LabelDisplayText(""), "");
}

TEST(BrowserOnTheCorpus, ListsOnlyKarFilesAndShowsARealSongsTexts) {
  CANTALO_REQUIRE_CORPUS();
  testing::MemorySettingsBacking settings;
  RecordingMessageBox messages;
  const QString corpus =
      QDir::cleanPath(QString::fromStdString(testing::CorpusDir().string()));
  EXPECT_TRUE(settings
                  .SetValue(kAppName, settings::kOptions, settings::kPath,
                            Bytes(corpus))
                  .Ok());
  // Declared before the form, whose drives are given its address, so it is still there when the
  // form is destroyed.
  DriveDirectories driveMemory;
  Form1 browser(settings, messages, BrowserWindows{},
                Drives{MountedVolumes(), &driveMemory});
  browser.Load(nullptr);
  auto *files = browser.findChild<FileListBox *>("File1");
  ASSERT_NE(files, nullptr);
  QStringList names;
  for (int row = 0; row < files->count(); ++row) {
    names.append(files->item(row)->text());
    // The case is ignored because names ending in .KAR belong in the list too.
    EXPECT_TRUE(names.back().endsWith(".kar", Qt::CaseInsensitive));
  }
  // Must hold before first() is called below, which needs a list that is not empty.
  ASSERT_TRUE(names.contains("bruce-springsteen-badlands.kar"));
  files->setCurrentItem(
      files->findItems("bruce-springsteen-badlands.kar", Qt::MatchExactly)
          .first());
  // Two title texts in track 2, three information texts in track 1.
  EXPECT_EQ(QString::fromStdString(browser.SongInfoText()).count("\r\n"), 2);
  // Each text ends in carriage return and line feed, so counting the pairs counts the texts.
  EXPECT_EQ(QString::fromStdString(browser.FileInfoText()).count("\r\n"), 3);
  EXPECT_TRUE(messages.messages.empty());
}

// The folder shown is removed, with its songs, while the browser shows it:
// selecting and PLAY say the file cannot be read, no player opens, and the
// browser goes on in another folder.
TEST_F(Browser, AFolderRemovedWhileShownGivesMessagesAndTheBrowserGoesOn) {
  StorePath(songs);
  auto browser = LoadBrowser();
  Select(*browser, "OTHER.KAR");
  ASSERT_EQ(LabelText(*browser, "Label1"), "Other\n");
  // No events are handled between this and the next selection, so the list still shows the songs
  // that are gone and one of them can be selected.
  ASSERT_TRUE(QDir(songs).removeRecursively());
  messages.messages.clear();
  Select(*browser, "my song.kar");
  Control<QPushButton>(*browser, "Command1(1)")->click();
  EXPECT_EQ(playerShown, 0);
  // One message comes from selecting the song and one from PLAY, so the failed reading does not
  // turn the button off.
  ASSERT_EQ(messages.messages.size(), 2u);
  for (const auto &message : messages.messages) {
    // rfind with position 0 looks at the start of the text only, so this checks how the message
    // begins and leaves the rest open.
    EXPECT_EQ(message.text.rfind("The file " + Bytes(songs) +
                                     "/my song.kar could not be read.",
                                 0),
              0u)
        << message.text;
  }
  // A folder beside the removed one, so the browser has to leave the lost path altogether.
  ASSERT_TRUE(QDir(root).mkpath("again"));
  WriteFile(root + "/again/back.kar", KaraokeFile({"@IBack"}, {"@TBack"}));
  Control<DirListBox>(*browser, "Dir1")->SetPath(root + "/again");
  Select(*browser, "back.kar");
  Control<QPushButton>(*browser, "Command1(1)")->click();
  // The first opening in this test: the two failures before it left nothing behind that stops a
  // good song.
  EXPECT_EQ(playerShown, 1);
  EXPECT_EQ(playerSaw.songInfo, "Back\r\n");
}

} // namespace
} // namespace cantalo
