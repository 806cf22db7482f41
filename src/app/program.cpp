#include "app/program.h"

#include "app/shownmarker.h"
#include "app/soundoptions.h"

#include "browser/form1.h"
#include "encoding/textdetection.h"
#include "player/form3controller.h"
#include "browser/form4.h"
#include "platform/fluidsynth/soundfontcheck.h"
#include "platform/qt/drivelistbox.h"
#include "player/ui/form3.h"
#include "player/ui/mprisservice.h"
#include "player/ui/showform3.h"
#include "settings/ui/form2.h"
#include "settings/ui/qtcommondialogs.h"

#include <QApplication>

#include <string>
#include <utility>

namespace cantalo {

void SetUpApplication() {
  QApplication::setApplicationName("Cantalo");
  QApplication::setQuitOnLastWindowClosed(false);
}

Program::Program(ProgramSeams seams)
    : seams_(std::move(seams)),
      messages_(seams_.messages ? *seams_.messages : qtMessages_) {}

Program::~Program() = default;

void Program::NoteOutput(const Sequencer *device, AudioOutput chosen) {
  const auto *synthesizer = dynamic_cast<const FluidSynthSequencer *>(device);
  if (synthesizer == nullptr) {
    return;
  }
  outputInUse_ = OutputInUseText(chosen, synthesizer->OutputName());
  outputFellBack_ =
      chosen == AudioOutput::System && synthesizer->OutputName() == "silent";
}

void Program::Start(std::string song) {
  reads_.emplace();
  mpris_ = std::make_unique<MprisService>();
  song_ = std::move(song);
  BrowserWindows windows;
  // The player window, with a device of its own for each opening, made as
  // the settings of section "Sound" say (their defaults when none is set).
  windows.showPlayer = [this](Form1 &browser) {
    const FluidSynthOptions options =
        ToFluidSynthOptions(LoadSoundSettings(settings_, messages_));
    // What the player reads from the browser while it loads.
    const Form3Source source{PathBytes(browser.FileDirectory()),
                             browser.SongFileName(),
                             browser.SongInfoText(), browser.Lyrics()};
    // The desktop's media controls reach the player while it is open; a
    // device that could not open the system's output says so at the first
    // play of the run.
    const auto shown = [this](Form3 &player) {
      mpris_->Attach(player);
      if (outputFellBack_ && !outputNoticeShown_) {
        QObject::connect(
            &player, &Form3::PlayPressed, &player,
            [this] {
              if (!std::exchange(outputNoticeShown_, true)) {
                messages_.Show(kNoSoundOutputText, "", MessageIcon::None);
              }
            },
            Qt::SingleShotConnection);
      }
      if (seams_.playerShown) {
        seams_.playerShown(player);
      }
    };
    const bool played = ShowForm3(
        browser, source, settings_, messages_, clock_,
        [this, &options]() -> std::unique_ptr<Sequencer> {
          std::unique_ptr<Sequencer> device =
              seams_.makeDevice
                  ? seams_.makeDevice(messages_, soundFontNotice_, options)
                  : std::make_unique<FluidSynthSequencer>(
                        messages_, soundFontNotice_, options);
          NoteOutput(device.get(), options.output);
          return device;
        },
        shown);
    mpris_->Detach();
    return played;
  };
  // The options dialog, built afresh for each opening and destroyed after.
  windows.showOptions = [this](Form1 &browser) {
    QtCommonDialogs dialogs;
    Form2 dialog(settings_, messages_, dialogs,
                 {MountedVolumes(), &driveMemory_}, &browser);
    dialogs.SetParent(&dialog);
    dialog.SetSoundFontCheck(SoundFontLoads);
    dialog.SetOutputInUse(outputInUse_);
    // The "Lyrics" dialog shows the selected song in each encoding, and the
    // browser follows what it stores at once.
    if (!browser.SongFileName().empty()) {
      const SongLyricsSample sample = ReadSongLyricsSample(
          SongPath(PathBytes(browser.FileDirectory()), browser.SongFileName()),
          browser.SongInfoText());
      dialog.SetLyricsSample({sample.text, sample.automatic});
    }
    dialog.SetLyricsChanged([&browser] { browser.LyricsChanged(); });
    dialog.exec();
    return true;
  };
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
      },
      [this, windows = std::move(windows)]() mutable {
        browser_ =
            std::make_unique<Form1>(settings_, messages_, std::move(windows),
                                    Drives{MountedVolumes(), &driveMemory_});
      });
}

} // namespace cantalo
