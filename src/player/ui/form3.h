#pragma once

#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/qt/textdecoder.h"
#include "platform/sequencer.h"
#include "platform/settingsbacking.h"
#include "platform/singerinput.h"
#include "player/form3controller.h"
#include "player/player.h"
#include "player/playercoresteps.h"
#include "player/playerstate.h"
#include "player/songsoundcontrols.h"
#include "player/volumecontrol.h"
#include "score/scorer.h"

#include <QDialog>

#include <QRect>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QScreen;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QStatusBar;

namespace cantalo {

class LiveScoring;
class PitchLineWidget;
class MMControl;
class SingersScreen;
class SingersTee;
class QtLabel;
class QtPositionBar;
class QtSurface;

// The player window: plays one song and shows its lyrics. Created for one
// opening by the browser, loaded, shown modally and destroyed, which
// unloads it. Its own code is the controls, their places and the wiring;
// Load, Resize and Unload are its controller's, the playing its core's.
class Form3 final : public QDialog, private Form3View {
  Q_OBJECT

public:
  Form3(SettingsBacking &store, MessageBox &messages, Sequencer &device,
        Clock &clock, QWidget *parent = nullptr);
  // With the device's song adjustments: the key, tempo, "Guide melody off"
  // and "Channels..." controls act on them. Without (null) those controls
  // are disabled.
  Form3(SettingsBacking &store, MessageBox &messages, Sequencer &device,
        SongAdjustments *adjustments, Clock &clock, QWidget *parent = nullptr);
  // Unloads the window.
  ~Form3() override;
  Form3(const Form3 &) = delete;
  Form3 &operator=(const Form3 &) = delete;

  // Load, before the window is shown. Afterwards a window whose song was
  // not read, or whose Load failed, is not to be shown.
  Outcome Load(const Form3Source &source);

  // Writes the placement to the settings (once; the destructor calls it).
  void Unload();

  const PlayerState &State() const { return state_; }
  // The core that the device's notifications go to, for tools that watch
  // the player at work (the benchmarks). There is one once Load has read
  // the song.
  PlayerCore &Core() { return *core_; }

  // Scores the singer heard through the sound server's source `input`
  // (through an input `makeInput` makes) against the song's guide melody while
  // it plays, the scores shown in the status bar; after Load of a song that was
  // read. A source that cannot be used is told there, greyed, and the song
  // plays on. With "Player"/ "PitchLine" on, the pitch line's band opens under
  // the lyrics.
  void StartScoring(const std::string &input, SingerInputMaker makeInput);
  // The live scoring; null unless StartScoring was called.
  const LiveScoring *Scoring() const { return scoring_; }
  // The guide melody's channel picked for this song at an earlier opening
  // (none: none picked) takes the place of the one found, when it still has
  // notes; `keep` is told each channel picked in "Channels" from now on.
  // After Load, before StartScoring.
  void RememberMelodyPick(std::optional<int> picked,
                          std::function<void(int channel)> keep);
  // The device's live sound: the volume control in the top band ("Volume")
  // sets its gain at once and keeps it in "Sound"/"Gain". Without (null)
  // the control is disabled.
  void SetLiveSound(LiveSound *sound);
  // What "Sound..." in the top band does: the Sound dialog over the player,
  // its choices applied to the song as it plays. Without it the button is
  // disabled. The volume control shows the gain afterwards.
  void SetShowSound(std::function<void()> show);
  // The volume control shows the device's gain now.
  void RefreshVolume();

  // "Channels...": a small modal dialog ("Channels") with each channel's
  // instrument, whether it has notes, its mute and its volume.
  void ShowChannels();

  // How long the window's size rests before a song that a resize stopped
  // (full screen in or out, or any resize with "keep playing") plays on;
  // tests set 0. A wait already running starts again with it.
  void SetResumeDelay(int milliseconds);

  // Closing stops the device, so no note rings on and no tick comes after.
  void done(int result) override;

signals:
  // The transport's play button was pressed (by a click, the keyboard or
  // the media controls), after the device was asked to play.
  void PlayPressed();
  // The singer was scored to the song's end (0 to 10,000).
  void SongScored(int score);

public:
  // For the desktop's media controls: the transport's own buttons, pressed
  // as a click presses them (nothing while a button is disabled).
  enum class Transport { Rewind, Play, Pause };
  // A line on the singers' screen (now, or when it opens), such as
  // "Next: title, singer" while the queue's next song waits; empty: none.
  void SetSingersNote(const QString &note);
  const QString &SingersNote() const { return singersNote_; }
  void Press(Transport button);
  bool Playing() const;
  // Where the song is and how long it is, in microseconds at its own tempo.
  std::int64_t PositionMicroseconds() const;
  std::int64_t LengthMicroseconds() const;
  // Moves the position bar to the syllable heard at `microseconds` (the
  // last one that starts by then), as a click on the bar does: its Change
  // seeks.
  void SeekToMicroseconds(std::int64_t microseconds);
  // The song's title and author (its first two "@T" texts, as the browser
  // shows them) and its file's full path.
  QString SongTitle() const;
  QString SongAuthor() const;
  QString SongFile() const;

  // For assistive technology: the line being sung (the page's current line)
  // and the syllable lit last; empty when there is none.
  QString LyricLine() const;
  QString LitSyllable() const;
  // Tells assistive technology when either has changed since it was told
  // last (the lyric surface calls it as it repaints): a value change for
  // the line, a description change for the syllable. Says what it told.
  struct LyricsTold {
    bool line = false;
    bool syllable = false;
    bool operator==(const LyricsTold &) const = default;
  };
  LyricsTold TellLyricsChanged();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  // F11 toggles full screen and Space plays or pauses, whatever control has
  // the focus; Escape leaves full screen, and closes the window only when it
  // is not in full screen.
  void keyPressEvent(QKeyEvent *event) override;
  // A double-click on the lyric surface toggles full screen; Escape in the
  // key or tempo box leaves the box and goes back to the transport.
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The view the controller drives.
  std::int16_t WindowState() const override;
  void SetWindowState(std::int16_t state) override;
  bool FullScreen() const override { return isFullScreen(); }
  void SetFullScreen(bool on) override;
  double Top() const override;
  double Left() const override;
  double Width() const override;
  double Height() const override;
  void SetTop(double twips) override;
  void SetLeft(double twips) override;
  void SetWidth(double twips) override;
  void SetHeight(double twips) override;
  double ScaleWidth() const override { return width(); }
  double ScaleHeight() const override { return height(); }
  TwipsSize ScreenSize() const override;
  std::vector<TwipsRectangle> Screens() const override;
  void SetCaption(const std::string &bytes, CaptionText kind) override;
  void SetTextEncoding(TextEncoding encoding) override;
  double SurfaceReserve() const override;
  void SetPicture1Size(double width, double height) override;
  double VScroll1Width() const override;
  void SetVScroll1Left(double left) override;
  void SetVScroll1Height(double height) override;
  double Image1Width() const override;
  void SetImage1Left(double left) override;
  double MMControl1Width() const override;
  void SetMMControl1Left(double left) override;

  // Microseconds of the song at a position in song-pointer units.
  std::int64_t MicrosecondsAt(std::int32_t songPointer) const;
  void BuildControls();
  // Space (play or pause) from the buttons and the bar as well, and the
  // timer that lets a song play on after a resize.
  void BuildKeys();
  // Into or out of full screen; a playing song plays on after the resize.
  void ToggleFullScreen();
  // The song plays, so it plays on once the coming resize is over.
  void PlayOnThroughResize();
  // Space: pause while the song plays, else play, as the transport's
  // buttons do.
  void PlayOrPause();
  // After each resize: a song that is to play on waits for the size to
  // rest.
  void AfterResize();
  // The key, tempo, guide melody and channel controls in the top band's
  // left part, beside the logo and the transport.
  void BuildSoundControls();
  // The singers' screen's button and its screen choice, at the top band's
  // right.
  void BuildSingersControls();
  void PlaceSingersControls();
  void FillScreenChoice();
  // The screen chosen ("Player"/"SingersScreen"), else the second screen
  // when there is one, else the player's own.
  QScreen *SingersScreenChoice() const;
  void ShowSingersScreen(bool on);
  // The singers' screen drawn afresh for its size: the page shown, or before
  // the music the title card.
  void RedrawSingersScreen();
  void DrawTitleCard();
  // The least size at which every control can be used, for the font Load
  // set: the window is never made smaller.
  void KeepUsableSize();
  // The sound controls show what the device holds now.
  void RefreshSoundControls();
  // The volume control and "Sound...", at the top band's right under the
  // singers' screen's controls.
  void BuildVolumeControls();
  void PlaceVolumeControls();
  double TwipsPerPixel() const;
  int Pixels(double twips) const;
  // The status bar keeps to the window's bottom edge, the pitch line's
  // band (when shown) just above it.
  void PlaceStatusBar();
  // The pitch line's band opens over the live scoring; the lyric surface
  // makes room for it.
  void ShowPitchLine();
  // The same band on the singers' screen, when both exist.
  void ShowSingersPitchLine();
  // The melody channel picked in "Channels" is the one scored against.
  void FollowMelodyChannel();
  // The notes of `channel` in the song's file; none without a channel.
  std::vector<MelodyNote> MelodyNotes(std::optional<int> channel) const;
  // A channel picked in "Channels" is told to the melody pick's memory.
  void KeepMelodyPick();
  // The outer placement Load set is kept once the window's frame is known:
  // before the window is first shown its frame is not, and the inner size
  // set then would make it that much larger on every opening.
  void RememberOuter();
  void KeepOuterPlacement();

  Sequencer &device_;
  SettingsBacking &store_;
  PlayerState state_;

  // The controls, named as the window names them.
  QLabel *Image1 = nullptr;
  MMControl *MMControl1 = nullptr;
  QtSurface *Picture1 = nullptr;
  QtLabel *Label1 = nullptr;
  QtPositionBar *VScroll1 = nullptr;
  QStatusBar *StatusBar1 = nullptr;
  QSpinBox *keyBox_ = nullptr;
  QSpinBox *tempoBox_ = nullptr;
  QCheckBox *guideMelodyBox_ = nullptr;
  QPushButton *channelsButton_ = nullptr;
  QSlider *volumeSlider_ = nullptr;
  QPushButton *soundButton_ = nullptr;
  std::optional<VolumeControl> volume_;
  std::function<void()> showSound_;
  // Null without the device's song adjustments.
  std::unique_ptr<SongSoundControls> sound_;
  // How the song's bytes are shown, on the surface, the label and the
  // caption.
  TextDecoder decoder_;

  // Made by Load once the song is read; null before and without one.
  QPushButton *singersButton_ = nullptr;
  QComboBox *screenChoice_ = nullptr;
  // Made when first opened; a window of the player's, so it goes with it.
  SingersScreen *singers_ = nullptr;
  QString singersNote_;
  // The score the singers' screen shows (now, or when it opens).
  QString singersScore_;
  LiveScoring *scoring_ = nullptr;
  QLabel *scoreLabel_ = nullptr;
  // Shown only with "Player"/"PitchLine" while the singer is scored.
  PitchLineWidget *pitchLine_ = nullptr;
  // The channel whose notes the scoring holds.
  std::optional<int> scoredChannel_;
  // Where a melody channel picked goes, and the last one it was told.
  std::function<void(int)> keepMelodyPick_;
  std::optional<int> keptMelodyPick_;
  std::unique_ptr<SingersTee> tee_;

  std::unique_ptr<PlayerCore> core_;
  std::unique_ptr<PlayerCoreSteps> steps_;
  std::unique_ptr<Form3Controller> controller_;
  // Maximised is applied once Load has placed the window, so that the size
  // and position Load sets are the window's normal placement.
  bool maximisePending_ = false;
  QTimer resumeTimer_;
  bool resumeWanted_ = false;
  bool loaded_ = false;
  // What assistive technology was told last.
  QString toldLine_;
  QString toldSyllable_;
  // The song information and the song's path Load was given.
  std::string songInfo_;
  std::string songPath_;
  // What Load placed, in pixels with the frame, until the frame is known.
  std::optional<QRect> outer_;
};

} // namespace cantalo
