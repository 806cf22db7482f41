#include "files/drivepaths.h"
#include "platform/qt/dirlistbox.h"
#include "platform/qt/drivelistbox.h"
#include "platform/qt/filelistbox.h"
#include "platform/qt/folderlisting.h"

#include "browser/karaokefiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>

namespace cantalo {
namespace {

QStringList Entries(const QListWidget &list) {
  QStringList texts;
  for (int row = 0; row < list.count(); ++row) {
    texts.append(list.item(row)->text());
  }
  return texts;
}

class ListBoxes : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    root = QDir::cleanPath(temp.path());
  }
  void Touch(const QString &name) {
    testing::WriteFile(QFile::encodeName(root + "/" + name).toStdString(), "");
  }

  QTemporaryDir temp;
  QString root;
};

// A folder list and a song list sharing one reading of each folder, held
// until their paths are set.
struct SharedLists {
  SharedLists() {
    dirs.ShareReadings(&listing);
    files.ShareReadings(&listing);
  }
  FolderListing listing;
  DriveDirectories memory;
  DirListBox dirs{{"/"}, memory, nullptr, FirstRead::Held};
  FileListBox files{nullptr, FirstRead::Held};
};

TEST_F(ListBoxes, FileListMatchesItsPatternInAnyLetterCase) {
  for (const char *name : {"b.Kar", "SONG.KAR", "a.kar", "notes.txt",
                           "tune.mid", ".hidden.kar", "kar", "x.kar.bak"}) {
    Touch(name);
  }
  ASSERT_TRUE(QDir(root).mkdir("folder.kar"));

  FileListBox files;
  files.SetPattern("*.kar");
  files.SetPath(root);
  EXPECT_EQ(Entries(files), (QStringList{"a.kar", "b.Kar", "SONG.KAR"}));
  EXPECT_TRUE(files.FileName().isEmpty());

  files.SetPattern("*.mid;*.TXT");
  EXPECT_EQ(Entries(files), (QStringList{"notes.txt", "tune.mid"}));
}

TEST_F(ListBoxes, FileListNotifiesSelectionButNotANewPath) {
  Touch("a.kar");
  Touch("b.kar");
  FileListBox files;
  files.SetPattern("*.kar");
  files.SetPath(root);
  QSignalSpy selection(&files, &FileListBox::SelectionChanged);

  files.setCurrentRow(1);
  EXPECT_EQ(selection.count(), 1);
  EXPECT_EQ(files.FileName(), "b.kar");

  files.SetPath(root); // the same folder read afresh
  EXPECT_EQ(selection.count(), 1);
  EXPECT_TRUE(files.FileName().isEmpty());
}

TEST_F(ListBoxes, FileListArrowsSelectFromTheFirstFileAndEnterActivates) {
  Touch("a.kar");
  Touch("b.kar");
  FileListBox files;
  files.SetPattern("*.kar");
  files.SetPath(root);
  files.show();
  files.setFocus();
  QSignalSpy selection(&files, &FileListBox::SelectionChanged);
  QSignalSpy activated(&files, &FileListBox::Activated);

  QTest::keyClick(&files, Qt::Key_Return); // nothing selected: nothing opens
  EXPECT_EQ(activated.count(), 0);
  QTest::keyClick(&files, Qt::Key_Down);
  EXPECT_EQ(files.FileName(), "a.kar");
  QTest::keyClick(&files, Qt::Key_Down);
  EXPECT_EQ(files.FileName(), "b.kar");
  EXPECT_EQ(selection.count(), 2);
  QTest::keyClick(&files, Qt::Key_Return);
  EXPECT_EQ(activated.count(), 1);
}

TEST_F(ListBoxes, FileListDoubleClickSelectsThenActivates) {
  Touch("a.kar");
  FileListBox files;
  files.SetPattern("*.kar");
  files.SetPath(root);
  files.show();
  QSignalSpy selection(&files, &FileListBox::SelectionChanged);
  QSignalSpy activated(&files, &FileListBox::Activated);

  const QPoint where = files.visualItemRect(files.item(0)).center();
  QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, where);
  QTest::mouseDClick(files.viewport(), Qt::LeftButton, {}, where);
  EXPECT_EQ(selection.count(), 1);
  EXPECT_EQ(activated.count(), 1);
}

TEST_F(ListBoxes, DirListShowsTheWayDownAndTheSubfolders) {
  ASSERT_TRUE(QDir(root).mkpath("songs/rock"));
  ASSERT_TRUE(QDir(root).mkpath("songs/Pop"));
  ASSERT_TRUE(QDir(root).mkpath("songs/.cache"));
  Touch("songs/file.kar");
  DriveDirectories memory;
  DirListBox dirs({QFile::encodeName(root).toStdString()}, memory);
  QSignalSpy changed(&dirs, &DirListBox::PathChanged);

  dirs.SetPath(root + "/songs/");
  EXPECT_EQ(dirs.Path(), root + "/songs");
  EXPECT_EQ(Entries(dirs), (QStringList{root, "songs", "Pop", "rock"}));
  EXPECT_EQ(dirs.currentItem()->text(), "songs");
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), root + "/songs");

  dirs.SetPath(root + "/songs"); // unchanged: no notice
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(ListBoxes, DirListOpensTheNearestExistingParentOfAMissingFolder) {
  ASSERT_TRUE(QDir(root).mkpath("songs"));
  DriveDirectories memory;
  DirListBox dirs({"/"}, memory);
  dirs.SetPath(root + "/songs/gone/deeper");
  EXPECT_EQ(dirs.Path(), root + "/songs");
}

TEST_F(ListBoxes, DirListKeyboardOpensWithEnterAndGoesUpWithBackspace) {
  ASSERT_TRUE(QDir(root).mkpath("songs/rock"));
  DriveDirectories memory;
  DirListBox dirs({QFile::encodeName(root).toStdString()}, memory);
  dirs.SetPath(root + "/songs");
  dirs.show();
  dirs.setFocus();

  QTest::keyClick(&dirs, Qt::Key_Down); // highlights "rock" only
  EXPECT_EQ(dirs.Path(), root + "/songs");
  QTest::keyClick(&dirs, Qt::Key_Return);
  EXPECT_EQ(dirs.Path(), root + "/songs/rock");
  QTest::keyClick(&dirs, Qt::Key_Backspace);
  QTest::keyClick(&dirs, Qt::Key_Backspace);
  EXPECT_EQ(dirs.Path(), root);
  QTest::keyClick(&dirs, Qt::Key_Backspace); // the drive's top: stays
  EXPECT_EQ(dirs.Path(), root);
}

TEST_F(ListBoxes, DirListDoubleClickOpensAFolder) {
  ASSERT_TRUE(QDir(root).mkpath("rock"));
  DriveDirectories memory;
  DirListBox dirs({"/"}, memory);
  dirs.SetPath(root);
  dirs.show();
  QListWidgetItem *rock = dirs.item(dirs.count() - 1);
  ASSERT_EQ(rock->text(), "rock");
  const QPoint where = dirs.visualItemRect(rock).center();
  QTest::mouseClick(dirs.viewport(), Qt::LeftButton, {}, where);
  EXPECT_EQ(dirs.Path(), root);
  QTest::mouseDClick(dirs.viewport(), Qt::LeftButton, {}, where);
  EXPECT_EQ(dirs.Path(), root + "/rock");
}

TEST_F(ListBoxes, DirListReturnsToEachDrivesLastDirectory) {
  ASSERT_TRUE(QDir(root).mkpath("usb/songs"));
  ASSERT_TRUE(QDir(root).mkpath("other"));
  const QString usb = root + "/usb";
  DriveDirectories memory;
  DirListBox dirs({"/", QFile::encodeName(usb).toStdString()}, memory);

  dirs.SetDrive(usb); // at first the mount point
  EXPECT_EQ(dirs.Path(), usb);
  dirs.SetPath(usb + "/songs");
  dirs.SetPath(root + "/other"); // on the drive "/"
  dirs.SetDrive(usb);
  EXPECT_EQ(dirs.Path(), usb + "/songs");
  dirs.SetDrive("/");
  EXPECT_EQ(dirs.Path(), root + "/other");
}

TEST(DriveListBox, ShowsTheDriveOfAPathAndNotifiesOnlyAChange) {
  DriveListBox drives({{"/", ""}, {"/media/usb", "SONGS"}, {"/work", ""}});
  QSignalSpy changed(&drives, &DriveListBox::DriveChanged);
  EXPECT_EQ(drives.Drive(), "/");
  EXPECT_EQ(drives.itemText(1), "/media/usb  [SONGS]");

  drives.SetDrive("/media/usb/karaoke/rock");
  EXPECT_EQ(drives.Drive(), "/media/usb");
  drives.SetDrive("/media/usb");
  drives.SetDrive("/workshop/x");
  EXPECT_EQ(drives.Drive(), "/");
  drives.setCurrentIndex(2); // the user picks /work
  EXPECT_EQ(drives.Drive(), "/work");
  ASSERT_EQ(changed.count(), 3);
  EXPECT_EQ(changed.at(0).at(0).toString(), "/media/usb");
  EXPECT_EQ(changed.at(1).at(0).toString(), "/");
  EXPECT_EQ(changed.at(2).at(0).toString(), "/work");
}

TEST(MountedVolumes, PutsTheRootFirstAndListsEachMountPointOnce) {
  const std::vector<Volume> volumes = MountedVolumes();
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes.front().mountPoint, "/");
  for (std::size_t i = 1; i < volumes.size(); ++i) {
    EXPECT_LT(volumes[i - 1].mountPoint, volumes[i].mountPoint);
    EXPECT_FALSE(volumes[i].mountPoint.startsWith("/proc"));
    EXPECT_FALSE(volumes[i].mountPoint.startsWith("/sys"));
  }
}

// Reading the lists again keeps what the user had: the song selected, the
// folder highlighted; a selected song that has gone leaves no selection.
// The folder list reads the folder once for both lists: the song list set
// to the same folder in the same turn of the event loop takes its files,
// matched and sorted as it would read them itself; a later reading is its
// own.
TEST_F(ListBoxes, TheTwoListsShareOneReadingOfTheFolder) {
  for (const char *name : {"b.KAR", "a.kar", "c.mid", ".hidden.kar", "D.Kar"}) {
    Touch(name);
  }
  ASSERT_TRUE(QDir(root).mkpath("zeta"));
  ASSERT_TRUE(QDir(root).mkpath("Alpha"));
  ASSERT_TRUE(QDir(root).mkpath("sub.kar")); // a folder, not a song
  SharedLists lists;
  auto &[listing, memory, dirs, files] = lists;
  files.SetPattern("*.kar");
  dirs.SetPath(root);
  files.SetPath(root);
  dirs.ReleaseReads();
  files.ReleaseReads();
  EXPECT_EQ(listing.Reads(), 1);
  EXPECT_EQ(Entries(files), (QStringList{"a.kar", "b.KAR", "D.Kar"}));
  EXPECT_EQ(Entries(dirs).mid(Entries(dirs).size() - 3),
            (QStringList{"Alpha", "sub.kar", "zeta"}));

  FileListBox alone;
  alone.SetPattern("*.kar");
  alone.SetPath(root);
  EXPECT_EQ(Entries(alone), Entries(files));

  // Taken once: reading again alone reads the folder itself.
  Touch("e.kar");
  files.Reread();
  EXPECT_EQ(listing.Reads(), 1);
  EXPECT_EQ(Entries(files).size(), 4);
  // A reading from an earlier turn of the event loop is not taken.
  dirs.Reread();
  EXPECT_EQ(listing.Reads(), 2);
  Touch("f.kar");
  QCoreApplication::processEvents();
  files.Reread();
  EXPECT_EQ(Entries(files).size(), 5);
}

// Names that are not valid UTF-8 (Latin-1 "été.kar", "Müller.kar"), which
// the toolkit's own listing leaves out, are listed in their place in the
// order, shown with the replacement mark for each byte it cannot read, and
// keep their bytes, alone and from a reading shared with the folder list.
TEST_F(ListBoxes, NonUtf8NamesAreListedInOrderAndKeepTheirBytes) {
  const QByteArray ete = "\xE9t\xE9.kar";
  const QByteArray muller = "M\xFCller.kar";
  const std::string folder = QFile::encodeName(root).toStdString();
  for (const QByteArray &name :
       {ete, muller, QByteArray("a.kar"), QByteArray("z.kar"),
        QByteArray("\xE9.mid"), QByteArray(".\xE9.kar")}) {
    testing::WriteFile(folder + "/" + name.toStdString(), "");
  }
  ASSERT_TRUE(QDir().mkdir(QFile::decodeName(QFile::encodeName(root) + "/") +
                           "folder.kar"));
  const QString eteShown = QFile::decodeName(ete);
  const QString mullerShown = QFile::decodeName(muller);
  EXPECT_EQ(eteShown, QString::fromUtf8("\uFFFDt\uFFFD.kar"));

  FileListBox alone;
  alone.SetPattern("*.kar");
  alone.SetPath(root);
  SharedLists lists;
  lists.files.SetPattern("*.kar");
  lists.dirs.SetPath(root);
  lists.files.SetPath(root);
  lists.dirs.ReleaseReads();
  lists.files.ReleaseReads();
  for (FileListBox *files : {&alone, &lists.files}) {
    EXPECT_EQ(Entries(*files),
              (QStringList{"a.kar", mullerShown, "z.kar", eteShown}));
    EXPECT_TRUE(files->FileNameBytes().isEmpty());
    QListWidgetItem *found = files->FindFile(ete);
    ASSERT_NE(found, nullptr);
    files->setCurrentItem(found);
    EXPECT_EQ(files->FileName(), eteShown);
    EXPECT_EQ(files->FileNameBytes(), ete);
    // Reading again keeps it selected by its bytes.
    files->Reread();
    EXPECT_EQ(files->FileNameBytes(), ete);
    EXPECT_EQ(files->FindFile("a.kar"), files->item(0));
    EXPECT_EQ(files->FindFile("\xE9.kar"), nullptr);
  }
}

TEST_F(ListBoxes, ReadingAgainKeepsTheSelectionAndTheHighlight) {
  Touch("a.kar");
  Touch("b.kar");
  ASSERT_TRUE(QDir(root).mkpath("one"));
  ASSERT_TRUE(QDir(root).mkpath("two"));
  FileListBox files;
  files.SetPattern("*.kar");
  files.SetPath(root);
  files.setCurrentItem(files.item(1));
  QSignalSpy selection(&files, &FileListBox::SelectionChanged);
  Touch("c.kar");
  files.Reread();
  EXPECT_EQ(Entries(files), (QStringList{"a.kar", "b.kar", "c.kar"}));
  EXPECT_EQ(files.FileName(), "b.kar");
  ASSERT_TRUE(QFile::remove(root + "/b.kar"));
  files.Reread();
  EXPECT_TRUE(files.FileName().isEmpty());
  EXPECT_EQ(selection.count(), 0);

  DriveDirectories memory;
  DirListBox dirs({QFile::encodeName(root).toStdString()}, memory);
  dirs.SetPath(root);
  const auto two = dirs.findItems("two", Qt::MatchExactly);
  ASSERT_EQ(two.size(), 1);
  dirs.setCurrentItem(two.first());
  ASSERT_TRUE(QDir(root).mkpath("three"));
  dirs.Reread();
  EXPECT_EQ(dirs.currentItem()->text(), "two");
  EXPECT_EQ(dirs.findItems("three", Qt::MatchExactly).size(), 1);
}

// The song list matches the shared reading of the folder exactly as the
// folder's own name filters do: with any letter case, across patterns of
// plain endings (compared directly) and of other wildcards, and for names
// whose endings are not ASCII (a Kelvin sign, a long s, accents).
TEST_F(ListBoxes, TheSharedReadingMatchesPatternsAsTheFolderDoes) {
  const QStringList names = {
      "a.kar",
      "B.KAR",
      "c.Kar",
      "d.kAr",
      "e.kar.bak",
      "f.ka",
      "kar",
      "g.k ar",
      "h.kar ",
      "i kar",
      "j..kar",
      "k.mid",
      "l.MID",
      "m.txt",
      QStringLiteral("\u00c4rger.kar"),
      QStringLiteral("n.\u212aar"), // Kelvin sign for the K
      QStringLiteral("o.KA\u017f"), // a long s
      QStringLiteral("p.k\u00e4r"),
      "q.kmr",
      "r.kbr",
      "nodot",
      "s.",
      "t.[kar]"};
  for (const QString &name : names) {
    Touch(name);
  }
  ASSERT_TRUE(QDir(root).mkpath("folder.kar"));
  const char *patterns[] = {"*.kar",     "*.KAR;*.mid", "*.*",      "*",
                            "a*.kar",    "*.k?r",       "*.k[am]r", "*kar",
                            "*.kar;*.s", "*r",          "*.TXT",    "*ss"};
  for (const char *pattern : patterns) {
    SharedLists lists;
    auto &[listing, memory, dirs, files] = lists;
    files.SetPattern(pattern);
    dirs.SetPath(root);
    files.SetPath(root);
    dirs.ReleaseReads();
    files.ReleaseReads();
    ASSERT_EQ(listing.Reads(), 1) << pattern;

    FileListBox alone;
    alone.SetPattern(pattern);
    alone.SetPath(root);
    EXPECT_EQ(Entries(files), Entries(alone)) << pattern;
  }
  // Which names are songs (in the order of the run's locale, so compared
  // apart from it).
  FileListBox songs;
  songs.SetPattern("*.kar");
  songs.SetPath(root);
  QStringList found = Entries(songs);
  found.sort();
  QStringList expected{
      "a.kar",  QStringLiteral("\u00c4rger.kar"), "B.KAR", "c.Kar", "d.kAr",
      "j..kar", QStringLiteral("n.\u212aar")};
  expected.sort();
  EXPECT_EQ(found, expected);
}

// The folder list's reading moves the song list's watch to the folder
// first, so that a change made while the folder is read is noticed; the
// new folder is watched and the old one let go.
TEST_F(ListBoxes, TheSongListWatchesAFolderBeforeItIsRead) {
  ASSERT_TRUE(QDir(root).mkpath("sub"));
  const QString sub = root + "/sub";
  SharedLists lists;
  auto &[listing, memory, dirs, files] = lists;
  files.SetPattern("*.kar");
  QStringList watchedAtReading;
  listing.WatchBeforeReading([&](const QString &path) {
    files.WatchFolder(path);
    watchedAtReading = files.WatchedDirectories();
    Touch("late.kar"); // copied in just after the watch began
  });
  dirs.SetPath(root);
  files.SetPath(root);
  dirs.ReleaseReads();
  files.ReleaseReads();
  EXPECT_EQ(watchedAtReading, QStringList{root});
  EXPECT_EQ(files.WatchedDirectories(), QStringList{root});
  EXPECT_EQ(Entries(files), QStringList{"late.kar"});

  // Opening another folder: the same there, and the change is notified as
  // well.
  listing.WatchBeforeReading([&](const QString &path) {
    files.WatchFolder(path);
    watchedAtReading = files.WatchedDirectories();
    testing::WriteFile(QFile::encodeName(path + "/early.kar").toStdString(),
                       "");
  });
  QSignalSpy changed(&files, &FileListBox::FolderChanged);
  dirs.SetPath(sub);
  files.SetPath(sub);
  EXPECT_EQ(watchedAtReading, QStringList{sub});
  EXPECT_EQ(files.WatchedDirectories(), QStringList{sub});
  EXPECT_EQ(Entries(files), QStringList{"early.kar"});
  EXPECT_TRUE(changed.wait(10000));

  // A later change in the folder shown is notified too.
  changed.clear();
  testing::WriteFile(QFile::encodeName(sub + "/new.kar").toStdString(), "");
  EXPECT_TRUE(changed.wait(10000));
  EXPECT_EQ(files.WatchedDirectories(), QStringList{sub});
}

// Moving to the same folder by another name (through a link) and back
// keeps it watched.
TEST_F(ListBoxes, AFolderReachedThroughALinkStaysWatched) {
  ASSERT_TRUE(QDir(root).mkpath("real"));
  const QString real = root + "/real";
  const QString link = root + "/link";
  ASSERT_TRUE(QFile::link(real, link));
  FileListBox files;
  files.SetPattern("*.kar");
  files.SetPath(real);
  files.SetPath(link);
  EXPECT_EQ(files.WatchedDirectories(), QStringList{link});
  QSignalSpy changed(&files, &FileListBox::FolderChanged);
  Touch("real/one.kar");
  EXPECT_TRUE(changed.wait(10000));
  files.SetPath(real);
  EXPECT_EQ(files.WatchedDirectories(), QStringList{real});
  changed.clear();
  Touch("real/two.kar");
  EXPECT_TRUE(changed.wait(10000));
}

// The folder list's entries are measured once and their sizes kept; they
// are the sizes the item delegate works out, and follow a change of font.
class MeasuredDirListBox : public DirListBox {
public:
  using DirListBox::DirListBox;
  QStyleOptionViewItem Option() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return option;
  }
};

TEST_F(ListBoxes, DirListEntrySizesAreKeptAndFollowTheFont) {
  ASSERT_TRUE(QDir(root).mkpath("one/deeper"));
  ASSERT_TRUE(QDir(root).mkpath("a rather longer folder name"));
  DriveDirectories memory;
  MeasuredDirListBox dirs({"/"}, memory);
  dirs.show();
  auto expectMeasured = [&](const char *when) {
    QStyledItemDelegate fresh;
    const QStyleOptionViewItem option = dirs.Option();
    for (int row = 0; row < dirs.count(); ++row) {
      const QModelIndex index = dirs.model()->index(row, 0);
      QSize expected = fresh.sizeHint(option, index);
      expected.rwidth() += index.data(Qt::UserRole + 1).toInt() * 12;
      EXPECT_EQ(dirs.itemDelegate()->sizeHint(option, index), expected)
          << when << " " << dirs.item(row)->text().toStdString();
    }
  };
  dirs.SetPath(root);
  expectMeasured("first reading");
  dirs.SetPath(root + "/one");
  expectMeasured("a folder below");
  dirs.SetPath(root);
  expectMeasured("back up");
  QFont larger = dirs.font();
  larger.setPointSizeF(larger.pointSizeF() * 2);
  dirs.setFont(larger);
  expectMeasured("a larger font");
  dirs.SetPath(root + "/one");
  expectMeasured("a larger font, a folder below");
  // Repainting is held only while the list is filled.
  EXPECT_TRUE(dirs.updatesEnabled());
  dirs.setUpdatesEnabled(false);
  dirs.Reread();
  EXPECT_FALSE(dirs.updatesEnabled());
}

} // namespace
} // namespace cantalo
