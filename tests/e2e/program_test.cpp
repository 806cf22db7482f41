// The whole program as a user meets it, in process on the offscreen platform:
// its own start-up with the real settings file (in a temporary HOME), the
// real windows and the real FluidSynth device on its manual clock, so that
// the music moves only when the test advances it. Only the message box is
// the recording one, and the device is made for the manual clock.
#include "app/program.h"
#include "app/translations.h"

#include "browser/ui/form1.h"
#include "browser/ui/librarypanel.h"
#include "platform/apptitle.h"
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/qt/filelistbox.h"
#include "platform/qt/mmcontrol.h"
#include "platform/qt/qtpositionbar.h"
#include "player/player.h"
#include "player/ui/form3.h"
#include "settings/soundsettings.h"
#include "settings/ui/form2.h"
#include "settings/ui/lyricsdialog.h"
#include "settings/ui/sounddialog.h"
#include "settings/ui/spinbutton.h"
#include "song/songreader.h"
#include "sound/soundparts.h"

#include "e2e/bar.h"
#include "support/childprocess.h"
#include "support/commandoutput.h"
#include "support/corpus.h"
#include "support/scriptsongs.h"
#include "support/sessionbus.h"
#include "support/tempdir.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariantMap>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cantalo {
namespace {

namespace fs = std::filesystem;
using testing::RecordingMessageBox;
using testing::TempDir;

// Ends the application's event loop when the script leaves, however it
// leaves, so that a failed assertion never leaves the test waiting.
struct QuitOnExit {
  ~QuitOnExit() { QCoreApplication::quit(); }
};

// The syllable highlighted at position `position` by a tick that runs once a
// millisecond: the last one whose song-pointer position has been reached.
int DueSyllable(const SyllableArray &syllables, std::int16_t division,
                std::int32_t position) {
  int due = 0;
  for (int i = 1; i < syllables.Upper(); ++i) {
    if (SongPointer(syllables[i].tick, division) <= position) {
      due = i;
    }
  }
  return due;
}

// The display line that holds syllable `s` (1..N): one per syllable that
// opens a line, up to it.
int LineOf(const PlayerState &state, int s) {
  int line = 0;
  for (int i = 1; i <= s; ++i) {
    line += state.syllables[i].kind != Joined ? 1 : 0;
  }
  return line;
}

int PageLines(const std::string &pageText) {
  return static_cast<int>(std::count(pageText.begin(), pageText.end(), '\r')) +
         1;
}

class WholeProgram : public ::testing::Test {
protected:
  WholeProgram() {
    home = temp.Path() / "home";
    config = temp.Path() / "config";
    songs = temp.Path() / "songs";
    fs::create_directories(home);
    fs::create_directories(config);
    fs::create_directories(songs);
    // Before the first settings object: the settings file's folder is
    // taken from the environment once.
    qputenv("HOME", QFile::encodeName(QString::fromStdString(home.string())));
    qputenv("XDG_CONFIG_HOME",
            QFile::encodeName(QString::fromStdString(config.string())));
    fs::create_symlink(fs::path(CANTALO_SOURCE_DIR) / "demo" / "twinkle.kar",
                       songs / "twinkle.kar");
    // A song with information texts and one with none.
    for (const char *name : {"bruce-springsteen-badlands.kar", "13.kar"}) {
      const fs::path song = testing::CorpusDir() / name;
      if (fs::is_regular_file(song)) {
        fs::create_symlink(song, songs / name);
        corpusSongs.push_back(name);
      }
    }
    previousFolder = QDir::currentPath();
    // The program starts in the folder it was started from.
    QDir::setCurrent(QString::fromStdString(songs.string()));
    SetUpApplication();
  }
  ~WholeProgram() override { QDir::setCurrent(previousFolder); }

  ProgramSeams Seams() {
    ProgramSeams seams;
    seams.messages = &messages;
    seams.makeDevice = [this](MessageBox &boxes, SoundFontNotice &notice,
                              const FluidSynthOptions &chosen) {
      chosenOptions = chosen;
      auto made =
          std::make_unique<FluidSynthSequencer>(boxes, notice, chosen, clock);
      device = made.get();
      return MakeSequencerDevice(std::move(made));
    };
    // The sound's parts linked into the test, which is not beside the
    // module.
    seams.loadSound = [](std::string &) { return &LinkedSoundParts(); };
    seams.playerShown = [this](Form3 &player) {
      ++playerOpenings;
      // Once the window is up in its modal loop; it is closed by the end.
      QTimer::singleShot(0, &player, [this, &player] {
        if (playerScript) {
          playerScript(player);
        }
        if (player.isVisible()) {
          player.close();
        }
      });
    };
    return seams;
  }

  // The pause before the queue's next song, kept for the test to end.
  struct Pause {
    int milliseconds = -1;
    std::function<void()> due;
  };
  ProgramSeams SeamsKeepingThePause(Pause &pause) {
    ProgramSeams seams = Seams();
    seams.startPause = [&pause](QObject &, int milliseconds,
                                std::function<void()> due) {
      pause = {milliseconds, std::move(due)};
    };
    return seams;
  }

  // Queues each song for its singer through the browser's own controls.
  static void QueueSongs(
      Form1 &browser,
      std::initializer_list<std::pair<const char *, const char *>> requests) {
    auto *singer = browser.findChild<QLineEdit *>("SingerName");
    auto *add = browser.findChild<QPushButton *>("AddToQueue");
    ASSERT_NE(singer, nullptr);
    ASSERT_NE(add, nullptr);
    for (const auto &[song, name] : requests) {
      Select(browser, song);
      singer->setText(QString::fromLatin1(name));
      add->click();
    }
  }

  // Removes section "Sound" from the settings file, which a later test in
  // this process may read.
  // The browser opens on this test's songs folder, whatever an earlier test
  // in this process stored as the startup directory.
  void OpenOnTheSongs() const {
    EXPECT_TRUE(QtSettingsBacking()
                    .SetValue(kAppName, settings::kOptions, settings::kPath,
                              songs.string())
                    .Ok());
  }

  static void ForgetSound() {
    QSettings file(QtSettingsBacking().FilePath(kAppName),
                   QSettings::IniFormat);
    file.remove(QStringLiteral("Sound"));
    file.sync();
  }

  static void Select(Form1 &browser, const std::string &name) {
    auto *files = browser.findChild<FileListBox *>("File1");
    ASSERT_NE(files, nullptr);
    const auto found =
        files->findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    files->setCurrentItem(found.first());
  }

  static QString InfoText(Form1 &browser, const char *name) {
    // The browser's own information labels, not those of other windows.
    for (QLabel *label : browser.findChildren<QLabel *>(name)) {
      return label->text();
    }
    return {};
  }

  // Advances the device's clock by whole seconds and checks that the
  // highlight and the page follow the song as read from the file.
  void FollowTheSong(Form3 &player, const SyllableArray &read,
                     std::int16_t division, int seconds) {
    const PlayerState &state = player.State();
    for (int second = 0; second < seconds; ++second) {
      clock.Advance(1000);
      const std::int32_t position = device->Position();
      if (state.syllableIndex > state.syllables.Upper()) {
        return; // the lyrics are finished
      }
      const int highlighted = state.syllableIndex - 1;
      const int due = DueSyllable(read, division, position);
      EXPECT_LE(highlighted, due) << "at position " << position;
      EXPECT_GE(highlighted, due - 1) << "at position " << position;
      if (highlighted >= 1) {
        ++highlights;
        EXPECT_EQ(state.lineIndex, LineOf(state, highlighted));
        const std::string top =
            std::string(kIndent) + state.displayLines[state.lineIndex].text;
        EXPECT_EQ(state.pageText.substr(0, top.size()), top);
        maxLine = std::max<int>(maxLine, state.lineIndex);
      }
    }
  }

  TempDir temp;
  fs::path home;
  fs::path config;
  fs::path songs;
  std::vector<std::string> corpusSongs;
  QString previousFolder;
  RecordingMessageBox messages;
  // The clock every device of the program renders by.
  ManualClockOutput clock;
  FluidSynthSequencer *device = nullptr;
  // The options the program made its last device with, before the test's
  // manual clock replaced its output.
  FluidSynthOptions chosenOptions;
  std::function<void(Form3 &)> playerScript;
  int playerOpenings = 0;
  int highlights = 0;
  int maxLine = 0;
};

TEST_F(WholeProgram, ASongIsSungAndTheLineCountChanged) {
  Program program(Seams());
  program.Start();
  Form1 *browser = program.Browser();
  ASSERT_NE(browser, nullptr);
  // The splash gave way to the browser.
  EXPECT_TRUE(browser->isVisible());
  QApplication::processEvents();
  for (QWidget *window : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(window->isVisible() &&
                 window->windowTitle() == QStringLiteral("Loading..."));
  }
  EXPECT_EQ(browser->FileDirectory(), QString::fromStdString(songs.string()));

  const std::string twinkle = (songs / "twinkle.kar").string();
  SyllableArray read;
  std::int16_t division = 0;
  TempoMap tempo;
  RecordingMessageBox readerMessages;
  ASSERT_TRUE(ReadSong(twinkle, read, division, tempo, readerMessages).Ok());

  int exitCode = -1;
  QTimer::singleShot(0, [&] {
    QuitOnExit quit;
    // The corpus songs' information texts, then the demo's.
    if (corpusSongs.empty()) {
      std::cout << "corpus folder " << testing::CorpusDir()
                << " is absent; only the demo song is in the folder\n";
    }
    for (const std::string &song : corpusSongs) {
      Select(*browser, song);
      if (song == "13.kar") {
        // It holds no information texts: both stay empty.
        EXPECT_TRUE(InfoText(*browser, "Label1").isEmpty());
        EXPECT_TRUE(InfoText(*browser, "Label2").isEmpty());
      } else {
        EXPECT_TRUE(InfoText(*browser, "Label2").contains("EasyKAR"));
      }
    }
    Select(*browser, "twinkle.kar");
    EXPECT_TRUE(InfoText(*browser, "Label1").contains("Twinkle"));
    EXPECT_FALSE(InfoText(*browser, "Label2").isEmpty());

    // PLAY: the player, on the real device.
    playerScript = [&](Form3 &player) {
      ASSERT_NE(device, nullptr);
      EXPECT_EQ(device->OutputName(), "manual");
      EXPECT_EQ(player.windowTitle().toStdString(),
                "Twinkle, Twinkle, Little Star - Cantalo Player 1.5");
      const PlayerState &state = player.State();
      ASSERT_TRUE(state.songRead);
      ASSERT_EQ(state.syllables.Upper(), read.Upper());
      for (int i = 0; i <= read.Upper(); ++i) {
        EXPECT_EQ(state.syllables[i].tick, read[i].tick) << i;
      }
      auto *control = player.findChild<MMControl *>("MMControl1");
      auto *bar = player.findChild<QtPositionBar *>("VScroll1");
      ASSERT_NE(control, nullptr);
      ASSERT_NE(bar, nullptr);

      ASSERT_TRUE(control->PlayButton()->isEnabled());
      control->PlayButton()->click();
      EXPECT_EQ(device->Mode(), SequencerMode::Playing);
      FollowTheSong(player, read, division, 10);
      EXPECT_GT(highlights, 5);
      EXPECT_GE(maxLine, 2) << "the page turned";

      // Pause: the music and the highlight stand still.
      control->PauseButton()->click();
      EXPECT_NE(device->Mode(), SequencerMode::Playing);
      const std::int32_t paused = device->Position();
      const int pausedIndex = state.syllableIndex;
      clock.Advance(1000);
      EXPECT_EQ(device->Position(), paused);
      EXPECT_EQ(state.syllableIndex, pausedIndex);
      EXPECT_EQ(device->UpdateInterval(), 0);

      // Drag the bar's thumb down: a seek to the syllable dropped on.
      const int before = bar->value();
      testing::DragThumb(*bar, bar->height() / 4);
      const int target = bar->value();
      EXPECT_GT(target, before);
      EXPECT_EQ(state.syllableIndex, -1);
      if (target >= 1 && target <= read.Upper() - 1) {
        EXPECT_EQ(state.lineIndex, LineOf(state, target));
      }
      // Play goes on from there.
      control->PlayButton()->click();
      clock.Advance(1000);
      EXPECT_GE(
          device->Position(),
          SongPointer(read[std::min(target, read.Upper())].tick, division));
      FollowTheSong(player, read, division, 2);

      // Resize: the device stops and the page is wrapped again at the next
      // play.
      player.resize(player.width() + 120, player.height() + 90);
      QApplication::processEvents();
      EXPECT_NE(device->Mode(), SequencerMode::Playing);
      control->PlayButton()->click();
      FollowTheSong(player, read, division, 2);
      // The close box.
    };
    browser->findChild<QPushButton *>("Command1(1)")->click();
    EXPECT_EQ(playerOpenings, 1);
    device = nullptr;

    // Options: two lines a page, OK.
    QTimer::singleShot(0, [] {
      auto *dialog = qobject_cast<Form2 *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->findChild<QRadioButton *>("Option1(1)")->click();
      auto *spin = dialog->findChild<SpinButton *>("SpinButton1");
      ASSERT_NE(spin, nullptr);
      auto *count = dialog->findChild<QLabel *>("Label2");
      while (count->text() != QStringLiteral("2")) {
        const int before = count->text().toInt();
        (before < 2 ? spin->UpArrow() : spin->DownArrow())->click();
        ASSERT_NE(count->text().toInt(), before);
      }
      dialog->findChild<QPushButton *>("Command1(1)")->click();
    });
    browser->findChild<QPushButton *>("Command1(0)")->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The player again: each page now holds two lines.
    int pages = 0;
    playerScript = [&](Form3 &player) {
      ASSERT_NE(device, nullptr);
      const PlayerState &state = player.State();
      EXPECT_EQ(state.options.numLines, 2);
      player.findChild<MMControl *>("MMControl1")->PlayButton()->click();
      int lastLine = 0;
      for (int second = 0; second < 12; ++second) {
        clock.Advance(1000);
        if (state.lineIndex != lastLine && state.lineIndex >= 1 &&
            state.lineIndex < state.displayLines.Upper()) {
          lastLine = state.lineIndex;
          ++pages;
          EXPECT_EQ(PageLines(state.pageText), 2) << state.pageText;
        }
      }
    };
    browser->findChild<QPushButton *>("Command1(1)")->click();
    EXPECT_EQ(playerOpenings, 2);
    EXPECT_GE(pages, 2);

    // The user enlarges the browser, then quits: the browser keeps its size.
    browser->resize(browser->width() + 60, browser->height() + 40);
    QApplication::processEvents();
    browser->findChild<QPushButton *>("Command1(2)")->click();
  });
  exitCode = QApplication::exec();
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text;

  // Every key written, in the real settings file of the temporary HOME.
  const QString file = QtSettingsBacking().FilePath(kAppName);
  EXPECT_TRUE(file.startsWith(QString::fromStdString(config.string())))
      << file.toStdString();
  ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
  QSettings written(file, QSettings::IniFormat);
  const auto keys = [&written](const char *group) {
    written.beginGroup(QString::fromLatin1(group));
    std::set<std::string> found;
    for (const QString &key : written.childKeys()) {
      found.insert(key.toStdString());
    }
    written.endGroup();
    return found;
  };
  EXPECT_EQ(written.childGroups(),
            (QStringList{"Browser", "Options", "Window"}));
  EXPECT_EQ(keys("Browser"), (std::set<std::string>{"Height", "Width"}));
  EXPECT_EQ(keys("Options"),
            (std::set<std::string>{
                "BackColor", "Ball", "BallColor", "Bitmap", "FileName",
                "FontBold", "FontColor", "FontItalic", "FontName", "FontSize",
                "HighColor", "NumLines", "Path", "VertJust"}));
  EXPECT_EQ(keys("Window"), (std::set<std::string>{"Height", "Left", "Top",
                                                   "Width", "WindowState"}));
  EXPECT_EQ(written.value("Options/NumLines").toString(), "2");
  EXPECT_EQ(written.value("Options/Path").toString(),
            QString::fromStdString(songs.string()));
  EXPECT_EQ(written.value("Window/WindowState").toString(), "0");
  for (const QString &key : written.allKeys()) {
    std::cout << key.toStdString() << " = "
              << written.value(key).toString().toStdString() << "\n";
  }
}

TEST_F(WholeProgram, TheSoundDialogsChoicesReachThePlayerWhoseControlsWork) {
  OpenOnTheSongs();
  Program program(Seams());
  program.Start();
  Form1 *browser = program.Browser();
  ASSERT_NE(browser, nullptr);

  int exitCode = -1;
  QTimer::singleShot(0, [&] {
    QuitOnExit quit;
    Select(*browser, "twinkle.kar");
    // Options, then Sound...: a gain and a lyric offset, OK in both.
    bool soundSeen = false;
    QTimer::singleShot(0, [&soundSeen] {
      auto *options = qobject_cast<Form2 *>(QApplication::activeModalWidget());
      ASSERT_NE(options, nullptr);
      QTimer::singleShot(0, [options, &soundSeen] {
        auto *sound = options->findChild<SoundDialog *>("Sound");
        ASSERT_NE(sound, nullptr);
        soundSeen = true;
        sound->findChild<QDoubleSpinBox *>("Gain")->setValue(0.5);
        sound->findChild<QSpinBox *>("LyricOffset")->setValue(-100);
        sound->accept();
      });
      options->findChild<QPushButton *>("Sound")->click();
      options->findChild<QPushButton *>("Command1(1)")->click();
    });
    browser->findChild<QPushButton *>("Command1(0)")->click();
    EXPECT_TRUE(soundSeen);

    // The player: its device made with those settings; its key and tempo
    // controls act on it.
    playerScript = [&](Form3 &player) {
      ASSERT_NE(device, nullptr);
      EXPECT_EQ(device->LyricOffset(), -100);
      auto *key = player.findChild<QSpinBox *>("Key");
      auto *tempo = player.findChild<QSpinBox *>("Tempo");
      ASSERT_NE(key, nullptr);
      ASSERT_NE(tempo, nullptr);
      ASSERT_TRUE(key->isEnabled());
      key->setValue(2);
      EXPECT_EQ(device->Key(), 2);
      tempo->setValue(150);
      EXPECT_EQ(device->TempoPercent(), 150);
      EXPECT_DOUBLE_EQ(player.State().tempoFactor, 1.5);
    };
    browser->findChild<QPushButton *>("Command1(1)")->click();
    EXPECT_EQ(playerOpenings, 1);
    EXPECT_DOUBLE_EQ(chosenOptions.gain, 0.5);
    EXPECT_EQ(chosenOptions.lyricOffsetMs, -100);
    device = nullptr;
  });
  exitCode = QApplication::exec();
  EXPECT_EQ(exitCode, 0);
  ForgetSound();
}

// No sound server and no sound card: the device plays silently, the first
// play of the run says so once (not the second, nor in a second opening),
// and the Sound dialog shows that no output is in use.
TEST_F(WholeProgram, WithoutAnySoundOutputTheFirstPlaySaysSoOnce) {
  OpenOnTheSongs();
  ProgramSeams seams = Seams();
  std::string outputName;
  seams.makeDevice = [this, &outputName](MessageBox &boxes,
                                         SoundFontNotice &notice,
                                         const FluidSynthOptions &chosen) {
    auto made = std::make_unique<FluidSynthSequencer>(boxes, notice, chosen);
    device = made.get();
    outputName = made->OutputName();
    return MakeSequencerDevice(std::move(made));
  };
  // A sound server that is not there.
  const QByteArray pulseBefore = qgetenv("PULSE_SERVER");
  qputenv("PULSE_SERVER", QFile::encodeName(QString::fromStdString(
                              "unix:" + (temp.Path() / "no-server").string())));
  Program program(seams);
  program.Start();
  Form1 *browser = program.Browser();
  ASSERT_NE(browser, nullptr);
  int plays = 0;
  QString inUse;
  QTimer::singleShot(0, [&] {
    QuitOnExit quit;
    Select(*browser, "twinkle.kar");
    playerScript = [&](Form3 &player) {
      auto *play = player.findChild<QPushButton *>("PlayButton");
      auto *pause = player.findChild<QPushButton *>("PauseButton");
      ASSERT_NE(play, nullptr);
      ASSERT_NE(pause, nullptr);
      for (int i = 0; i < 2 && outputName == "silent"; ++i) {
        play->click();
        ++plays;
        pause->click();
      }
    };
    for (int opening = 0; opening < 2; ++opening) {
      browser->findChild<QPushButton *>("Command1(1)")->click();
    }
    device = nullptr;
    // Options, then Sound...: the output in use.
    QTimer::singleShot(0, [&inUse] {
      auto *options = qobject_cast<Form2 *>(QApplication::activeModalWidget());
      ASSERT_NE(options, nullptr);
      QTimer::singleShot(0, [options, &inUse] {
        auto *sound = options->findChild<SoundDialog *>("Sound");
        ASSERT_NE(sound, nullptr);
        inUse = sound->findChild<QLabel *>("OutputInUse")->text();
        sound->reject();
      });
      options->findChild<QPushButton *>("Sound")->click();
      options->findChild<QPushButton *>("Command1(0)")->click();
    });
    browser->findChild<QPushButton *>("Command1(0)")->click();
  });
  EXPECT_EQ(QApplication::exec(), 0);
  qputenv("PULSE_SERVER", pulseBefore);
  if (outputName != "silent") {
    GTEST_SKIP() << "this machine has a sound output (" << outputName
                 << ") without a sound server; the test needs none";
  }
  EXPECT_EQ(plays, 4);
  int told = 0;
  for (const auto &message : messages.messages) {
    told += message.text ==
            "No sound output could be opened; the song plays without sound.";
  }
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(inUse.contains("no sound output could be opened"))
      << inUse.toStdString();
}

// Without the sound module no song can be played: each Play in the browser
// says so in one message, naming why, and the player does not open; the
// module is looked for once in the run.
TEST_F(WholeProgram, WithoutTheSoundModuleEachPlaySaysSoAndNoPlayerOpens) {
  OpenOnTheSongs();
  ProgramSeams seams = Seams();
  seams.makeDevice = nullptr;
  int loads = 0;
  seams.loadSound = [&loads](std::string &error) -> const SoundParts * {
    ++loads;
    error = "cantalo_sound.so is in none of /nowhere";
    return nullptr;
  };
  Program program(seams);
  program.Start();
  Form1 *browser = program.Browser();
  ASSERT_NE(browser, nullptr);
  QTimer::singleShot(0, [&] {
    QuitOnExit quit;
    Select(*browser, "twinkle.kar");
    for (int opening = 0; opening < 2; ++opening) {
      browser->findChild<QPushButton *>("Command1(1)")->click();
    }
  });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(playerOpenings, 0);
  EXPECT_EQ(loads, 1);
  ASSERT_EQ(messages.messages.size(), 2u);
  for (const auto &message : messages.messages) {
    EXPECT_EQ(message.text,
              "The sound libraries could not be loaded, so no song can be "
              "played:\ncantalo_sound.so is in none of /nowhere");
    EXPECT_EQ(message.icon, MessageIcon::Exclamation);
  }
}

// Options, then Lyrics...: the selected Cyrillic song read in each
// encoding; Automatic chosen and stored, even though the options dialog is
// then cancelled, and the browser's labels and the player's caption follow
// at once.
TEST_F(WholeProgram, TheLyricsDialogShowsTheSongAndTheBrowserAndPlayerFollow) {
  const testing::ScriptSong *cyrillic = nullptr;
  for (const testing::ScriptSong &song : testing::ScriptSongs()) {
    if (song.encoding == TextEncoding::Windows1251) {
      cyrillic = &song;
    }
  }
  ASSERT_NE(cyrillic, nullptr);
  testing::WriteFile(
      songs / "beryoza.kar",
      testing::KaraokeFile(testing::ScriptKaraokeSong(*cyrillic)));
  OpenOnTheSongs();
  Program program(Seams());
  program.Start();
  Form1 *browser = program.Browser();
  ASSERT_NE(browser, nullptr);

  const QString title = QString::fromUtf8(cyrillic->title);
  int exitCode = -1;
  QTimer::singleShot(0, [&] {
    QuitOnExit quit;
    Select(*browser, "beryoza.kar");
    EXPECT_FALSE(InfoText(*browser, "Label1").startsWith(title));
    bool lyricsSeen = false;
    QTimer::singleShot(0, [&] {
      auto *options = qobject_cast<Form2 *>(QApplication::activeModalWidget());
      ASSERT_NE(options, nullptr);
      QTimer::singleShot(0, [&, options] {
        auto *lyrics = options->findChild<LyricsDialog *>("Lyrics");
        ASSERT_NE(lyrics, nullptr);
        lyricsSeen = true;
        auto *list = lyrics->findChild<QTreeWidget *>("Encoding");
        ASSERT_NE(list, nullptr);
        QTreeWidgetItem *automatic = list->topLevelItem(0);
        EXPECT_EQ(automatic->text(0), "Automatic (Windows-1251)");
        EXPECT_TRUE(automatic->text(1).startsWith(
            QString::fromUtf8(cyrillic->lines[0])))
            << automatic->text(1).toStdString();
        list->setCurrentItem(automatic);
        lyrics->accept();
      });
      options->findChild<QPushButton *>("Lyrics")->click();
      // The labels have followed while the options dialog is still open.
      EXPECT_TRUE(InfoText(*browser, "Label1").startsWith(title))
          << InfoText(*browser, "Label1").toStdString();
      options->findChild<QPushButton *>("Command1(0)")->click();
    });
    browser->findChild<QPushButton *>("Command1(0)")->click();
    EXPECT_TRUE(lyricsSeen);
    EXPECT_EQ(browser->Lyrics().encoding, TextEncoding::Automatic);

    QString caption;
    playerScript = [&](Form3 &player) { caption = player.windowTitle(); };
    browser->findChild<QPushButton *>("Command1(1)")->click();
    EXPECT_EQ(playerOpenings, 1);
    EXPECT_TRUE(caption.startsWith(title)) << caption.toStdString();
    device = nullptr;
  });
  exitCode = QApplication::exec();
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(messages.messages.empty());
  QSettings file(QtSettingsBacking().FilePath(kAppName), QSettings::IniFormat);
  EXPECT_EQ(file.value("Lyrics/Encoding").toString(), "Automatic");
  file.remove(QStringLiteral("Lyrics"));
  file.sync();
}

// A song whose file name is Latin-1 ("été.kar", not valid UTF-8), named on
// the command line: the browser lists and selects it, and the player reads
// it and plays it on the device by its bytes.
TEST_F(WholeProgram, ANonUtf8NamedSongFromTheCommandLineOpensAndPlays) {
  const std::string name = "\xE9t\xE9.kar";
  fs::copy_file(fs::path(CANTALO_SOURCE_DIR) / "demo" / "twinkle.kar",
                songs / name);
  Program program(Seams());
  bool songRead = false;
  std::int32_t position = 0;
  std::string deviceFile;
  std::string selected;
  playerScript = [&](Form3 &player) {
    songRead = player.State().songRead;
    selected = program.Browser()->SongFileName();
    ASSERT_NE(device, nullptr);
    deviceFile = device->FileName();
    auto *control = player.findChild<MMControl *>("MMControl1");
    ASSERT_NE(control, nullptr);
    control->PlayButton()->click();
    clock.Advance(2000);
    position = device->Position();
    // The player closes after this; then the program ends.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  };
  // Should the player never open, the test ends instead of waiting.
  QTimer::singleShot(30000, [] { QCoreApplication::quit(); });
  program.Start((songs / name).string());
  int exitCode = -1;
  exitCode = QApplication::exec();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(playerOpenings, 1);
  EXPECT_TRUE(songRead);
  EXPECT_EQ(selected, name);
  EXPECT_EQ(deviceFile, (songs / name).string());
  EXPECT_GT(position, 0);
  for (const auto &message : messages.messages) {
    ADD_FAILURE() << message.text;
  }
  device = nullptr;
}

TEST_F(WholeProgram, HostileSoundValuesGiveTheDefaultsAndOneMessage) {
  {
    OpenOnTheSongs();
    QtSettingsBacking stored;
    EXPECT_TRUE(stored.SetValue(kAppName, "Sound", "Gain", "lots").Ok());
    EXPECT_TRUE(
        stored.SetValue(kAppName, "Sound", "LyricOffset", "99999").Ok());
    EXPECT_TRUE(stored.SetValue(kAppName, "Sound", "Output", "Loud").Ok());
  }
  RecordingMessageBox expected;
  LoadSoundSettings(QtSettingsBacking(), expected);
  ASSERT_EQ(expected.messages.size(), 1u);

  Program program(Seams());
  program.Start();
  Form1 *browser = program.Browser();
  ASSERT_NE(browser, nullptr);
  bool songRead = false;
  QTimer::singleShot(0, [&] {
    QuitOnExit quit;
    Select(*browser, "twinkle.kar");
    playerScript = [&](Form3 &player) { songRead = player.State().songRead; };
    browser->findChild<QPushButton *>("Command1(1)")->click();
    device = nullptr;
  });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(playerOpenings, 1);
  EXPECT_TRUE(songRead);
  const FluidSynthOptions plain;
  EXPECT_FLOAT_EQ(static_cast<float>(chosenOptions.gain),
                  static_cast<float>(plain.gain));
  EXPECT_EQ(chosenOptions.lyricOffsetMs, 0);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, expected.messages[0].text);
  ForgetSound();
}

// While a song plays: the player's volume control sets the gain at once and
// keeps it in "Sound"/"Gain"; "Sound..." in the player opens the Sound
// dialog, whose gain, effects and lyric offset the song follows as they
// change, Cancel putting them back and OK keeping them.
TEST_F(WholeProgram, TheVolumeAndTheSoundDialogChangeTheSoundWhilePlaying) {
  OpenOnTheSongs();
  Program program(Seams());
  program.Start();
  Form1 *browser = program.Browser();
  ASSERT_NE(browser, nullptr);
  QTimer::singleShot(0, [&] {
    QuitOnExit quit;
    Select(*browser, "twinkle.kar");
    playerScript = [&](Form3 &player) {
      ASSERT_NE(device, nullptr);
      player.findChild<MMControl *>("MMControl1")->PlayButton()->click();
      clock.Advance(500);
      auto *volume = player.findChild<QSlider *>("Volume");
      auto *soundButton = player.findChild<QPushButton *>("Sound");
      ASSERT_NE(volume, nullptr);
      ASSERT_NE(soundButton, nullptr);
      ASSERT_TRUE(volume->isEnabled());
      EXPECT_EQ(volume->value(), 20);
      volume->setValue(60);
      EXPECT_NEAR(device->Gain(), 0.6, 1e-6);
      EXPECT_EQ(QtSettingsBacking()
                    .Value(kAppName, settings::kSound, settings::kGain)
                    .value_or(""),
                "0.6");

      // Changed in the dialog, followed at once; Cancel puts them back.
      const auto inDialog = [&](std::function<void(SoundDialog &)> act) {
        QTimer::singleShot(0, [&act] {
          auto *dialog =
              qobject_cast<SoundDialog *>(QApplication::activeModalWidget());
          ASSERT_NE(dialog, nullptr);
          act(*dialog);
        });
        soundButton->click();
      };
      inDialog([&](SoundDialog &dialog) {
        EXPECT_NEAR(dialog.findChild<QDoubleSpinBox *>("Gain")->value(), 0.6,
                    1e-6);
        dialog.findChild<QDoubleSpinBox *>("Gain")->setValue(1.5);
        dialog.findChild<QSpinBox *>("LyricOffset")->setValue(120);
        EXPECT_NEAR(device->Gain(), 1.5, 1e-6);
        EXPECT_EQ(device->LyricOffset(), 120);
        EXPECT_EQ(device->Mode(), SequencerMode::Playing);
        dialog.reject();
      });
      EXPECT_NEAR(device->Gain(), 0.6, 1e-6);
      EXPECT_EQ(device->LyricOffset(), 0);
      inDialog([&](SoundDialog &dialog) {
        dialog.findChild<QDoubleSpinBox *>("Gain")->setValue(1.5);
        dialog.findChild<QSpinBox *>("LyricOffset")->setValue(-80);
        dialog.accept();
      });
      EXPECT_NEAR(device->Gain(), 1.5, 1e-6);
      EXPECT_EQ(device->LyricOffset(), -80);
      EXPECT_EQ(device->Mode(), SequencerMode::Playing);
      // The offset is the output's own from now on.
      EXPECT_EQ(QtSettingsBacking()
                    .Value(kAppName, settings::kLyricOffsets, "manual")
                    .value_or(""),
                "-80");
      // The volume control follows, its range reaching the gain chosen.
      EXPECT_EQ(volume->value(), 150);
      EXPECT_EQ(volume->maximum(), 150);
    };
    browser->findChild<QPushButton *>("Command1(1)")->click();
    EXPECT_EQ(playerOpenings, 1);
    device = nullptr;
    // The next opening starts with what was kept: the output's own offset
    // before the one of outputs without their own.
    EXPECT_TRUE(
        QtSettingsBacking()
            .SetValue(kAppName, settings::kSound, settings::kLyricOffset, "40")
            .Ok());
    playerScript = [&](Form3 &) {
      ASSERT_NE(device, nullptr);
      EXPECT_NEAR(device->Gain(), 1.5, 1e-6);
      EXPECT_EQ(device->LyricOffset(), -80);
    };
    browser->findChild<QPushButton *>("Command1(1)")->click();
    EXPECT_EQ(playerOpenings, 2);
    device = nullptr;
    browser->findChild<QPushButton *>("Command1(2)")->click();
  });
  QApplication::exec();
  ForgetSound();
}

// With a German or Spanish locale the windows show the program's own
// translations (the toolkit's too); with English, or a language it has no
// translation for, every text is exactly as written.
TEST_F(WholeProgram, TranslatedWindowsWhenTheLocaleAsksAndEnglishOtherwise) {
  OpenOnTheSongs();
  struct Case {
    const char *locale;
    bool translated;
    const char *play;
    const char *options;
    const char *sound;
    const char *key;
  };
  const Case cases[] = {
      {"de_DE", true, "SPIELEN", "Optionen", "Klang...", "Tonart "},
      {"es_ES", true, "REPRODUCIR", "Opciones", "Sonido...", "Tono "},
      {"en_US", false, "PLAY", "Options", "Sound...", "Key "},
      {"fr_FR", false, "PLAY", "Options", "Sound...", "Key "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.locale);
    const Translations translations{QLocale(QString::fromLatin1(c.locale))};
    EXPECT_EQ(translations.Loaded(), c.translated);
    Program program(Seams());
    program.Start();
    Form1 *browser = program.Browser();
    ASSERT_NE(browser, nullptr);
    QTimer::singleShot(0, [&] {
      QuitOnExit quit;
      EXPECT_EQ(browser->findChild<QPushButton *>("Command1(1)")->text(),
                c.play);
      EXPECT_EQ(browser->findChild<QPushButton *>("Command1(0)")->text(),
                c.options);
      Select(*browser, "twinkle.kar");
      playerScript = [&](Form3 &player) {
        EXPECT_EQ(player.findChild<QPushButton *>("Sound")->text(), c.sound);
        EXPECT_EQ(player.findChild<QSpinBox *>("Key")->prefix(), c.key);
      };
      browser->findChild<QPushButton *>("Command1(1)")->click();
      EXPECT_EQ(playerOpenings, 1);
      playerOpenings = 0;
      device = nullptr;
      browser->findChild<QPushButton *>("Command1(2)")->click();
    });
    QApplication::exec();
  }
}

// A karaoke night through the real windows: two songs queued for two
// singers; the first is played, its music ends on the manual clock, the
// queue's next song opens and waits the pause, which passes on the test's
// clock, then plays by itself. What is left of the queue is there after a
// restart.
TEST_F(WholeProgram, QueueAutoAdvancePlaysTheNextSongAfterThePause) {
  fs::create_symlink(fs::path(CANTALO_SOURCE_DIR) / "demo" / "twinkle.kar",
                     songs / "again.kar");
  OpenOnTheSongs();
  Pause pause;
  ProgramSeams seams = SeamsKeepingThePause(pause);
  int exitCode = -1;
  {
    Program program(seams);
    program.Start();
    Form1 *browser = program.Browser();
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(program.Library(), nullptr);
    QTimer::singleShot(0, [&] {
      QuitOnExit quit;
      QueueSongs(
          *browser,
          {{"again.kar", "Ann"}, {"twinkle.kar", "Bob"}, {"again.kar", "Bob"}});
      ASSERT_EQ(program.Library()->Queue().Entries().size(), 3u);

      std::vector<std::string> opened;
      std::vector<bool> playingAtOpen;
      playerScript = [&](Form3 &player) {
        ASSERT_NE(device, nullptr);
        opened.push_back(PathBytes(browser->FileName()));
        playingAtOpen.push_back(device->Mode() == SequencerMode::Playing);
        if (opened.size() == 1) {
          // The song chosen by hand, played to the end of its music.
          player.findChild<MMControl *>("MMControl1")->PlayButton()->click();
          for (int second = 0;
               second < 600 && device->Mode() == SequencerMode::Playing;
               ++second) {
            clock.Advance(1000);
          }
          EXPECT_NE(device->Mode(), SequencerMode::Playing);
          pause = {};
        } else if (opened.size() == 2) {
          // The queue's next: it waits the pause, then plays by itself.
          EXPECT_EQ(pause.milliseconds, 5000);
          ASSERT_TRUE(pause.due);
          EXPECT_EQ(player.SingersNote(),
                    "Next: Twinkle, Twinkle, Little Star, Ann");
          clock.Advance(1000);
          EXPECT_NE(device->Mode(), SequencerMode::Playing);
          pause.due();
          EXPECT_EQ(device->Mode(), SequencerMode::Playing);
          EXPECT_TRUE(player.SingersNote().isEmpty());
          clock.Advance(2000);
          EXPECT_GT(device->Position(), 0);
          // Ann sings it a key higher; that is remembered for her.
          player.findChild<QSpinBox *>("Key")->setValue(3);
          // The operator closes it before its end: the queue waits.
        }
      };
      Select(*browser, "twinkle.kar");
      browser->findChild<QPushButton *>("Command1(1)")->click();
      EXPECT_EQ(opened, (std::vector<std::string>{"twinkle.kar", "again.kar"}));
      EXPECT_EQ(playingAtOpen, (std::vector<bool>{false, false}));
      EXPECT_EQ(playerOpenings, 2);
      const auto &left = program.Library()->Queue().Entries();
      ASSERT_EQ(left.size(), 2u);
      EXPECT_EQ(left[0].singer, "Bob");
      browser->findChild<QPushButton *>("Command1(2)")->click();
      exitCode = 0;
    });
    QApplication::exec();
    program.Library()->WaitForScan();
  }
  EXPECT_EQ(exitCode, 0);

  // The next run finds the queue where it was.
  Program again(Seams());
  again.Start();
  QTimer::singleShot(0, [&] {
    QuitOnExit quit;
    ASSERT_NE(again.Library(), nullptr);
    const auto &kept = again.Library()->Queue().Entries();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].singer, "Bob");
    EXPECT_EQ(kept[1].singer, "Bob");
    const std::string againSong = (songs / "again.kar").string();
    EXPECT_EQ(again.Library()->RememberedWay("Ann", againSong),
              (SungWay{3, 100, 0}));
    // Nobody's way, the song's own memory being off.
    EXPECT_FALSE(again.Library()->RememberedWay("", againSong));
    again.Browser()->findChild<QPushButton *>("Command1(2)")->click();
  });
  QApplication::exec();
}

// The guide melody's channel picked in "Channels" is kept in the karaoke
// night's store, by the song: in the next run the song opens with it as its
// melody, "Channels" showing it so.
TEST_F(WholeProgram, AMelodyChannelPickedIsTheSongsMelodyAtItsNextOpening) {
  OpenOnTheSongs();
  std::optional<int> picked;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "picked" : "the next run");
    Program program(Seams());
    program.Start();
    QTimer::singleShot(0, [&] {
      QuitOnExit quit;
      Form1 *browser = program.Browser();
      ASSERT_NE(browser, nullptr);
      ASSERT_NE(program.Library(), nullptr);
      bool seen = false;
      playerScript = [&](Form3 &player) {
        QTimer::singleShot(0, &player, [&] {
          auto *dialog = player.findChild<QDialog *>("ChannelsDialog");
          ASSERT_NE(dialog, nullptr);
          seen = true;
          if (!picked) {
            // A channel with notes that is not the melody found.
            for (int row = 1; row <= 16 && !picked; ++row) {
              auto *melody = dialog->findChild<QRadioButton *>(
                  QStringLiteral("Melody%1").arg(row));
              if (melody != nullptr && melody->isEnabled() &&
                  !melody->isChecked()) {
                melody->click();
                picked = row;
              }
            }
          } else {
            auto *melody = dialog->findChild<QRadioButton *>(
                QStringLiteral("Melody%1").arg(*picked));
            ASSERT_NE(melody, nullptr);
            EXPECT_TRUE(melody->isChecked());
          }
          dialog->reject();
        });
        player.findChild<QPushButton *>("Channels")->click();
      };
      Select(*browser, "twinkle.kar");
      browser->findChild<QPushButton *>("Command1(1)")->click();
      EXPECT_TRUE(seen);
      browser->findChild<QPushButton *>("Command1(2)")->click();
    });
    QApplication::exec();
    program.Library()->WaitForScan();
    ASSERT_TRUE(picked) << "the demo song has a second channel with notes";
  }
}

// A client of the session bus of its own (not the program's connection):
// reads the player's properties and keeps what PropertiesChanged told.
class MprisWatch : public QObject {
  Q_OBJECT
public:
  explicit MprisWatch(const std::string &address)
      : bus_(QDBusConnection::connectToBus(QString::fromStdString(address),
                                           QStringLiteral("watch"))) {
    bus_.connect(QString(), QStringLiteral("/org/mpris/MediaPlayer2"),
                 QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("PropertiesChanged"), this,
                 SLOT(Changed(QString, QVariantMap, QStringList)));
  }
  ~MprisWatch() override {
    QDBusConnection::disconnectFromBus(QStringLiteral("watch"));
  }

  // A property of the player's interface, read with the event loop going.
  QVariant Property(const char *name) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.mpris.MediaPlayer2.cantalo"),
        QStringLiteral("/org/mpris/MediaPlayer2"),
        QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call << QStringLiteral("org.mpris.MediaPlayer2.Player")
         << QString::fromLatin1(name);
    QDBusPendingCallWatcher watcher(bus_.asyncCall(call));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop,
                     &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!watcher.isFinished()) {
      loop.exec();
    }
    const QDBusPendingReply<QDBusVariant> reply = watcher;
    return reply.isValid() ? reply.value().variant() : QVariant();
  }

  // The values `name` was told to have, in order.
  std::vector<bool> Told(const char *name) const {
    std::vector<bool> told;
    for (const QVariantMap &change : changes_) {
      if (change.contains(QString::fromLatin1(name))) {
        told.push_back(change.value(QString::fromLatin1(name)).toBool());
      }
    }
    return told;
  }

public slots:
  void Changed(const QString &, const QVariantMap &changed,
               const QStringList &) {
    changes_.push_back(changed);
  }

private:
  QDBusConnection bus_;
  std::vector<QVariantMap> changes_;
};

// The desktop's Next and Previous (playerctl on a session bus of the
// test's own) go through the queue: Next opens the queue's next song,
// playing at once when the song was playing and ready otherwise; Previous
// goes back to the song before and puts the one left back at the head of
// the queue. CanGoNext and CanGoPrevious follow, told as they change.
TEST_F(WholeProgram, MprisNextAndPreviousGoThroughTheQueue) {
  if (testing::FindCommand("playerctl").empty()) {
    GTEST_SKIP() << "the playerctl command is not installed (Debian package "
                    "playerctl; bash scripts/setup installs it)";
  }
  testing::SessionBus bus;
  if (!bus.Start()) {
    GTEST_SKIP() << "no session bus of the test's own: " << bus.Error();
  }
  qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(bus.Address()));
  fs::create_symlink(fs::path(CANTALO_SOURCE_DIR) / "demo" / "twinkle.kar",
                     songs / "again.kar");
  OpenOnTheSongs();
  Pause pause;
  ProgramSeams seams = SeamsKeepingThePause(pause);
  MprisWatch watch(bus.Address());
  Program program(seams);
  program.Start();
  Form1 *browser = program.Browser();
  ASSERT_NE(browser, nullptr);
  ASSERT_NE(program.Library(), nullptr);
  QTimer::singleShot(0, [&] {
    QuitOnExit quit;
    QueueSongs(*browser, {{"again.kar", "Ann"}, {"twinkle.kar", "Bob"}});
    ASSERT_EQ(program.Library()->Queue().Entries().size(), 2u);

    struct Opening {
      std::string song;
      bool next = false;
      bool previous = false;
      int pauseMs = -1;
      bool playing = false;
    };
    std::vector<Opening> openings;
    playerScript = [&](Form3 &player) {
      ASSERT_NE(device, nullptr);
      openings.push_back(
          {PathBytes(browser->FileName()), watch.Property("CanGoNext").toBool(),
           watch.Property("CanGoPrevious").toBool(), pause.milliseconds,
           device->Mode() == SequencerMode::Playing});
      if (pause.due) {
        std::exchange(pause, {}).due();
      }
      switch (openings.size()) {
      case 1: // chosen in the browser, playing when Next comes
        player.findChild<MMControl *>("MMControl1")->PlayButton()->click();
        clock.Advance(500);
        EXPECT_EQ(testing::Playerctl({"next"}), "");
        break;
      case 2: // the queue's first, Ann's, playing: back
        EXPECT_EQ(device->Mode(), SequencerMode::Playing);
        EXPECT_EQ(testing::Playerctl({"previous"}), "");
        break;
      case 3: // the first again, playing; paused, then Next
        EXPECT_EQ(device->Mode(), SequencerMode::Playing);
        EXPECT_EQ(testing::Playerctl({"pause"}), "");
        EXPECT_EQ(testing::Playerctl({"next"}), "");
        break;
      case 4: // Ann's again, ready; Previous is possible, Next too
        EXPECT_EQ(testing::Playerctl({"status"}), "Stopped");
        break;
      default:
        break;
      }
    };
    Select(*browser, "twinkle.kar");
    browser->findChild<QPushButton *>("Command1(1)")->click();
    ASSERT_EQ(openings.size(), 4u);
    const std::vector<std::string> songsOpened = {
        openings[0].song, openings[1].song, openings[2].song, openings[3].song};
    EXPECT_EQ(songsOpened,
              (std::vector<std::string>{"twinkle.kar", "again.kar",
                                        "twinkle.kar", "again.kar"}));
    // Next after a song that played starts the next one at once; after a
    // pause it waits for play.
    EXPECT_EQ(openings[1].pauseMs, 0);
    EXPECT_EQ(openings[2].pauseMs, 0);
    EXPECT_EQ(openings[3].pauseMs, -1);
    EXPECT_FALSE(openings[3].playing);
    EXPECT_TRUE(openings[0].next);
    EXPECT_FALSE(openings[0].previous);
    EXPECT_TRUE(openings[1].next);
    EXPECT_TRUE(openings[1].previous);
    EXPECT_FALSE(openings[2].previous);
    EXPECT_TRUE(openings[3].previous);
    // Ann's song went back to the head of the queue and was taken again.
    const auto &left = program.Library()->Queue().Entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].singer, "Bob");
    // Told as they changed: Previous on with the queue's song, off back on
    // the first, on again.
    const std::vector<bool> previousTold = watch.Told("CanGoPrevious");
    EXPECT_GE(std::count(previousTold.begin(), previousTold.end(), true), 2);
    EXPECT_GE(std::count(previousTold.begin(), previousTold.end(), false), 1);
    EXPECT_FALSE(watch.Told("CanGoNext").empty());
    browser->findChild<QPushButton *>("Command1(2)")->click();
  });
  QApplication::exec();
  program.Library()->WaitForScan();
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
} // namespace cantalo

#include "program_test.moc"
