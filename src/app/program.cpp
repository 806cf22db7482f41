#include "app/program.h"

#include "app/shownmarker.h"
#include "app/soundoptions.h"

#include "app/songenddevice.h"
#include "base/messagetext.h"
#include "browser/ui/form1.h"
#include "browser/ui/form4.h"
#include "browser/ui/librarypanel.h"
#include "encoding/textdetection.h"
#include "platform/qt/appearance.h"
#include "platform/qt/drivelistbox.h"
#include "player/form3controller.h"
#include "player/pacedticks.h"
#include "player/ui/form3.h"
#include "player/ui/mprisservice.h"
#include "player/ui/qtpacertimers.h"
#include "player/ui/showform3.h"
#include "settings/settingsstore.h"
#include "settings/ui/form2.h"
#include "settings/ui/qtcommondialogs.h"
#include "settings/ui/sounddialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace cantalo {

namespace {

// The sound's settings that follow the Sound dialog as it is changed.
void PreviewSound(LiveSound &sound, const SoundSettings &settings) {
  sound.SetGain(settings.gain);
  sound.SetReverb(settings.reverb);
  sound.SetChorus(settings.chorus);
  sound.SetLyricOffset(settings.lyricOffset);
}

} // namespace

void SetUpApplication() {
  QApplication::setApplicationName("Cantalo");
  QApplication::setQuitOnLastWindowClosed(false);
}

Program::Program(ProgramSeams seams)
    : seams_(std::move(seams)),
      messages_(seams_.messages ? *seams_.messages : qtMessages_),
      soundModule_(SoundModulePlaces(QCoreApplication::applicationDirPath())) {}

Program::~Program() = default;

void Program::NoteOutput(const std::string &outputName, AudioOutput chosen) {
  if (outputName.empty()) {
    return;
  }
  outputInUse_ = OutputInUseText(chosen, outputName);
  outputFellBack_ = chosen == AudioOutput::System && outputName == "silent";
}

void Program::Start(std::string song) {
  UseAppearanceSettings(settings_);
  reads_.emplace();
  mpris_ = std::make_unique<MprisService>();
  // Next goes to the queue's next song, Previous back to the song before
  // the one open, each while a player is open.
  mpris_->SetQueue(
      {[this] { return library_ != nullptr && !library_->Queue().Empty(); },
       [this] { return !behind_.empty(); }, [this] { GoOn(Advance::Next); },
       [this] { GoOn(Advance::Previous); }});
  song_ = std::move(song);
  BrowserWindows windows;
  windows.showPlayer = [this](Form1 &browser, const ChosenSong &first) {
    return PlayQueue(browser, first);
  };
  windows.showOptions = [this](Form1 &browser) { return ShowOptions(browser); };
  windows.endProgram =
      seams_.endProgram
          ? seams_.endProgram
          : std::function<void()>([] { QCoreApplication::quit(); });

  // The splash loads first and shows the browser, which unloads it. The
  // browser's controls are built while the window system puts the splash on
  // the screen; the browser then loads once the splash has been painted.
  // Both steps may run after Start returns, so they own what they use.
  auto *splash = new Form4();
  splash->Load(
      [this, splash] {
        qtMessages_.SetParent(browser_.get());
        MarkFirstPaint(*browser_);
        // The folder list looks its icons up as the browser loads (its
        // controls look none up when they are built).
        reads_->WaitForIcons();
        browser_->Load(splash, song_);
        StartLibrary();
      },
      [this, windows = std::move(windows)]() mutable {
        browser_ =
            std::make_unique<Form1>(settings_, messages_, std::move(windows),
                                    Drives{MountedVolumes(), &driveMemory_});
      });
}

namespace {

// What the singers' screen shows until the queue's next song starts: "Next:
// TITLE, SINGER".
QString NextNote(const QueueEntry &next) {
  QString note = QCoreApplication::translate("Program", "Next: ") +
                 QString::fromStdString(next.title);
  if (!next.singer.empty()) {
    note += QStringLiteral(", ") + QString::fromStdString(next.singer);
  }
  return note;
}

} // namespace

bool Program::PlayQueue(Form1 &browser, const ChosenSong &first) {
  behind_.clear();
  bool shown = OpenPlayer(browser, first, std::nullopt, {}, {});
  while (library_ != nullptr) {
    const Advance step =
        shown ? std::exchange(advance_, Advance::None) : Advance::None;
    const bool playOn = std::exchange(playOn_, false);
    // Every song open but the first came from the queue: it was sung,
    // unless the player went back from it, which puts it back.
    const bool queued = !behind_.empty();
    if (queued && step != Advance::Previous) {
      library_->Sung(open_, songScore_);
    }
    std::optional<QueueEntry> next;
    if (step == Advance::Previous && queued) {
      library_->PutBack(open_);
      next = behind_.back();
      behind_.pop_back();
      browser.ChooseSong(next->path);
    } else if (step != Advance::None && step != Advance::Previous) {
      const QueueEntry before = open_;
      next = library_->TakeNextSong();
      if (next) {
        behind_.push_back(before);
      }
    }
    // The browser has the queue's song chosen now, as a search result is.
    const std::optional<ChosenSong> chosen =
        next ? browser.SelectedSong() : std::nullopt;
    if (!chosen) {
      break;
    }
    std::optional<int> pause;
    if (step == Advance::MusicEnded) {
      pause = library_->PauseSeconds() * 1000;
    } else if (playOn) {
      pause = 0;
    }
    open_ = *next;
    songScore_.reset();
    shown = OpenPlayer(browser, *chosen, pause, NextNote(*next), next->singer);
  }
  advance_ = Advance::None;
  return shown;
}

bool Program::ShowOptions(Form1 &browser) {
  QtCommonDialogs dialogs;
  Form2 dialog(settings_, messages_, dialogs, {MountedVolumes(), &driveMemory_},
               &browser);
  dialogs.SetParent(&dialog);
  // The sound's parts are loaded as the Sound dialog first needs them.
  dialog.SetSoundFontCheck(
      [this](const std::string &path) { return SoundFontLoads(path); });
  dialog.SetMidiPortLister([this] { return MidiPortLabels(); });
  dialog.SetOutputInUse(outputInUse_);
  // The sound server's sources for "Input", asked as the Sound dialog
  // opens.
  dialog.SetInputSources([this] { return InputSources(); });
  // The "Lyrics" dialog shows the selected song in each encoding, and the
  // browser follows what it stores at once.
  if (const std::optional<ChosenSong> selected = browser.SelectedSong()) {
    const SongLyricsSample sample = ReadSongLyricsSample(
        SongPath(selected->directory, selected->fileName), selected->songInfo);
    dialog.SetLyricsSample({sample.text, sample.automatic});
  }
  dialog.SetLyricsChanged([&browser] { browser.LyricsChanged(); });
  dialog.exec();
  return true;
}

Form3Source PlayerSource(const ChosenSong &song) {
  return Form3Source{song.directory, song.fileName, song.songInfo, song.lyrics};
}

bool Program::OpenPlayer(Form1 &browser, const ChosenSong &song,
                         std::optional<int> pause, const QString &next,
                         const std::string &singer) {
  // Without the sound's parts no song can be played: the user is told, and
  // the player does not open.
  if (!seams_.makeDevice && Sound(true) == nullptr) {
    return true;
  }
  // Made as the settings of section "Sound" say (their defaults when none
  // is set).
  const SoundSettings sound = LoadSoundSettings(settings_, messages_);
  const FluidSynthOptions options = ToFluidSynthOptions(sound);
  const Form3Source source = PlayerSource(song);
  QPointer<Form3> window;
  SongEndDevice *device = nullptr;
  LiveSound *liveSound = nullptr;
  const auto musicEnded = [this, &window] {
    if (library_ == nullptr || !library_->AutoAdvance() ||
        library_->Queue().Empty() || window == nullptr) {
      return;
    }
    GoOn(Advance::MusicEnded);
  };
  const bool played = ShowForm3(
      browser, source, settings_, messages_, clock_,
      [this, &options, &device, &liveSound, &musicEnded] {
        SequencerDevice made = MakeDevice(options, musicEnded, device);
        liveSound = made.sound;
        // An output with a lyric offset of its own plays with it.
        if (liveSound != nullptr) {
          if (const std::optional<std::int16_t> offset =
                  ReadOutputLyricOffset(settings_, liveSound->OutputDevice())) {
            liveSound->SetLyricOffset(*offset);
          }
        }
        return made;
      },
      [this, &window, &device, &sound, &liveSound, pause, &next, &singer,
       song = SongPath(source.directory, source.fileName)](Form3 &player) {
        window = &player;
        player_ = &player;
        if (behind_.empty()) {
          // The song chosen in the browser, as the queue would hold it.
          open_ = {song, player.SongTitle().toStdString(),
                   player.SongAuthor().toStdString(), singer};
        }
        RememberTheWay(player, singer, song);
        // The guide melody's channel picked for the song before is taken
        // again, and a new pick kept for its next opening.
        if (library_ != nullptr) {
          player.RememberMelodyPick(library_->PickedMelody(song),
                                    [this, song](int channel) {
                                      if (library_ != nullptr) {
                                        library_->PickMelody(song, channel);
                                      }
                                    });
        }
        // The singer is scored only when an input is chosen; a song scored
        // to its end goes into the history with its score.
        QObject::connect(&player, &Form3::SongScored, &player,
                         [this](int score) { songScore_ = score; });
        const SoundParts *parts = Sound(false);
        player.StartScoring(sound.input, parts != nullptr
                                             ? parts->makeSingerInput
                                             : SingerInputMaker());
        if (liveSound != nullptr) {
          player.SetShowSound(
              [this, &player, live = liveSound] { ShowSound(player, *live); });
        }
        // The desktop's media controls reach the player while it is open; a
        // device that could not open the system's output says so at the
        // first play of the run.
        mpris_->Attach(player);
        if (outputFellBack_ && !outputNoticeShown_) {
          TellNoOutputAtFirstPlay(player);
        }
        if (pause && device != nullptr) {
          StartAfterPause(player, window, *device, *pause, next);
        }
        if (seams_.playerShown) {
          seams_.playerShown(player);
        }
      });
  mpris_->Detach();
  player_ = nullptr;
  return played;
}

SequencerDevice Program::MakeDevice(const FluidSynthOptions &options,
                                    const std::function<void()> &musicEnded,
                                    SongEndDevice *&watch) {
  // The device also takes the key, the tempo and the channels.
  SequencerDevice made =
      seams_.makeDevice
          ? seams_.makeDevice(messages_, soundFontNotice_, options)
          : Sound(false)->makeDevice(messages_, soundFontNotice_, options);
  NoteOutput(made.outputName, options.output);
  // Its ticks at the display's pace and at the syllables' times.
  made.sequencer = std::make_unique<PacedTicksDevice>(
      std::move(made.sequencer), std::make_unique<QtPacerTimers>());
  // Its adjustments stay the device's own, which the watch owns.
  auto watched =
      std::make_unique<SongEndDevice>(std::move(made.sequencer), musicEnded);
  watch = watched.get();
  made.sequencer = std::move(watched);
  return made;
}

const SoundParts *Program::Sound(bool tell) {
  if (!std::exchange(soundTried_, true)) {
    if (seams_.loadSound) {
      sound_ = seams_.loadSound(soundError_);
    } else {
      sound_ = soundModule_.Parts();
      soundError_ = soundModule_.Error();
    }
  }
  if (sound_ == nullptr && tell) {
    messages_.Show(FillText(message::kNoSoundModule, {soundError_}), "",
                   MessageIcon::Exclamation);
  }
  return sound_;
}

std::vector<std::string> Program::MidiPortLabels() {
  const SoundParts *parts = Sound(false);
  return parts != nullptr ? parts->midiPortLabels()
                          : std::vector<std::string>{};
}

std::vector<InputSource> Program::InputSources() {
  std::vector<InputSource> sources;
  if (const SoundParts *parts = Sound(false)) {
    // A server that does not answer soon gives none.
    for (const MicrophoneSource &source :
         parts->microphoneSources(std::chrono::milliseconds(500))) {
      sources.push_back({source.name, source.description});
    }
  }
  return sources;
}

bool Program::SoundFontLoads(const std::string &path) {
  const SoundParts *parts = Sound(false);
  return parts != nullptr && parts->soundFontLoads(path);
}

void Program::TellNoOutputAtFirstPlay(Form3 &player) {
  QObject::connect(
      &player, &Form3::PlayPressed, &player,
      [this] {
        if (!std::exchange(outputNoticeShown_, true)) {
          messages_.Show(kNoSoundOutputText, "", MessageIcon::None);
        }
      },
      Qt::SingleShotConnection);
}

void Program::StartAfterPause(Form3 &player, const QPointer<Form3> &window,
                              SongEndDevice &device, int pause,
                              const QString &next) {
  // The singers see what comes until it starts.
  player.SetSingersNote(next);
  QObject::connect(&player, &Form3::PlayPressed, &player,
                   [&player] { player.SetSingersNote({}); });
  auto start = [&window, &device] {
    if (window != nullptr && device.Mode() != SequencerMode::Playing) {
      window->SetSingersNote({});
      device.PressPlay();
    }
  };
  if (seams_.startPause) {
    seams_.startPause(player, pause, start);
  } else {
    QTimer::singleShot(pause, &player, start);
  }
}

void Program::ShowSound(Form3 &player, LiveSound &sound) {
  QtCommonDialogs dialogs;
  SoundDialog dialog(
      settings_, messages_, dialogs,
      [this](const std::string &path) { return SoundFontLoads(path); },
      &player);
  dialogs.SetParent(&dialog);
  dialog.SetOutputInUse(outputInUse_);
  dialog.SetMidiPorts(MidiPortLabels());
  dialog.SetInputSources([this] { return InputSources(); });
  dialog.SetLyricOffset(static_cast<std::int16_t>(sound.LyricOffset()));
  const SoundSettings before = dialog.Working();
  dialog.SetPreview(
      [&sound](const SoundSettings &working) { PreviewSound(sound, working); });
  if (dialog.exec() != QDialog::Accepted) {
    PreviewSound(sound, before);
    return;
  }
  // A SoundFont the device refused is stored as it was before.
  const SoundSettings applied =
      ApplySoundSettings(sound, before, dialog.Working());
  // The offset chosen here is the output's own from now on.
  Outcome write = WriteOutputLyricOffset(settings_, sound.OutputDevice(),
                                         applied.lyricOffset);
  if (write.Ok() && applied != dialog.Working()) {
    write = WriteSoundSettings(settings_, applied);
  }
  if (!write.Ok()) {
    messages_.Show(SaveFailureText(write), "", MessageIcon::Exclamation);
  }
}

void Program::GoOn(Advance step) {
  if (player_ == nullptr) {
    return;
  }
  advance_ = step;
  playOn_ = player_->Playing();
  // Out of the notification or request that asked first.
  QTimer::singleShot(0, player_, [player = player_] {
    if (player != nullptr) {
      player->close();
    }
  });
}

void Program::RememberTheWay(Form3 &player, const std::string &singer,
                             const std::string &song) {
  if (library_ == nullptr) {
    return;
  }
  auto *key = player.findChild<QSpinBox *>("Key");
  auto *tempo = player.findChild<QSpinBox *>("Tempo");
  if (key == nullptr || tempo == nullptr || !key->isEnabled()) {
    return;
  }
  // Set as the singer would set them, so the window and the device agree.
  if (const std::optional<SungWay> way =
          library_->RememberedWay(singer, song)) {
    key->setValue(way->key);
    tempo->setValue(way->tempoPercent);
  }
  QObject::connect(&player, &QDialog::finished, &player,
                   [this, key, tempo, singer, song] {
                     if (library_ != nullptr) {
                       library_->RememberWay(singer, song,
                                             {key->value(), tempo->value(), 0});
                     }
                   });
}

void Program::StartLibrary() {
  const QString data =
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(data);
  LibraryFiles files;
  files.library = PathBytes(data + QStringLiteral("/library.sqlite"));
  files.store = PathBytes(data + QStringLiteral("/karaoke.sqlite"));
  files.reading.otherFormats = browser_->Lyrics().otherFormats;
  files.reading.encoding = browser_->Lyrics().encoding;
  // The toolkit's decoders, for the encodings beyond Windows-1252.
  files.reading.decode = [](std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252) {
      return PlainTextToUtf8(bytes, encoding);
    }
    return TextDecoder(encoding).Decode(bytes).toStdString();
  };
  library_ =
      new LibraryPanel(*browser_, settings_, messages_, std::move(files));
}

} // namespace cantalo
