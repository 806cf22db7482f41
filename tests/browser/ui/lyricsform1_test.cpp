// The browser window with the "Lyrics" settings: the song list's patterns
// and the information labels in the song's encoding.
#include "browser/ui/form1.h"
#include "browser/ui/labeltext.h"
#include "files/drivepaths.h"
#include "platform/qt/filelistbox.h"
#include "settings/settingskeys.h"

#include "browser/karaokefiles.h"
#include "browser/storedlyrics.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace cantalo {
namespace {

// SetUp fills a temporary folder with three songs and stores it as the startup path, so a browser
// loaded afterwards opens there. The browsers are locals of the tests and are gone before the
// settings, message box and drives they were built with.
class LyricsBrowser : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    const std::string folder = QFile::encodeName(temp.path()).toStdString();
    // Привет as a title in Windows-1251.
    testing::WriteFile(
        folder + "/russian.kar",
        testing::KaraokeFile({}, {std::string("@T\xCF\xF0\xE8\xE2\xE5\xF2")}));
    // Two names outside *.kar, one of them in capitals, so that the longer list also shows that
    // its patterns ignore case.
    testing::WriteFile(folder + "/plain.mid", testing::KaraokeFile({}, {}));
    testing::WriteFile(folder + "/other.MIDI", testing::KaraokeFile({}, {}));
    EXPECT_TRUE(
        settings.SetValue(kAppName, settings::kOptions, settings::kPath, folder)
            .Ok());
  }

  // Stores the lyrics settings before the form exists, so it meets them as if left by an earlier
  // run. The stored values stay until the next call replaces them.
  std::unique_ptr<Form1> Load(const std::string &encoding,
                              const std::string &otherFormats) {
    testing::StoreLyrics(settings, encoding, otherFormats);
    auto browser =
        std::make_unique<Form1>(settings, messages, BrowserWindows{}, drives);
    browser->Load(nullptr);
    return browser;
  }

  // Reads the rows from top to bottom, so a comparison checks the sorting as well as the names.
  static QStringList Songs(Form1 &browser) {
    auto *files = browser.findChild<FileListBox *>("File1");
    QStringList names;
    for (int row = 0; row < files->count(); ++row) {
      names.append(files->item(row)->text());
    }
    return names;
  }

  static void Select(Form1 &browser, const QString &name) {
    auto *files = browser.findChild<FileListBox *>("File1");
    // A change of the current item makes the browser read the song's information. first() needs a
    // match, so pass only names that are listed.
    files->setCurrentItem(files->findItems(name, Qt::MatchExactly).first());
  }

  QTemporaryDir temp;
  testing::MemorySettingsBacking settings;
  testing::RecordingMessageBox messages;
  DriveDirectories driveMemory;
  // Keeps the address of driveMemory and so must stay declared after it: members are destroyed in
  // reverse order.
  Drives drives{MountedVolumes(), &driveMemory};
};

TEST_F(LyricsBrowser, ListsMidiFilesOnlyWithOtherFormats) {
  EXPECT_EQ(Songs(*Load("Windows-1252", "False")),
            (QStringList{"russian.kar"}));
  EXPECT_EQ(Songs(*Load("Windows-1252", "True")),
            (QStringList{"other.MIDI", "plain.mid", "russian.kar"}));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(LyricsBrowser, ShowsSongInfoInTheGuessedEncoding) {
  auto automatic = Load("Automatic", "False");
  Select(*automatic, "russian.kar");
  EXPECT_EQ(automatic->findChild<QLabel *>("Label1")->text(),
            QString::fromUtf8("Привет\n"));
  EXPECT_EQ(automatic->Lyrics().encoding, TextEncoding::Automatic);

  // The same bytes through another table: 0xCF is П in Windows-1251 and Ï in Windows-1252, so a
  // fixed encoding is not overruled by the guess.
  auto western = Load("Windows-1252", "False");
  Select(*western, "russian.kar");
  EXPECT_EQ(western->findChild<QLabel *>("Label1")->text(),
            QString::fromUtf8("Ïðèâåò\n"));
}

// What the "Lyrics" dialog stores reaches the browser at once: the song
// list follows OtherFormats with the selected song still selected, the
// labels show it in the new encoding, and the player reads the new settings.
TEST_F(LyricsBrowser, LyricsDialogChangesReachTheListAndTheLabelsAtOnce) {
  auto browser = Load("Windows-1252", "False");
  Select(*browser, "russian.kar");
  auto *label1 = browser->findChild<QLabel *>("Label1");
  EXPECT_EQ(label1->text(), QString::fromUtf8("Ïðèâåò\n"));

  // Both keys are written as the dialog would leave them, then LyricsChanged is called once. It
  // takes no values, so it has to read them from the settings again.
  EXPECT_TRUE(settings
                  .SetValue(kAppName, settings::kLyrics, settings::kEncoding,
                            "Automatic")
                  .Ok());
  EXPECT_TRUE(settings
                  .SetValue(kAppName, settings::kLyrics,
                            settings::kOtherFormats, "True")
                  .Ok());
  browser->LyricsChanged();
  EXPECT_EQ(Songs(*browser),
            (QStringList{"other.MIDI", "plain.mid", "russian.kar"}));
  // The song moves from row 0 to row 2 because two names now sort before it, so the selection has
  // to be kept by name and not by row.
  EXPECT_EQ(browser->FileName(), "russian.kar");
  EXPECT_EQ(label1->text(), QString::fromUtf8("Привет\n"));
  EXPECT_EQ(browser->Lyrics(), (LyricsSettings{TextEncoding::Automatic, true}));

  // OtherFormats stays True here, so the list is the same; the labels have to change without any
  // change of selection.
  EXPECT_TRUE(settings
                  .SetValue(kAppName, settings::kLyrics, settings::kEncoding,
                            "Windows-1252")
                  .Ok());
  browser->LyricsChanged();
  EXPECT_EQ(browser->FileName(), "russian.kar");
  EXPECT_EQ(label1->text(), QString::fromUtf8("Ïðèâåò\n"));
  EXPECT_TRUE(messages.messages.empty());
}

// A song whose name is Latin-1 ("été.kar", not valid UTF-8) is listed with
// the replacement mark for its unreadable bytes, its information read when
// it is selected, and handed to the player by its bytes; named on the
// command line, it opens the player.
TEST_F(LyricsBrowser, ANonUtf8NamedSongIsListedReadAndPlayedByItsBytes) {
  const std::string folder = QFile::encodeName(temp.path()).toStdString();
  // The first escape ends at t, which is no hex digit. E9 would open a longer UTF-8 sequence, but
  // t cannot continue one.
  const std::string name = "\xE9t\xE9.kar";
  testing::WriteFile(folder + "/" + name,
                     testing::KaraokeFile({}, {std::string("@TEte")}));
  std::vector<std::string> played;
  BrowserWindows windows;
  // Takes the player window's place and keeps the bytes it is handed. Both browsers below share
  // `played`, so its size goes from 1 to 2.
  windows.showPlayer = [&played](Form1 &, const ChosenSong &song) {
    played.push_back(song.fileName);
    return true;
  };
  {
    Form1 browser(settings, messages, windows, drives);
    browser.Load(nullptr);
    // Decoding loses the bytes, so this text serves to find the row but cannot be turned back into
    // the file name.
    const QString shown = QFile::decodeName(QByteArray::fromStdString(name));
    EXPECT_EQ(Songs(browser), (QStringList{"russian.kar", shown}));
    Select(browser, shown);
    EXPECT_EQ(browser.findChild<QLabel *>("Label1")->text(), "Ete\n");
    EXPECT_EQ(browser.SongFileName(), name);
    browser.Command1_Click(1);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], name);
  }
  Form1 started(settings, messages, windows, drives);
  started.Load(nullptr, folder + "/" + name);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[1], name);
  EXPECT_TRUE(messages.messages.empty());
}

TEST(LabelDisplayText, DecodesWithTheGivenDecoder) {
  // The label drops the CR and keeps the LF. The Shift-JIS case needs two bytes for one character,
  // so bytes cannot be decoded singly.
  EXPECT_EQ(LabelDisplayText("\xCF\xF0\xE8\r\n",
                             TextDecoder(TextEncoding::Windows1251)),
            QString::fromUtf8("При\n"));
  EXPECT_EQ(LabelDisplayText("\x82\xA0", TextDecoder(TextEncoding::ShiftJis)),
            QString::fromUtf8("あ"));
}

} // namespace
} // namespace cantalo
