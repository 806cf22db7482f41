#pragma once

#include "app/soundmodule.h"
#include "app/startupreads.h"
#include "files/drivepaths.h"
#include "platform/fluidsynth/deviceoptions.h"
#include "platform/fluidsynth/soundfontnotice.h"
#include "platform/messagebox.h"
#include "platform/qt/drives.h"
#include "platform/qt/qtmessagebox.h"
#include "platform/qt/qtsettingsbacking.h"
#include "platform/sequencer.h"
#include "platform/steadyclock.h"

#include "library/songqueue.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cantalo {

class Form1;
class Form3;
struct ChosenSong;
struct Form3Source;
class MprisService;
class SongEndDevice;
class LibraryPanel;
struct InputSource;

// What a test may put in place of the program's own parts; every part left
// empty is the real one.
struct ProgramSeams {
  // Where messages are shown; null: message boxes over the browser.
  MessageBox *messages = nullptr;
  // Makes the sequencer device for one opening of the player, with the
  // options the program chose; empty: the sound parts' device, FluidSynth on
  // the system's output.
  std::function<SequencerDevice(MessageBox &, SoundFontNotice &,
                                const FluidSynthOptions &)>
      makeDevice;
  // Gives the sound's parts when the program first needs them; null, with
  // `error` saying why, when there are none. Empty: the sound module beside
  // the program or in its installation's library folder.
  std::function<const SoundParts *(std::string &error)> loadSound;
  // Sees each player window just before it is shown.
  std::function<void(Form3 &)> playerShown;
  // Ends the program; empty: quits the application's event loop.
  std::function<void()> endProgram;
  // Starts the pause before the queue's next song plays: calls `due` after
  // `milliseconds`; empty: a timer of the player window's.
  std::function<void(QObject &window, int milliseconds,
                     std::function<void()> due)>
      startPause;
};

// The player's source for the song the browser chose.
Form3Source PlayerSource(const ChosenSong &song);

// The application's own settings: its name, and that closing the last
// window does not end it (the browser ends the program itself, on Quit or its
// close box; the splash closing before the browser shows must not end it).
void SetUpApplication();

// The program's real parts and the wiring of its windows: the settings, the
// messages, the clock, the devices, the splash, the browser and the windows
// the browser opens. Needs a QApplication.
class Program {
public:
  explicit Program(ProgramSeams seams = {});
  ~Program();
  Program(const Program &) = delete;
  Program &operator=(const Program &) = delete;

  // Shows the splash, which gives way to the browser; with `song`, the
  // browser opens on its folder and plays it.
  void Start(std::string song = {});
  // The browser, once Start has loaded it.
  Form1 *Browser() { return browser_.get(); }
  // The song library and queue in the browser, once it has loaded.
  LibraryPanel *Library() { return library_; }

private:
  // Notes which output a device just made plays through (its maker's name
  // for it; empty: the maker does not say).
  void NoteOutput(const std::string &outputName, AudioOutput chosen);

  ProgramSeams seams_;
  QtSettingsBacking settings_;
  QtMessageBox qtMessages_;
  MessageBox &messages_;
  // The memory of each drive's current directory for this run, shared by
  // every window's lists. The volumes are listed as each window opens.
  DriveDirectories driveMemory_;
  SteadyClock clock_;
  // The SoundFont notices are shown once in the run, whichever opening of
  // the player first has cause.
  SoundFontNotice soundFontNotice_;
  // The player window, with a device of its own for each opening, on
  // `first`. When the music of a song ends with songs in the queue, the
  // window closes and the queue's next song opens, to start by itself after
  // the pause; Next and Previous from the media controls go on the same
  // way, at once. False when the last opening failed.
  bool PlayQueue(Form1 &browser, const ChosenSong &first);
  // The options dialog, built afresh for each opening and destroyed after.
  bool ShowOptions(Form1 &browser);
  // Opens the player over the browser on the song it chose; with `pause`
  // (milliseconds), the song then starts by itself after it, the singers'
  // screen showing `next` until then. `singer` sings it (empty: nobody
  // named).
  bool OpenPlayer(Form1 &browser, const ChosenSong &song,
                  std::optional<int> pause, const QString &next,
                  const std::string &singer);
  // A device for one opening, made as `options` say, with its ticks paced
  // and its music's end watched (`musicEnded`); `watch` is the watch.
  SequencerDevice MakeDevice(const FluidSynthOptions &options,
                             const std::function<void()> &musicEnded,
                             SongEndDevice *&watch);
  // The sound's parts, loaded at the first call; null when they cannot be,
  // and with `tell` the user is told why.
  const SoundParts *Sound(bool tell);
  // The MIDI ports and the sound server's sources found now, for the Sound
  // dialog; none without the sound's parts.
  std::vector<std::string> MidiPortLabels();
  std::vector<InputSource> InputSources();
  // Whether the synthesizer loads the file as a SoundFont.
  bool SoundFontLoads(const std::string &path);
  // A device that could not open the system's output says so at the first
  // play of the run.
  void TellNoOutputAtFirstPlay(Form3 &player);
  // The queue's song starts by itself after `pause` milliseconds unless
  // play was pressed; the singers' screen shows `next` until it starts.
  void StartAfterPause(Form3 &player, const QPointer<Form3> &window,
                       SongEndDevice &device, int pause, const QString &next);
  // The key and tempo `singer` (or anyone) last sang `song` in, set in the
  // player's boxes, and those it closes with remembered.
  void RememberTheWay(Form3 &player, const std::string &singer,
                      const std::string &song);
  // "Sound..." in the player: the Sound dialog over it, the gain, effects
  // and lyric offset followed as they change, everything it stores applied
  // to the song at once; Cancel puts the sound back as it was.
  void ShowSound(Form3 &player, LiveSound &sound);
  // Opens the song library and the queue in the browser.
  void StartLibrary();

  std::unique_ptr<Form1> browser_;
  // The player on the session bus, for the desktop's media controls.
  std::unique_ptr<MprisService> mpris_;
  // The output the last device made plays through, for the Sound dialog
  // (empty until a player has opened), and whether its system output could
  // not be opened; that is told once in the run, at the first play.
  std::string outputInUse_;
  bool outputFellBack_ = false;
  bool outputNoticeShown_ = false;
  // Owned by the browser.
  LibraryPanel *library_ = nullptr;
  // How the song open goes on to another once its window has closed: the
  // queue's next when its music ended (after the queue's pause), the
  // queue's next or the song before it when the desktop's media controls
  // asked (at once when it was playing).
  enum class Advance { None, MusicEnded, Next, Previous };
  // Closes the player to go on `step`.
  void GoOn(Advance step);
  Advance advance_ = Advance::None;
  bool playOn_ = false;
  // The player window while one is open.
  QPointer<Form3> player_;
  // The song open, as the queue holds a song.
  QueueEntry open_;
  // The open song's score when its singer was scored to its end.
  std::optional<int> songScore_;
  // The songs opened before it since the player last opened from the
  // browser, the first (chosen in the browser, not from the queue) first.
  std::vector<QueueEntry> behind_;
  std::string song_;
  // The sound module, loaded when a part is first needed.
  SoundModule soundModule_;
  bool soundTried_ = false;
  const SoundParts *sound_ = nullptr;
  std::string soundError_;
  // Made by Start, before the splash; ends (waiting for its threads) before
  // the windows above.
  std::optional<StartUpReads> reads_;
};

} // namespace cantalo
