/*
 * Drives the browser window with a library panel attached, through its real widgets looked up by
 * object name, and checks search, singer queue, history, rescanning and recovery from a damaged
 * library. The fixture writes three songs and indexes them; a test then calls Open before it
 * touches any control. Calling Open again builds a new window and panel on the same files and
 * settings, which stands for the next run. The player is replaced by a callback that records the
 * paths it is given.
 */
#include "browser/ui/form1.h"
#include "browser/ui/librarypanel.h"
#include "files/drivepaths.h"
#include "library/songlibrary.h"
#include "platform/qt/filelistbox.h"
#include "settings/queuesettings.h"
#include "settings/settingskeys.h"

#include "librarysongs.h"
#include "support/tempdir.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

// The song library, its search and the queue in the browser window, on a
// real library file and real song files.
namespace cantalo {
namespace {

namespace fs = std::filesystem;
using testing::LibrarySong;
using testing::RecordingMessageBox;
using testing::WriteSong;

// Members are destroyed in reverse order, so the browser goes before the drives, messages and
// settings it was built with, and the temporary folder goes last.
class LibraryBrowser : public ::testing::Test {
protected:
  void SetUp() override {
    songs = dir.Path() / "songs";
    WriteSong(songs / "rain.kar",
              LibrarySong("Rain All Day", "The Clouds", {"wet"}));
    WriteSong(songs / "sun.kar", LibrarySong("Sunny", "", {"dry"}));
    // Lies in a subfolder, so the song list of the start folder does not show it but a search
    // does.
    WriteSong(songs / "other" / "deep.kar",
              LibrarySong("Deep Rain", "", {"down"}));
    files.library = (dir.Path() / "library.sqlite").string();
    files.store = (dir.Path() / "karaoke.sqlite").string();
    // Local to SetUp, so this library object is gone before a window opens the same file.
    SongLibrary library;
    ASSERT_TRUE(library.Open(files.library).status.Ok());
    ASSERT_TRUE(library.AddFolder(songs.string()).Ok());
    // The saved path makes the window start in this folder; the helpers pick songs there without
    // navigating first.
    EXPECT_TRUE(settings
                    .SetValue(kAppName, settings::kOptions, settings::kPath,
                              songs.string())
                    .Ok());
  }

  void Open() {
    // Cleared before the window goes, because the panel was made for that window.
    panel = nullptr;
    browser.reset();
    BrowserWindows windows;
    windows.showPlayer = [this](Form1 &, const ChosenSong &song) {
      playerSaw.push_back(song.directory + "/" + song.fileName);
      return true;
    };
    windows.endProgram = [] {};
    browser =
        std::make_unique<Form1>(settings, messages, std::move(windows), drives);
    browser->Load(nullptr);
    panel = new LibraryPanel(*browser, settings, messages, files);
    // Without this wait a test could look at counts and results while the scan is still running.
    panel->WaitForScan();
  }

  // Searches the whole widget tree by name and type. EXPECT is used because a fatal assertion
  // cannot stand in a function that returns a value.
  template <typename T> T *Control(const char *name) {
    T *control = browser->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  QStringList Items(const char *list) {
    QStringList texts;
    auto *widget = Control<QListWidget>(list);
    for (int row = 0; row < widget->count(); ++row) {
      texts << widget->item(row)->text();
    }
    return texts;
  }

  void SelectSong(const QString &name) {
    auto *list = Control<FileListBox>("File1");
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found.first());
  }

  // Works on the folder shown, so the song must be in its list. Song and singer have to be set
  // before the click that queues them.
  void Queue(const QString &song, const QString &singer) {
    SelectSong(song);
    Control<QLineEdit>("SingerName")->setText(singer);
    Control<QPushButton>("AddToQueue")->click();
  }

  testing::TempDir dir;
  fs::path songs;
  LibraryFiles files;
  testing::MemorySettingsBacking settings;
  RecordingMessageBox messages;
  DriveDirectories driveMemory;
  Drives drives{MountedVolumes(), &driveMemory};
  std::unique_ptr<Form1> browser;
  LibraryPanel *panel = nullptr;
  std::vector<std::string> playerSaw;
};

TEST_F(LibraryBrowser, SearchShowsResultsInTheSongListsPlaceAsYouType) {
  Open();
  auto *box = Control<QLineEdit>("SearchBox");
  auto *results = Control<QListWidget>("SearchResults");
  auto *songList = Control<FileListBox>("File1");
  EXPECT_EQ(box->placeholderText(), "Search 3 songs");
  // isVisibleTo asks whether the widget would show if the window did, so the answer does not
  // depend on the window being on screen.
  EXPECT_FALSE(results->isVisibleTo(browser.get()));
  QTest::keyClicks(box, "ra");
  EXPECT_TRUE(results->isVisibleTo(browser.get()));
  EXPECT_FALSE(songList->isVisibleTo(browser.get()));
  // A song without an artist shows its title alone, with no dash.
  EXPECT_EQ(Items("SearchResults"),
            (QStringList{"Deep Rain", "Rain All Day \u2013 The Clouds"}));
  // The result in the song list's place, as large.
  EXPECT_EQ(results->geometry(), songList->geometry());

  // Selecting a result takes the browser to the song's own folder, here from songs to songs/other.
  results->setCurrentRow(0);
  EXPECT_EQ(PathBytes(browser->FileDirectory()), (songs / "other").string());
  EXPECT_EQ(browser->FileName(), "deep.kar");
  EXPECT_TRUE(Control<QLabel>("Label1")->text().contains("Deep Rain"));
  EXPECT_TRUE(Control<QLabel>("Label2")->text().contains("A test song"));

  QTest::keyClick(results, Qt::Key_Return);
  // Exactly one entry: Return started the player, and selecting the row before it did not.
  EXPECT_EQ(playerSaw,
            std::vector<std::string>{(songs / "other" / "deep.kar").string()});
  browser->Command1_Click(1);
  EXPECT_EQ(playerSaw.size(), 2u);

  QTest::keyClick(results, Qt::Key_Escape);
  EXPECT_FALSE(results->isVisibleTo(browser.get()));
  EXPECT_TRUE(songList->isVisibleTo(browser.get()));
  EXPECT_TRUE(box->text().isEmpty());
  // Leaving the search also undoes the move to songs/other and the choice of deep.kar.
  EXPECT_EQ(PathBytes(browser->FileDirectory()), songs.string());
  EXPECT_TRUE(browser->FileName().isEmpty());
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(LibraryBrowser, EmptyingTheSearchBoxGivesTheFolderViewBack) {
  Open();
  auto *box = Control<QLineEdit>("SearchBox");
  QTest::keyClicks(box, "s");
  // The s that ends "The Clouds" does not count as a match for "s".
  EXPECT_EQ(Items("SearchResults"), QStringList{"Sunny"});
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_TRUE(Control<FileListBox>("File1")->isVisibleTo(browser.get()));
  EXPECT_FALSE(
      Control<QListWidget>("SearchResults")->isVisibleTo(browser.get()));
}

TEST_F(LibraryBrowser, QueueTakesSingersInTurnAndIsKeptForTheNextRun) {
  Open();
  auto *queuePanel = Control<QWidget>("QueuePanel");
  EXPECT_FALSE(queuePanel->isVisibleTo(browser.get()));
  // Measured while the queue panel is hidden, as the base for the growth checked below.
  const int narrow = browser->width();
  Queue("rain.kar", "Ann");
  Queue("sun.kar", "Ann");
  Queue("rain.kar", "Bob");
  EXPECT_TRUE(queuePanel->isVisibleTo(browser.get()));
  // The window grew by the panel, and the designed area kept its size.
  EXPECT_EQ(browser->width(), narrow + queuePanel->width());
  EXPECT_EQ(Control<FileListBox>("File1")->geometry().right() <
                queuePanel->geometry().left(),
            true);
  // Ann queued twice before Bob, yet his song comes between hers: Ann, Bob, Ann.
  EXPECT_EQ(Items("QueueList"),
            (QStringList{"Ann: Rain All Day \u2013 The Clouds",
                         "Bob: Rain All Day \u2013 The Clouds", "Ann: Sunny"}));
  EXPECT_EQ(Control<QLabel>("RotationOrder")->text(), "Rotation: Ann, Bob");
  // Queueing a song turned the queue's advance on.
  QueueSettings queue;
  EXPECT_FALSE(ReadQueueSettings(settings, queue).Any());
  EXPECT_TRUE(queue.autoAdvance);

  Control<QListWidget>("QueueList")->setCurrentRow(0);
  Control<QPushButton>("RemoveFromQueue")->click();
  EXPECT_EQ(Items("QueueList").size(), 2);

  Open();
  // The new panel was given no songs, so these come from what was stored, with the removal of row
  // 0 included.
  EXPECT_EQ(Items("QueueList"),
            (QStringList{"Bob: Rain All Day \u2013 The Clouds", "Ann: Sunny"}));
  EXPECT_TRUE(Control<QWidget>("QueuePanel")->isVisibleTo(browser.get()));
  Control<QPushButton>("ClearQueue")->click();
  EXPECT_TRUE(Items("QueueList").isEmpty());
}

// The songs sung are listed newest first with the singer's score when they
// were scored; a queued song shows its singer's best score on it; both are
// kept for the next run.
TEST_F(LibraryBrowser, SungSongsListedWithTheirScoresAndEachSingersBest) {
  Open();
  EXPECT_TRUE(Items("HistoryList").isEmpty());
  Queue("rain.kar", "Ann");
  Queue("sun.kar", "Bob");
  Queue("rain.kar", "Ann");
  Queue("rain.kar", "Bob");
  // Singers alternate, so this takes Ann's first song and the next call takes Bob's "Sunny".
  std::optional<QueueEntry> next = panel->TakeNextSong();
  ASSERT_TRUE(next);
  panel->Sung(*next, 7900);
  next = panel->TakeNextSong();
  ASSERT_TRUE(next);
  panel->Sung(*next); // not scored
  const QStringList sung{"Bob: Sunny",
                         "Ann: Rain All Day \u2013 The Clouds  7,900"};
  EXPECT_EQ(Items("HistoryList"), sung);
  // The best score belongs to singer and song together: Ann's 7,900 marks her second turn at the
  // song but not Bob's entry for it.
  EXPECT_EQ(Items("QueueList"),
            (QStringList{"Ann: Rain All Day \u2013 The Clouds  (best 7,900)",
                         "Bob: Rain All Day \u2013 The Clouds"}));
  Open();
  EXPECT_EQ(Items("HistoryList"), sung);
  EXPECT_EQ(Items("QueueList").front(),
            "Ann: Rain All Day \u2013 The Clouds  (best 7,900)");
}

TEST_F(LibraryBrowser, QueueSkipsASongWhoseFileIsGoneAndSaysSo) {
  Open();
  Queue("rain.kar", "Ann");
  Queue("sun.kar", "Bob");
  // Removed after queueing, so the loss is met when the song's turn comes.
  fs::remove(songs / "rain.kar");
  const std::optional<QueueEntry> next = panel->TakeNextSong();
  ASSERT_TRUE(next);
  // One call passes over Ann's entry and returns Bob's.
  EXPECT_EQ(next->path, (songs / "sun.kar").string());
  EXPECT_TRUE(panel->Note().contains("Skipped \u201cRain All Day\u201d (Ann)"))
      << panel->Note().toStdString();
  // The browser has the next song chosen, for the player.
  EXPECT_EQ(browser->FileName(), "sun.kar");
  // Both entries have left the queue, the skipped one too, so nothing is returned.
  EXPECT_FALSE(panel->TakeNextSong());
}

TEST_F(LibraryBrowser, RescanFindsAddedSongsAndForgetsGoneOnes) {
  Open();
  WriteSong(songs / "new.kar", LibrarySong("Brand New", "", {"fresh"}));
  fs::remove(songs / "sun.kar");
  panel->Rescan();
  panel->WaitForScan();
  auto *box = Control<QLineEdit>("SearchBox");
  box->setText("brand");
  EXPECT_EQ(Items("SearchResults"), QStringList{"Brand New"});
  box->setText("sunny");
  EXPECT_TRUE(Items("SearchResults").isEmpty());
  // One song added and one removed leave three again, so the count alone would not show the
  // rescan; the two searches do.
  EXPECT_EQ(box->placeholderText(), "Search 3 songs");
}

TEST_F(LibraryBrowser, DamagedLibrarySetAsideWithAMessageAndBuiltAgain) {
  // Replaces the library made in SetUp before a window has opened it; the queue's store is another
  // file.
  testing::WriteFile(files.library, std::string(5000, 'x'));
  Open();
  // Fatal, since the next line reads the first message.
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_NE(messages.messages[0].text.find("set aside"), std::string::npos);
  EXPECT_TRUE(fs::exists(files.library + ".damaged-1"));
  // The new library has no folders yet; Ctrl+L adds the one shown.
  panel->AddFolderShown();
  panel->WaitForScan();
  Control<QLineEdit>("SearchBox")->setText("rain");
  // "Rain All Day" and "Deep Rain": adding the folder takes in its subfolder as well.
  EXPECT_EQ(Items("SearchResults").size(), 2);
}

} // namespace
} // namespace cantalo
