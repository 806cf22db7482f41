// The browser's behaviour, on its controller with a fake view over real
// song files in a temporary folder. The widget tests (tests/browser) check
// the wiring and the lists.
#include "browser/browsercontroller.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"

#include "browser/karaokefiles.h"
#include "browser/storedlyrics.h"
#include "support/fakedirlist.h"
#include "testkit/loggingsettingsbacking.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace cantalo {
namespace {

using testing::KaraokeFile;
using testing::RecordingMessageBox;
using testing::WriteFile;

std::string Upper(std::string text) {
  for (char &c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

// The browser's controls as plain state. Like the lists, showing another
// directory runs the directory list's change handler, which lists it in the
// song list with no file selected.
class FakeBrowserView final : public BrowserView {
public:
  void CentreOnScreen() override { calls.push_back("CentreOnScreen"); }
  void SendToBack() override { calls.push_back("SendToBack"); }
  void UnloadSplash() override { calls.push_back("UnloadSplash"); }
  void Show() override {
    calls.push_back("Show");
    visible = true;
  }
  void SetClientSize(const BrowserSize &size) override {
    calls.push_back("SetClientSize " + std::to_string(int(size.width)) + "x" +
                    std::to_string(int(size.height)));
    // Like the window: never below the design size.
    clientSize = {std::max(size.width, 8055.0f),
                  std::max(size.height, 5535.0f)};
  }
  BrowserSize ClientSize() const override { return clientSize; }
  void SetDrive1(const std::string &path) override {
    calls.push_back("SetDrive1 " + path);
  }
  void RereadLists() override {
    calls.push_back("RereadLists");
    // A directory that has gone: the list moves to its parent.
    if (!std::filesystem::is_directory(dir1Path)) {
      SetDir1Path(std::filesystem::path(dir1Path).parent_path().string());
    }
  }
  void SetDir1Drive(const std::string &mountPoint) override {
    SetDir1Path(mountPoint);
  }
  void SetDir1Path(const std::string &path) override {
    testing::ShowInDirList(dir1Path, path, *controller);
  }
  void SetFile1Path(const std::string &path) override {
    file1Path = path;
    selected.emplace();
  }
  std::string File1Path() const override { return file1Path; }
  std::optional<std::string> File1FileName() const override { return selected; }
  bool SelectFile1(const std::string &name) override {
    calls.push_back("SelectFile1 " + name);
    // Like the list: the karaoke files of its folder, in any letter case.
    const std::filesystem::path file = std::filesystem::path(file1Path) / name;
    if (!std::filesystem::is_regular_file(file) ||
        Upper(file.extension().string()) != ".KAR") {
      return false;
    }
    selected = name;
    return true;
  }
  void SetLabel1(const std::string &songInfo) override { label1 = songInfo; }
  void SetLabel2(const std::string &fileInfo) override { label2 = fileInfo; }
  Outcome ShowOptions() override {
    ++optionsShown;
    return optionsOutcome;
  }
  Outcome ShowPlayer(const ChosenSong &song) override {
    ++playerShown;
    playerSaw = song;
    return playerOutcome;
  }
  void EndProgram() override { ++programEnded; }

  BrowserController *controller = nullptr;
  std::vector<std::string> calls;
  BrowserSize clientSize;
  bool visible = false;
  std::string dir1Path = "/";
  std::string file1Path = "/";
  // Empty: no file selected; nothing: a name that stands for none on disk.
  std::optional<std::string> selected = std::string();
  std::string label1;
  std::string label2;
  Outcome optionsOutcome = Outcome::Done();
  Outcome playerOutcome = Outcome::Done();
  int optionsShown = 0;
  int playerShown = 0;
  int programEnded = 0;
  ChosenSong playerSaw;
};

// Folders that cannot be read, with the reason given for each; every other
// folder reads.
class StubFolderAccess final : public FolderAccess {
public:
  std::optional<std::string>
  ReadFailure(const std::string &path) const override {
    const auto found = unreadable.find(path);
    if (found == unreadable.end()) {
      return std::nullopt;
    }
    return found->second;
  }

  std::map<std::string, std::string> unreadable;
};

class BrowserControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "browserXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    songs = root + "/songs";
    testing::WriteSongsFolder(songs);
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(root, error);
  }

  void StoreLyrics(const std::string &encoding, const std::string &other) {
    testing::StoreLyrics(settings, encoding, other);
  }

  void StorePath(const std::string &path) {
    EXPECT_TRUE(
        settings.SetValue(kAppName, settings::kOptions, settings::kPath, path)
            .Ok());
  }

  // A browser on the stored settings, loaded.
  BrowserController &LoadBrowser() {
    view = FakeBrowserView();
    controller.emplace(settings, messages, view, &folders);
    view.controller = &*controller;
    controller->Form_Load();
    return *controller;
  }

  // A browser started with `songPath` on the command line.
  BrowserController &LoadBrowserWith(const std::string &songPath) {
    view = FakeBrowserView();
    controller.emplace(settings, messages, view, &folders);
    view.controller = &*controller;
    controller->Form_Load(songPath);
    return *controller;
  }

  // A new songs' folder and a browser loaded on it, for the next case.
  void StartAfresh() {
    TearDown();
    SetUp();
    StorePath(songs);
    LoadBrowser();
  }

  // `text` with each "%" the songs' folder.
  std::string InSongs(std::string text) const {
    for (auto at = text.find('%'); at != std::string::npos;
         at = text.find('%', at + songs.size())) {
      text.replace(at, 1, songs);
    }
    return text;
  }

  // The song list's selection moving to `name`, as a click does.
  void Select(const std::string &name) {
    view.selected = name;
    controller->File1_Click();
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto &message : messages.messages) {
      texts.push_back(message.text);
    }
    return texts;
  }

  std::string root;
  std::string songs;
  testing::MemorySettingsBacking settings;
  RecordingMessageBox messages;
  StubFolderAccess folders;
  FakeBrowserView view;
  std::optional<BrowserController> controller;
};

TEST_F(BrowserControllerTest, LoadCentresSendsBackUnloadsTheSplashThenShows) {
  StorePath(songs);
  LoadBrowser();
  EXPECT_EQ(view.calls,
            (std::vector<std::string>{
                "SetClientSize 8055x5535", "CentreOnScreen", "SendToBack",
                "UnloadSplash", "SetDrive1 " + songs, "Show"}));
  EXPECT_EQ(view.dir1Path, songs);
  EXPECT_EQ(view.file1Path, songs);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(BrowserControllerTest,
       ReadsTheSizeAndPathTwiceAtStartUpAndWritesNothing) {
  StorePath(songs);
  settings.writes.clear();
  testing::LoggingSettingsBacking logged(settings);
  view.controller = nullptr;
  BrowserController browser(logged, messages, view);
  view.controller = &browser;
  browser.Form_Load();
  EXPECT_EQ(logged.reads,
            (std::vector<std::string>{"Browser/Width", "Browser/Height",
                                      "Options/Path", "Options/Path"}));
  EXPECT_TRUE(logged.writes.empty());
  EXPECT_EQ(view.file1Path, songs);
}

TEST_F(BrowserControllerTest, SelectingAFileFillsTheTwoLabels) {
  StorePath(songs);
  BrowserController &browser = LoadBrowser();
  Select("my song.kar");
  EXPECT_EQ(browser.SongInfoText(), "My Song\r\nSome Artist\r\n");
  EXPECT_EQ(browser.FileInfoText(), "First line\r\nSecond line\r\n");
  EXPECT_EQ(view.label1, "My Song\r\nSome Artist\r\n");
  EXPECT_EQ(view.label2, "First line\r\nSecond line\r\n");

  Select("OTHER.KAR");
  EXPECT_EQ(view.label1, "Other\r\n");
  EXPECT_EQ(view.label2, "Other info\r\n");
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(BrowserControllerTest,
       ANonKaraokeFileGivesTheReadersMessageAndTheBrowserGoesOn) {
  StorePath(songs);
  LoadBrowser();
  Select("my song.kar");
  Select("plain.kar");
  ASSERT_EQ(messages.messages.size(), 1u);
  // The path has one separator between folder and name.
  EXPECT_EQ(messages.messages[0].text,
            "Missing MIDI Header Track in " + songs +
                "/plain.kar.  It is not a valid Karaoke file.");
  EXPECT_EQ(messages.messages[0].title, "Cantalo Player 1.5");
  EXPECT_EQ(messages.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(view.label1, "");
  EXPECT_EQ(view.label2, "");

  Select("OTHER.KAR");
  EXPECT_EQ(view.label1, "Other\r\n");
  EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(BrowserControllerTest, AMissingTrack2LeavesOnlyTheFileInformation) {
  WriteFile(songs + "/short.kar",
            testing::Chunk("MThd", std::string("\x00\x01\x00\x02\x00\x60", 6)) +
                testing::Track({}) + testing::Track({"@IOnly info"}));
  StorePath(songs);
  LoadBrowser();
  Select("short.kar");
  EXPECT_EQ(view.label1, "");
  EXPECT_EQ(view.label2, "Only info\r\n");
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text.rfind("Missing MIDI Track 2 in ", 0), 0u);
}

TEST_F(BrowserControllerTest, AFileThatCannotBeReadGetsTheBrowsersOwnMessage) {
  StorePath(songs);
  LoadBrowser();
  // Listed, then removed before it is selected.
  ASSERT_TRUE(std::filesystem::remove(songs + "/OTHER.KAR"));
  Select("OTHER.KAR");
  ASSERT_EQ(messages.messages.size(), 1u);
  const RecordingMessageBox::Message &shown = messages.messages[0];
  EXPECT_EQ(shown.text.rfind(
                "The file " + songs + "/OTHER.KAR could not be read.", 0),
            0u)
      << shown.text;
  EXPECT_EQ(shown.title, "");
  EXPECT_EQ(shown.icon, MessageIcon::None);

  Select("my song.kar"); // and it goes on
  EXPECT_EQ(view.label1, "My Song\r\nSome Artist\r\n");
}

TEST_F(BrowserControllerTest, ANameThatStandsForNoFileIsAnErrorReadingIt) {
  StorePath(songs);
  LoadBrowser();
  view.selected.reset();
  controller->File1_Click();
  controller->Command1_Click(1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kErrorReadingFilename,
                                               kErrorReadingFilename}));
  EXPECT_EQ(view.playerShown, 0);
}

TEST_F(BrowserControllerTest,
       ChangingTheDirectoryKeepsTheLabelsAndClearsTheSelection) {
  StorePath(songs);
  LoadBrowser();
  Select("my song.kar");
  view.SetDir1Path(songs + "/rock");
  EXPECT_EQ(view.file1Path, songs + "/rock");
  EXPECT_EQ(view.selected, "");
  EXPECT_EQ(view.label1, "My Song\r\nSome Artist\r\n");
  EXPECT_EQ(view.label2, "First line\r\nSecond line\r\n");

  controller->Command1_Click(1);
  EXPECT_EQ(view.playerShown, 0);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(BrowserControllerTest, ChangingTheDriveShowsItsDirectory) {
  StorePath(songs);
  LoadBrowser();
  controller->Drive1_Change(root);
  EXPECT_EQ(view.dir1Path, root);
  EXPECT_EQ(view.file1Path, root);
}

TEST_F(BrowserControllerTest, TheThreeButtonsDispatchByIndexThroughTheWindows) {
  struct Case {
    int index;
    bool selected;
    Outcome outcome;
    int options, player, ended;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {0, false, Outcome::Done(), 1, 0, 0, {}},
      {0, false, Outcome::Failed(""), 1, 0, 0, {kErrorLoadingForm2}},
      {0, false, Outcome::NotAvailable(), 1, 0, 0, {kOptionsNotAvailable}},
      {1, true, Outcome::Done(), 0, 1, 0, {}},
      {1, true, Outcome::Failed(""), 0, 1, 0, {kErrorLoadingForm3}},
      {1, true, Outcome::NotAvailable(), 0, 1, 0, {kPlayerNotAvailable}},
      {1, false, Outcome::Done(), 0, 0, 0, {}},
      {2, true, Outcome::Done(), 0, 0, 1, {}},
      {3, true, Outcome::Done(), 0, 0, 0, {}},
  };
  StorePath(songs);
  for (const Case &c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.index));
    messages.messages.clear();
    LoadBrowser();
    view.optionsOutcome = view.playerOutcome = c.outcome;
    if (c.selected) {
      Select("my song.kar");
    }
    controller->Command1_Click(c.index);
    EXPECT_EQ(view.optionsShown, c.options);
    EXPECT_EQ(view.playerShown, c.player);
    EXPECT_EQ(view.programEnded, c.ended);
    EXPECT_EQ(Texts(), c.shown);
    for (const auto &message : messages.messages) {
      EXPECT_EQ(message.title, "");
      EXPECT_EQ(message.icon, MessageIcon::None);
    }
  }
}

TEST_F(BrowserControllerTest,
       ThePlayerReadsTheSelectedFileAndTheSongInformation) {
  StorePath(songs);
  LoadBrowser();
  Select("my song.kar");
  controller->Command1_Click(1);
  ASSERT_EQ(view.playerShown, 1);
  EXPECT_EQ(view.playerSaw.directory, songs);
  EXPECT_EQ(view.playerSaw.fileName, "my song.kar");
  EXPECT_EQ(view.playerSaw.songInfo, "My Song\r\nSome Artist\r\n");
}

// The player gets the song as a record the controller makes of the entry
// chosen: its folder, its name's bytes, the song information read from it
// and the "Lyrics" settings. A song that went, no selection and a name that
// stands for no file give no record and open no player.
TEST_F(BrowserControllerTest, ThePlayerGetsTheRecordOfTheChosenSong) {
  const std::string latin = "caf\xE9.kar"; // not valid UTF-8
  const LyricsSettings cyrillic{TextEncoding::Windows1251, true};
  struct Case {
    const char *name;
    std::function<void()> choose;
    bool doubleClick;
    // The record, its directory below the songs' folder; none: no player.
    std::optional<ChosenSong> expected;
    // Messages; "%" is the songs' folder.
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"PLAY on a song of the list",
       [this] { Select("my song.kar"); },
       false,
       ChosenSong{"", "my song.kar", "My Song\r\nSome Artist\r\n", {}},
       {}},
      {"a double-click",
       [this] { Select("OTHER.KAR"); },
       true,
       ChosenSong{"", "OTHER.KAR", "Other\r\n", {}},
       {}},
      {"a song in a folder below",
       [this] {
         WriteFile(songs + "/rock/deep.kar", KaraokeFile({}, {"@TDeep"}));
         view.SetDir1Path(songs + "/rock");
         Select("deep.kar");
       },
       false,
       ChosenSong{"/rock", "deep.kar", "Deep\r\n", {}},
       {}},
      {"a name whose bytes are not UTF-8",
       [this, latin] {
         WriteFile(songs + "/" + latin, KaraokeFile({}, {"@TCaf\xE9"}));
         Select(latin);
       },
       true,
       ChosenSong{"", latin, "Caf\xE9\r\n", {}},
       {}},
      {"with the stored Lyrics settings",
       [this] {
         StoreLyrics("Windows-1251", "True");
         controller->LoadLyricsSettings();
         Select("OTHER.KAR");
       },
       false,
       ChosenSong{"", "OTHER.KAR", "Other\r\n", cyrillic},
       {}},
      {"a song gone since it was selected",
       [this] {
         Select("OTHER.KAR");
         std::filesystem::remove(songs + "/OTHER.KAR");
       },
       false,
       std::nullopt,
       {"The file %/OTHER.KAR could not be read.\nCannot read "
        "%/OTHER.KAR: No such file or directory"}},
      {"no selection", [] {}, true, std::nullopt, {}},
      {"a name that stands for no file",
       [this] { view.selected.reset(); },
       true,
       std::nullopt,
       {kErrorReadingFilename}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    c.choose();
    messages.messages.clear();
    if (c.doubleClick) {
      controller->File1_DblClick();
    } else {
      controller->Command1_Click(1);
    }
    std::vector<std::string> shown;
    for (const std::string &text : c.shown) {
      shown.push_back(InSongs(text));
    }
    EXPECT_EQ(Texts(), shown);
    if (!c.expected) {
      EXPECT_EQ(view.playerShown, 0);
      continue;
    }
    ChosenSong expected = *c.expected;
    expected.directory = songs + expected.directory;
    ASSERT_EQ(view.playerShown, 1);
    EXPECT_EQ(view.playerSaw, expected);
    // What the other windows take of the selection is the same record.
    EXPECT_EQ(controller->SelectedSong(), expected);
  }
}

// Without a reading, the record carries no song information that belongs to
// another file: the labels' texts go with the file they were read from.
TEST_F(BrowserControllerTest, TheSelectedSongHasOnlyItsOwnInformation) {
  StorePath(songs);
  LoadBrowser();
  EXPECT_EQ(controller->SelectedSong(), std::nullopt);
  Select("my song.kar");
  EXPECT_EQ(
      controller->SelectedSong(),
      (ChosenSong{songs, "my song.kar", "My Song\r\nSome Artist\r\n", {}}));
  view.selected = "OTHER.KAR"; // moved without a notice
  EXPECT_EQ(controller->SelectedSong(),
            (ChosenSong{songs, "OTHER.KAR", "", {}}));
  // A song that went from the disk, noticed by a reading of the lists.
  view.selected = "my song.kar";
  std::filesystem::remove(songs + "/my song.kar");
  controller->Refresh();
  EXPECT_EQ(controller->SelectedSong(),
            (ChosenSong{songs, "my song.kar", "", {}}));
}

TEST_F(BrowserControllerTest, ADoubleClickOpensThePlayerOnlyWithASelection) {
  StorePath(songs);
  LoadBrowser();
  controller->File1_DblClick();
  EXPECT_EQ(view.playerShown, 0);
  Select("OTHER.KAR");
  controller->File1_DblClick();
  EXPECT_EQ(view.playerShown, 1);
  EXPECT_EQ(view.playerSaw.songInfo, "Other\r\n");
}

TEST_F(BrowserControllerTest, AFailedDoubleClickOpeningIsReportedLikePlay) {
  StorePath(songs);
  LoadBrowser();
  view.playerOutcome = Outcome::Failed("");
  Select("OTHER.KAR");
  controller->File1_DblClick();
  EXPECT_EQ(view.playerShown, 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{kErrorLoadingForm3});
}

// Songs that vanish or change after they were listed and selected: PLAY
// reads the song again, says what is wrong, opens no player, and the
// browser goes on.
TEST_F(BrowserControllerTest, PlayOnASongThatWentOrChangedSaysSoAndGoesOn) {
  struct Case {
    const char *name;
    std::function<void(const std::string &songs)> change;
    std::string firstMessage;
  };
  const std::vector<Case> cases = {
      {"deleted",
       [](const std::string &folder) {
         std::filesystem::remove(folder + "/OTHER.KAR");
       },
       "The file %/OTHER.KAR could not be read."},
      {"replaced by a text",
       [](const std::string &folder) {
         WriteFile(folder + "/OTHER.KAR", "not a song any more");
       },
       "Missing MIDI Header Track in "},
      {"replaced by a pipe",
       [](const std::string &folder) {
         std::filesystem::remove(folder + "/OTHER.KAR");
         ASSERT_EQ(::mkfifo((folder + "/OTHER.KAR").c_str(), 0600), 0);
       },
       "The file %/OTHER.KAR could not be read."},
      {"folder removed",
       [](const std::string &folder) { std::filesystem::remove_all(folder); },
       "The file %/OTHER.KAR could not be read."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    Select("OTHER.KAR");
    ASSERT_EQ(view.label1, "Other\r\n");
    c.change(songs);
    messages.messages.clear();
    controller->Command1_Click(1);
    controller->File1_DblClick();
    EXPECT_EQ(view.playerShown, 0);
    ASSERT_EQ(messages.messages.size(), 2u);
    const std::string expected = InSongs(c.firstMessage);
    EXPECT_EQ(messages.messages[0].text.rfind(expected, 0), 0u)
        << messages.messages[0].text;
    EXPECT_EQ(view.label1, ""); // the labels show what there is now
    // The browser goes on: another folder, another song.
    std::filesystem::create_directories(root + "/more");
    WriteFile(root + "/more/new.kar", KaraokeFile({"@INew"}, {"@TNew"}));
    view.SetDir1Path(root + "/more");
    Select("new.kar");
    controller->Command1_Click(1);
    EXPECT_EQ(view.playerShown, 1);
    EXPECT_EQ(view.playerSaw.songInfo, "New\r\n");
  }
}

TEST_F(BrowserControllerTest, ASettingsFileThatCannotBeReadIsToldAtStartUp) {
  settings.readProblem = "Permission denied (/home/singer/settings.ini)";
  LoadBrowser();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            "The settings could not be read: Permission denied "
            "(/home/singer/settings.ini). The default settings are used.");
  EXPECT_EQ(messages.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(view.visible);
}

TEST_F(BrowserControllerTest, WindowsNotBuiltYetAreSaidToBeNotAvailable) {
  StorePath(songs);
  LoadBrowser();
  view.optionsOutcome = view.playerOutcome = Outcome::NotAvailable();
  controller->Command1_Click(0);
  Select("OTHER.KAR");
  controller->Command1_Click(1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kOptionsNotAvailable,
                                               kPlayerNotAvailable}));
}

TEST_F(BrowserControllerTest, UnloadAndQuitEndTheProgramOnce) {
  StorePath(songs);
  LoadBrowser();
  controller->Form_Unload();
  EXPECT_EQ(view.programEnded, 1);
  controller->Command1_Click(2);
  controller->Form_Unload();
  EXPECT_EQ(view.programEnded, 1);
}

// A folder that cannot be read says so, as it is opened, at start-up and at
// each F5, instead of showing as an empty folder; the browser goes on.
TEST_F(BrowserControllerTest, AFolderThatCannotBeReadSaysSo) {
  const std::string locked = songs + "/rock";
  folders.unreadable[locked] = "permission denied";
  const std::string message =
      "The folder " + locked + " cannot be read: permission denied.";
  StorePath(songs);
  LoadBrowser();
  EXPECT_TRUE(Texts().empty());
  view.SetDir1Path(locked);
  EXPECT_EQ(Texts(), std::vector<std::string>{message});
  EXPECT_EQ(messages.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(view.file1Path, locked);
  controller->Refresh();
  EXPECT_EQ(Texts(), (std::vector<std::string>{message, message}));

  messages.messages.clear();
  StorePath(locked);
  LoadBrowser();
  EXPECT_EQ(Texts(), std::vector<std::string>{message});
  // Started where the list already stood, there is no change of Dir1.
  messages.messages.clear();
  view.dir1Path = locked;
  view.file1Path = locked;
  controller.emplace(settings, messages, view, &folders);
  controller->Form_Load();
  EXPECT_EQ(Texts(), std::vector<std::string>{message});
}

TEST_F(BrowserControllerTest,
       TheRunningSystemNamesTheReasonAFolderCannotBeRead) {
  const SystemFolderAccess system;
  EXPECT_EQ(system.ReadFailure(songs), std::nullopt);
  EXPECT_EQ(system.ReadFailure(songs + "/gone"), "no such file or directory");
  EXPECT_EQ(FolderCannotBeRead("/srv/songs", "permission denied"),
            "The folder /srv/songs cannot be read: permission denied.");
}

// A selected song deleted from the disk: the next reading of the lists
// (the folder watcher's, or F5) says so in the song information, and PLAY
// says it cannot be read instead of doing nothing.
TEST_F(BrowserControllerTest, ASelectedSongThatWentFromTheDiskSaysSo) {
  StorePath(songs);
  LoadBrowser();
  Select("my song.kar");
  EXPECT_EQ(view.label1, "My Song\r\nSome Artist\r\n");
  std::filesystem::remove(songs + "/my song.kar");
  controller->Refresh();
  EXPECT_EQ(view.label1, kSongGone);
  EXPECT_EQ(view.label2, "");
  EXPECT_TRUE(messages.messages.empty());
  controller->Command1_Click(1);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_NE(messages.messages[0].text.find("could not be read"),
            std::string::npos);
  EXPECT_EQ(view.playerShown, 0);
}

// F5 reads the lists again; when the folder shown has gone, the lists move
// to its parent through the change of Dir1.
TEST_F(BrowserControllerTest,
       RefreshRereadsTheListsAndLeavesAFolderThatHasGone) {
  StorePath(songs + "/rock");
  LoadBrowser();
  view.calls.clear();
  controller->Refresh();
  EXPECT_EQ(view.calls, std::vector<std::string>{"RereadLists"});
  EXPECT_EQ(view.file1Path, songs + "/rock");
  std::filesystem::remove(songs + "/rock");
  controller->Refresh();
  EXPECT_EQ(view.file1Path, songs);
  EXPECT_TRUE(messages.messages.empty());
}

// The size the user left the browser at is restored at the next start, and
// written when the program ends only when the user has changed it.
TEST_F(BrowserControllerTest, RestoresTheStoredSizeAndStoresItOnlyWhenChanged) {
  EXPECT_TRUE(settings
                  .SetValue(kAppName, settings::kBrowser,
                            settings::kBrowserWidth, "12000")
                  .Ok());
  EXPECT_TRUE(settings
                  .SetValue(kAppName, settings::kBrowser,
                            settings::kBrowserHeight, "7500")
                  .Ok());
  settings.writes.clear();
  LoadBrowser();
  EXPECT_EQ(view.calls.front(), "SetClientSize 12000x7500");
  controller->Command1_Click(2);
  EXPECT_TRUE(settings.writes.empty());

  LoadBrowser();
  view.clientSize = {9000, 6000};
  controller->Form_Unload();
  EXPECT_EQ(settings.writes,
            (std::vector<std::string>{"Browser/Width", "Browser/Height"}));
  EXPECT_EQ(settings.Value(kAppName, "Browser", "Width"), "9000");
  EXPECT_EQ(settings.Value(kAppName, "Browser", "Height"), "6000");
}

TEST_F(BrowserControllerTest,
       AStoredSizeThatIsNoNumberOrTooSmallGivesTheDesignSize) {
  EXPECT_TRUE(settings
                  .SetValue(kAppName, settings::kBrowser,
                            settings::kBrowserWidth, "wide")
                  .Ok());
  EXPECT_TRUE(settings
                  .SetValue(kAppName, settings::kBrowser,
                            settings::kBrowserHeight, "100")
                  .Ok());
  LoadBrowser();
  EXPECT_EQ(view.calls.front(), "SetClientSize 8055x100");
  EXPECT_EQ(view.ClientSize(), (BrowserSize{8055, 5535}));
  EXPECT_TRUE(messages.messages.empty());
}

// The real answer for a folder the user may not read. The tests may run as
// root, who reads every folder: the check then runs in a child process as
// the user "nobody".
TEST_F(BrowserControllerTest,
       TheRunningSystemSaysPermissionDeniedForALockedFolder) {
  const std::string locked = root + "/locked";
  ASSERT_TRUE(std::filesystem::create_directory(locked));
  ASSERT_EQ(chmod(locked.c_str(), 0700), 0);
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    EXPECT_EQ(SystemFolderAccess().ReadFailure(locked), "permission denied");
    chmod(locked.c_str(), 0700);
    return;
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      _exit(2);
    }
    const auto reason = SystemFolderAccess().ReadFailure(locked);
    _exit(reason && *reason == "permission denied" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: another answer than permission denied; 2: cannot become nobody";
}

// `cantalo FILE`: the browser opens on the file's folder, with the file
// selected and its information shown, then the player opens on it.
TEST_F(BrowserControllerTest, ASongNamedAtStartUpIsSelectedAndPlayed) {
  StorePath(root);
  settings.writes.clear();
  BrowserController &browser = LoadBrowserWith(songs + "/my song.kar");
  EXPECT_EQ(view.calls, (std::vector<std::string>{
                            "SetClientSize 8055x5535", "CentreOnScreen",
                            "SendToBack", "UnloadSplash", "SetDrive1 " + songs,
                            "Show", "SelectFile1 my song.kar"}));
  EXPECT_EQ(view.dir1Path, songs);
  EXPECT_EQ(view.file1Path, songs);
  EXPECT_EQ(view.selected, "my song.kar");
  EXPECT_EQ(view.label1, "My Song\r\nSome Artist\r\n");
  EXPECT_EQ(view.label2, "First line\r\nSecond line\r\n");
  ASSERT_EQ(view.playerShown, 1);
  EXPECT_EQ(view.playerSaw.directory, songs);
  EXPECT_EQ(view.playerSaw.fileName, "my song.kar");
  EXPECT_EQ(view.playerSaw.songInfo, browser.SongInfoText());
  EXPECT_TRUE(messages.messages.empty());
  // The stored start-up folder is neither used nor changed.
  EXPECT_TRUE(settings.writes.empty());
}

TEST_F(BrowserControllerTest, ASongNamedAtStartUpMayBeRelativeOrUnclean) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(songs + "/rock");
  LoadBrowserWith("../OTHER.KAR");
  std::filesystem::current_path(before);
  EXPECT_EQ(view.file1Path, songs);
  EXPECT_EQ(view.selected, "OTHER.KAR");
  EXPECT_EQ(view.playerShown, 1);
  LoadBrowserWith(songs + "//rock/../my song.kar");
  EXPECT_EQ(view.file1Path, songs);
  EXPECT_EQ(view.playerShown, 1);
  EXPECT_TRUE(messages.messages.empty());
}

// A file that is gone, or that the song list does not show, says so; one
// that is not a song gives the reader's own message. The browser stays on
// the file's folder, or the stored one when that folder is gone too, and
// the player does not open.
TEST_F(BrowserControllerTest, ASongNamedAtStartUpThatCannotBeOpenedSaysSo) {
  WriteFile(songs + "/notes.txt", "Not a song.");
  struct Case {
    std::string path;
    std::string folder;
    std::string selected;
    std::string message;
    MessageIcon icon;
  };
  const Case cases[] = {
      {songs + "/gone.kar", songs, "",
       "The file " + songs +
           "/gone.kar cannot be opened: no such file or directory.",
       MessageIcon::Exclamation},
      {root + "/gone/gone.kar", root, "",
       "The file " + root +
           "/gone/gone.kar cannot be opened: no such file or directory.",
       MessageIcon::Exclamation},
      {songs + "/notes.txt", songs, "",
       "The file " + songs +
           "/notes.txt cannot be opened: it is not a karaoke file (.kar).",
       MessageIcon::Exclamation},
      {songs + "/plain.kar", songs, "plain.kar",
       "Missing MIDI Header Track in " + songs +
           "/plain.kar.  It is not a valid Karaoke file.",
       MessageIcon::Exclamation},
  };
  StorePath(root);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    messages.messages.clear();
    LoadBrowserWith(c.path);
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.file1Path, c.folder);
    EXPECT_EQ(view.selected, c.selected);
    EXPECT_EQ(view.playerShown, 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, c.message);
    EXPECT_EQ(messages.messages[0].icon, c.icon);
  }
  EXPECT_EQ(FileCannotBeOpened("/a.kar", "why"),
            "The file /a.kar cannot be opened: why.");
}

TEST_F(BrowserControllerTest, AFolderNamedAtStartUpIsOpenedWithNoSong) {
  StorePath(root);
  LoadBrowserWith(songs + "/rock/");
  EXPECT_EQ(view.file1Path, songs + "/rock");
  EXPECT_EQ(view.selected, "");
  EXPECT_EQ(view.playerShown, 0);
  EXPECT_TRUE(messages.messages.empty());
}

} // namespace
} // namespace cantalo
