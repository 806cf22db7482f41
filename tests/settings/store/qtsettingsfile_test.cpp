/*
 * Runs the settings readers and writers against real files in a temporary folder. Each call of
 * NextRun copies the last run's folder under a new number and opens a backing there, so what is
 * read comes from disk and not from a copy in memory. A test therefore writes through one run and
 * reads through the next, and a backing from an earlier run still points at the older folder.
 * Other tests put a folder, a pipe or a locked folder in the way and check what is reported and
 * what is left on disk.
 */
#include "freshcopy.h"
#include "platform/qt/qtsettingsbacking.h"
#include "settings/optionssettings.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "settings/windowplacement.h"
#include "support/immutable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace cantalo {
namespace {

class QtSettingsFile : public ::testing::Test {
protected:
  // A backing over a copy of everything written so far, read afresh.
  QtSettingsBacking NextRun() {
    // On the first call current_ is empty, so the copy only creates folder 1. Later calls copy
    // before current_ moves on; the other order would copy a folder onto itself.
    const QString next = root_.filePath(QString::number(++runs_));
    testing::CopyFolder(current_, next);
    current_ = next;
    return QtSettingsBacking(current_);
  }

  // Reads the raw text of the current run without any settings code. A missing file gives an empty
  // string, so a test that relies on content has to check for that.
  std::string FileText() {
    QFile file(QtSettingsBacking(current_).FilePath(kAppName));
    if (!file.open(QIODevice::ReadOnly)) {
      return {};
    }
    return file.readAll().toStdString();
  }

  // Takes a run for itself and writes the bytes past the backing. The test has to call NextRun
  // again to read them afresh.
  void WriteFile(const std::string &text) {
    QtSettingsBacking store = NextRun();
    const QString path = store.FilePath(kAppName);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
  }

private:
  QTemporaryDir root_;
  QString current_;
  int runs_ = 0;
};

TEST_F(QtSettingsFile, EveryKeyRoundTripsThroughTheFile) {
  DisplayOptions written;
  // Decimal4 counts ten-thousandths, so 97500 is the size 9.75.
  written.font =
      SongFont{"DejaVu Sans, Condensed", Decimal4{97500}, true, false};
  written.fontColor = 0x00FF00;
  written.ballColor = 0x0000FF;
  written.highlightColor = kYellow;
  written.backColor = kButtonFace;
  written.showBall = false;
  written.useBitmap = true;
  // The quotes, semicolon, comma, hash and equals signs here, and the trailing blank of the path
  // below, have a meaning in INI text or get lost there unless the writer quotes or escapes them.
  written.bitmapFile = "/home/singer/Bilder/Bühne; \"neu\", #1.bmp";
  written.startPath = "/home/singer/Karaoke = songs\\old ";
  written.numLines = 4;
  written.vertJust = 2;
  // The values are state, top, left, height and width. Both fractions, .5 and .25, are exact in
  // binary, so the record can be compared for equality after its trip through text.
  const WindowPlacement placement{2, 1234.5f, -60, 7000, 9000.25f};
  {
    // The block ends the writing backing before the next run copies its folder.
    QtSettingsBacking store = NextRun();
    EXPECT_TRUE(WriteOptions(store, written).Ok());
    EXPECT_TRUE(WriteWindowPlacement(store, placement).Ok());
    EXPECT_TRUE(WriteSetting(store, kAppName, settings::kSound,
                             settings::kSoundFont,
                             "/usr/share/sounds/sf2/TimGM6mb.sf2")
                    .Ok());
  }
  const QtSettingsBacking store = NextRun();
  DisplayOptions read;
  EXPECT_FALSE(ReadOptions(store, OptionsKeys(), read).Any());
  EXPECT_EQ(read, written);
  WindowPlacement readPlacement;
  EXPECT_FALSE(ReadWindowPlacement(store, readPlacement, {28800, 16200}).Any());
  EXPECT_EQ(readPlacement, placement);
  EXPECT_EQ(
      ReadSetting(store, kAppName, settings::kSound, settings::kSoundFont, ""),
      "/usr/share/sounds/sf2/TimGM6mb.sf2");
}

TEST_F(QtSettingsFile, KeepsTheTextFormsInNamedSections) {
  {
    QtSettingsBacking store = NextRun();
    DisplayOptions options = DefaultDisplayOptions("/songs");
    options.font.size = Decimal4{97500};
    EXPECT_TRUE(WriteOptions(store, options).Ok());
    EXPECT_TRUE(
        WriteWindowPlacement(store, WindowPlacement{0, 5100, 10312, 6000, 8175})
            .Ok());
  }
  const std::string text = FileText();
  // Each piece is searched for on its own, so the order in the file is free. BackColor shows the
  // form written: the colour &H8000000F, 2147483663 without a sign, appears as the signed 32-bit
  // number, 2147483663 - 4294967296 = -2147483633.
  for (const char *line :
       {"[Options]", "FontName=System", "FontSize=9.75", "FontBold=False",
        "BackColor=-2147483633", "HighColor=65535", "Ball=True", "Path=/songs",
        "NumLines=-1", "VertJust=0", "[Window]", "WindowState=0", "Top=5100",
        "Left=10312", "Height=6000", "Width=8175"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  // With an empty folder name the backing uses the user's own configuration folder, whose
  // beginning differs between machines, so only the end of the path is compared.
  EXPECT_TRUE(QtSettingsBacking(QString()).FilePath(kAppName).endsWith(
      "Cantalo/Cantalo Player 1.5.ini"));
}

TEST_F(QtSettingsFile, FirstRunReadsTheDefaultsAndWritesNothing) {
  const QtSettingsBacking store = NextRun();
  DisplayOptions options;
  EXPECT_FALSE(ReadOptions(store, OptionsKeys(), options).Any());
  EXPECT_EQ(options, DefaultDisplayOptions(CurrentDirectoryText()));
  WindowPlacement placement;
  EXPECT_FALSE(ReadWindowPlacement(store, placement, {28800, 16200}).Any());
  EXPECT_EQ(placement, (WindowPlacement{0, 5100, 10312, 6000, 8175}));
  // Reading must not create the file as a side effect.
  EXPECT_FALSE(QFile::exists(store.FilePath(kAppName)));
}

TEST_F(QtSettingsFile, ReadsAHandEditedFileAsTyped) {
  // The unquoted comma in Path would make a list for QSettings, yet the path has to come back
  // whole. The word black is no colour text, so FontColor alone fails and the lines around it are
  // still used.
  WriteFile("[Options]\n"
            "BackColor=&H8000000F\n"
            "Path=/home/a, b\n"
            "FontName=  Spaced  \n"
            "Ball=0\n"
            "FontColor=black\n");
  const QtSettingsBacking store = NextRun();
  DisplayOptions options;
  const ReadFailures failures = ReadOptions(store, OptionsKeys(), options);
  EXPECT_EQ(failures.keys, std::vector<std::string_view>{settings::kFontColor});
  EXPECT_EQ(options.backColor, kButtonFace);
  EXPECT_EQ(options.startPath, "/home/a, b");
  EXPECT_EQ(options.font.name, "Spaced"); // INI values lose unquoted blanks
  EXPECT_FALSE(options.showBall);
}

// The settings folder cannot take the temporary file a write goes through:
// the write says so, and the file holds what it held before.
TEST_F(QtSettingsFile, AWriteThatFailsSaysWhyAndLeavesTheOldFileIntact) {
  {
    QtSettingsBacking store = NextRun();
    ASSERT_TRUE(WriteOptions(store, DefaultDisplayOptions("/songs")).Ok());
  }
  QtSettingsBacking store = NextRun();
  // Taken before the folder is locked, and checked not to be empty, since two empty texts would
  // make the later comparisons prove nothing.
  const std::string before = FileText();
  ASSERT_FALSE(before.empty());
  const QString folder = QFileInfo(store.FilePath(kAppName)).path();
  testing::Immutable locked(folder.toStdString());
  // Not every file system or user can set this mark, and without it the write would succeed, so
  // the test is skipped.
  if (!locked.Set()) {
    GTEST_SKIP() << "this file system cannot make " << folder.toStdString()
                 << " immutable";
  }
  // The path and the line count both differ from the stored ones, so a write that got through
  // would show in the file.
  DisplayOptions changed = DefaultDisplayOptions("/elsewhere");
  changed.numLines = 4;
  const Outcome write = WriteOptions(store, changed);
  EXPECT_FALSE(write.Ok());
  // The message has to name the file, so that the user can tell which one is meant.
  EXPECT_NE(write.Message().find(store.FilePath(kAppName).toStdString()),
            std::string::npos)
      << write.Message();
  // rfind with position 0 tries only the start of the text, so the result 0 means that the message
  // begins with this sentence.
  EXPECT_EQ(
      SaveFailureText(write).rfind("The settings could not be saved: ", 0), 0u);
  EXPECT_EQ(FileText(), before);
  EXPECT_FALSE(WriteWindowPlacement(store, WindowPlacement{}).Ok());
  EXPECT_EQ(FileText(), before);
}

TEST_F(QtSettingsFile, AFolderThatCannotBeMadeFailsTheWrite) {
  QtSettingsBacking plain = NextRun();
  // The settings folder's place is taken by a file.
  const QString folder = QFileInfo(plain.FilePath(kAppName)).path();
  // Only the parent is made; the file created next then takes the last name in the path, and no
  // folder of that name can be made for the settings.
  QDir().mkpath(QFileInfo(folder).path());
  QFile blocker(folder);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const Outcome write = WriteSetting(plain, kAppName, settings::kOptions,
                                     settings::kBall, "True");
  EXPECT_FALSE(write.Ok());
  EXPECT_FALSE(write.Message().empty());
}

TEST_F(QtSettingsFile, AFileThatIsNoFileIsNotReadAndSaysSo) {
  QtSettingsBacking store = NextRun();
  const QString path = store.FilePath(kAppName);
  // A folder where the file should be.
  ASSERT_TRUE(QDir().mkpath(path));
  EXPECT_EQ(store.Value(kAppName, settings::kOptions, settings::kBall),
            std::nullopt);
  EXPECT_NE(store.ReadProblem(kAppName).find("is not a file"),
            std::string::npos);
  EXPECT_FALSE(
      WriteSetting(store, kAppName, settings::kOptions, settings::kBall, "True")
          .Ok());
  // A pipe, whose opening would wait for a writer for ever.
  ASSERT_TRUE(QDir().rmdir(path));
  // mkfifo fails if the name is in use, hence the rmdir before it. As rmdir removes only an empty
  // folder, it also shows that the refused write left nothing inside.
  ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
  EXPECT_EQ(store.Value(kAppName, settings::kOptions, settings::kBall),
            std::nullopt);
  EXPECT_NE(store.ReadProblem(kAppName).find("is not a file"),
            std::string::npos);
  DisplayOptions options;
  // No key is reported as failed: a file that cannot be read counts as one without keys, and the
  // cause is found through ReadProblem alone.
  EXPECT_FALSE(ReadOptions(store, OptionsKeys(), options).Any());
  EXPECT_EQ(options, DefaultDisplayOptions(CurrentDirectoryText()));
}

TEST_F(QtSettingsFile, ADamagedFileIsReadAsFarAsItGoesAndAWriteRepairsIt) {
  // The section header lacks its bracket and the last line holds bytes that are no UTF-8.
  WriteFile("[Options\nBall=0\n\x01\x02\xff\n");
  QtSettingsBacking store = NextRun();
  // Damaged content is not a read problem, unlike a folder or pipe in the file's place.
  EXPECT_EQ(store.ReadProblem(kAppName), "");
  ASSERT_TRUE(WriteSetting(store, kAppName, settings::kOptions,
                           settings::kBitmap, "True")
                  .Ok());
  // A further run shows that the repaired text reached the disk.
  const QtSettingsBacking later = NextRun();
  EXPECT_EQ(later.Value(kAppName, settings::kOptions, settings::kBitmap),
            "True");
}

TEST_F(QtSettingsFile, AReadableFileHasNoReadProblem) {
  QtSettingsBacking store = NextRun();
  EXPECT_EQ(store.ReadProblem(kAppName), ""); // never written
  ASSERT_TRUE(
      WriteSetting(store, kAppName, settings::kOptions, settings::kBall, "True")
          .Ok());
  EXPECT_EQ(store.ReadProblem(kAppName), "");
}

} // namespace
} // namespace cantalo
