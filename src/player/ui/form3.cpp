/*
 * Runs the player window: it builds the widgets, gives them to a controller and a playing core
 * that share state_, and turns clicks, keys and resizes into calls on those two and the device.
 * The core is made when the controller calls back for it, so it can be null, as can the scoring,
 * the pitch line and the singers' screen. Lyrics are drawn through a tee that also feeds the
 * singers' screen while it is attached. Load comes before StartScoring, which needs the core and
 * the song's path.
 */
#include "player/ui/form3.h"

#include "layout/composepage.h"
#include "player/ui/singersscreen.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"

#include "platform/qt/drivelistbox.h"
#include "platform/qt/mmcontrol.h"
#include "platform/qt/qtcolour.h"
#include "platform/qt/qtlabel.h"
#include "platform/qt/qtpositionbar.h"
#include "platform/qt/qtsurface.h"
#include "platform/qt/windows1252.h"
#include "platform/rounding.h"
#include "player/songtime.h"
#include "player/ui/channelsdialog.h"
#include "player/ui/form3places.h"
#include "player/ui/keybox.h"
#include "player/ui/livescoring.h"
#include "player/ui/lyricsaccessible.h"
#include "player/ui/pitchlinewidget.h"
#include "score/melodynotes.h"
#include "ui/formlayout.h"
#include "ui/logo.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace cantalo {

namespace {

// How long a window's size must rest before a song that a resize stopped
// plays on, in ms: a window manager may resize in more than one step.
constexpr int kResumeMilliseconds = 150;

std::string InfoText(const std::string &info, int index);

} // namespace

// Without adjustments sound_ stays empty, and the key, tempo, guide melody and channel controls
// are shown disabled.
Form3::Form3(SettingsBacking &store, MessageBox &messages, Sequencer &device,
             Clock &clock, QWidget *parent)
    : Form3(store, messages, device, nullptr, clock, parent) {}

Form3::Form3(SettingsBacking &store, MessageBox &messages, Sequencer &device,
             SongAdjustments *adjustments, Clock &clock, QWidget *parent)
    : QDialog(parent), device_(device), store_(store) {
  // Made before BuildControls, which tests sound_ to connect the sound controls or disable them.
  // The tee has to wait until after it, because it needs Picture1.
  if (adjustments != nullptr) {
    sound_ = std::make_unique<SongSoundControls>(state_, *adjustments);
  }
  BuildControls();
  tee_ = std::make_unique<SingersTee>(*Picture1);
  // The form owns the core and its steps and gives the controller a reference, so both must exist
  // for as long as the controller can call them.
  auto makeCore = [this, &clock]() -> Form3CoreSteps & {
    // The core draws through the tee: on the lyric surface, and on the
    // singers' screen too while it is open.
    core_ = std::make_unique<PlayerCore>(state_, *tee_, *Label1, device_, clock,
                                         *VScroll1);
    steps_ = std::make_unique<PlayerCoreSteps>(*core_);
    return *steps_;
  };
  // The controller draws through the tee as well: a resize that clears the
  // lyric surface clears the singers' screen too.
  controller_ = std::make_unique<Form3Controller>(
      state_, static_cast<Form3View &>(*this), *tee_, *Label1, device_,
      makeCore, store, messages);
}

// Takes things down from user to used: the controller before the steps it was given, the tick
// watcher before the scoring and pitch line its lambda reaches, and the steps before the core they
// refer to. Left to Qt, the child widgets would go after the members they use.
Form3::~Form3() {
  Unload();
  controller_.reset();
  if (core_) {
    core_->SetTickWatcher({});
  }
  // The bands paint from the scoring's record: they go first.
  delete pitchLine_;
  pitchLine_ = nullptr;
  // The screen is a child of the form and is deleted by the base class once the members are gone,
  // so the resize callback that reaches them through this is taken away now.
  if (singers_ != nullptr) {
    // Nothing is drawn again for the screen's new shape: the window goes.
    singers_->SetResized({});
    singers_->ShowPitchLine(nullptr);
  }
  delete scoring_;
  scoring_ = nullptr;
  steps_.reset();
  core_.reset();
  // The device is held by reference and can live on after the window.
  device_.SetListener(nullptr);
}

void Form3::BuildControls() {
  setObjectName("Form3");
  setWindowTitle(QStringLiteral("Cantalo Player 1.5"));
  // A dialog of the browser: no task-bar entry of its own; it can be
  // resized, minimised and maximised. Escape closes it like the close box.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  // Places and sizes are in twips, 1440 to the inch. At 96 dpi that is 15 to a pixel, so 8055 by
  // 5535 gives a window of 537 by 369 pixels.
  const double dpi = LogicalDpi(this);
  setGeometry(TwipsRect(1935, 2310, 8055, 5535, dpi));

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setAccessibleName(QStringLiteral("Cantalo"));
  Image1->setPixmap(LogoPicture());
  Image1->setGeometry(TwipsRect(2340, 0, 3375, 1275, dpi));

  MMControl1 = new MMControl(device_, this);
  MMControl1->setGeometry(TwipsRect(3240, 1440, 1710, 615, dpi));
  // In a dialog Enter presses the transport button that has the focus, as
  // Space does.
  for (QPushButton *button :
       {MMControl1->PrevButton(), MMControl1->PlayButton(),
        MMControl1->PauseButton()}) {
    button->setAutoDefault(true);
  }
  connect(MMControl1->PlayButton(), &QPushButton::clicked, this,
          &Form3::PlayPressed);

  Picture1 = new QtSurface(this);
  Picture1->setObjectName("Picture1");
  Picture1->setGeometry(TwipsRect(0, kPicture1Top, 7815, 3015, dpi));
  // Its double-clicks, and the interim label's over it, toggle full screen.
  Picture1->installEventFilter(this);
  // Assistive technology reads the line being sung and the lit syllable.
  InstallLyricsAccessibility();
  Picture1->setAccessibleName(tr("Lyrics"));

  Label1 = new QtLabel(Picture1);
  Label1->setObjectName("Label1");
  Label1->setAccessibleName(tr("Lyrics"));
  Label1->setGeometry(TwipsRect(0, 0, 8055, 3015, dpi));

  VScroll1 = new QtPositionBar(this);
  VScroll1->setObjectName("VScroll1");
  VScroll1->setAccessibleName(tr("Position in the song"));
  VScroll1->setGeometry(TwipsRect(7800, kPicture1Top, 255, 3015, dpi));

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setGeometry(TwipsRect(0, 5160, 8055, kStatusBarHeight, dpi));

  setTabOrder(MMControl1->PrevButton(), MMControl1->PlayButton());
  setTabOrder(MMControl1->PlayButton(), MMControl1->PauseButton());
  setTabOrder(MMControl1->PauseButton(), VScroll1);
  // Its tab order goes on from VScroll1, so the bar has to exist by now.
  BuildSoundControls();
  BuildSingersControls();
  BuildVolumeControls();
  // Last, because it searches for the buttons, sliders and spin boxes that exist at this moment;
  // one added later would take Space for itself.
  BuildKeys();
}

// Both controls start disabled: the slider until SetLiveSound supplies a sound, the button until
// SetShowSound supplies something to call.
void Form3::BuildVolumeControls() {
  const double dpi = LogicalDpi(this);
  volumeSlider_ = new QSlider(Qt::Horizontal, this);
  volumeSlider_->setObjectName("Volume");
  volumeSlider_->setAccessibleName(tr("Volume"));
  volumeSlider_->setToolTip(
      tr("Volume: the synthesizer's gain, kept for the next song"));
  volumeSlider_->setRange(0, 100);
  volumeSlider_->setSingleStep(2);
  volumeSlider_->setPageStep(10);
  volumeSlider_->setGeometry(TwipsRect(0, 1050, 2100, 390, dpi));
  volumeSlider_->setEnabled(false);
  soundButton_ = new QPushButton(tr("Sound..."), this);
  soundButton_->setObjectName("Sound");
  soundButton_->setAutoDefault(false);
  soundButton_->setToolTip(
      tr("The sound's settings, changed as the song plays"));
  soundButton_->setGeometry(TwipsRect(0, 1530, 2100, 390, dpi));
  soundButton_->setEnabled(false);
  PlaceVolumeControls();
  connect(volumeSlider_, &QSlider::valueChanged, this, [this](int value) {
    if (!volume_) {
      return;
    }
    volume_->SetPercent(value);
    // Kept once the slider rests; a failed write only loses the choice.
    if (!volumeSlider_->isSliderDown()) {
      (void)volume_->Keep();
    }
  });
  connect(volumeSlider_, &QSlider::sliderReleased, this, [this] {
    if (volume_) {
      (void)volume_->Keep();
    }
  });
  connect(soundButton_, &QPushButton::clicked, this, [this] {
    if (showSound_) {
      showSound_();
      // The call may have changed the gain, so the slider is read afresh.
      RefreshVolume();
    }
  });
}

// Keeps the two right edges at a fixed margin from the window's. With a width of 537 and a margin
// of 8, right is 529, and a control 140 wide moves to x = 389.
void Form3::PlaceVolumeControls() {
  const int right = width() - Pixels(120);
  volumeSlider_->move(right - volumeSlider_->width(), volumeSlider_->y());
  soundButton_->move(right - soundButton_->width(), soundButton_->y());
}

// The form does not own the sound. Null drops the volume object and disables the slider, which
// then keeps the value it last showed.
void Form3::SetLiveSound(LiveSound *sound) {
  if (sound == nullptr) {
    volume_.reset();
  } else {
    volume_.emplace(*sound, store_);
  }
  volumeSlider_->setEnabled(volume_.has_value());
  RefreshVolume();
}

void Form3::SetShowSound(std::function<void()> show) {
  showSound_ = std::move(show);
  soundButton_->setEnabled(static_cast<bool>(showSound_));
}

void Form3::RefreshVolume() {
  if (!volume_) {
    return;
  }
  // Without the blocker, showing the value would run the valueChanged handler, which would set it
  // again and store it as if the user had chosen it.
  const QSignalBlocker block(volumeSlider_);
  // The maximum goes first, since a slider clamps its value. With an old maximum of 100, a new one
  // of 150 and a volume of 120, the other order would leave the slider at 100.
  volumeSlider_->setMaximum(volume_->TopPercent());
  volumeSlider_->setValue(volume_->Percent());
}

void Form3::BuildSingersControls() {
  const double dpi = LogicalDpi(this);
  singersButton_ = new QPushButton(tr("Singers' screen"), this);
  singersButton_->setObjectName("SingersScreen");
  singersButton_->setCheckable(true);
  singersButton_->setAutoDefault(false);
  singersButton_->setToolTip(
      tr("The lyrics alone, full screen, for the singers"));
  singersButton_->setGeometry(TwipsRect(0, 90, 2100, 390, dpi));
  screenChoice_ = new QComboBox(this);
  screenChoice_->setObjectName("SingersScreenChoice");
  screenChoice_->setAccessibleName(tr("Singers' screen on"));
  screenChoice_->setToolTip(tr("The screen the singers see"));
  screenChoice_->setGeometry(TwipsRect(0, 570, 2100, 390, dpi));
  PlaceSingersControls();
  connect(singersButton_, &QPushButton::toggled, this,
          [this](bool on) { ShowSingersScreen(on); });
  // The signal activated comes from the user's choice alone, so the setCurrentIndex calls in
  // FillScreenChoice and ShowSingersScreen do not write the setting.
  connect(screenChoice_, &QComboBox::activated, this, [this](int index) {
    const QString name = screenChoice_->itemData(index).toString();
    state_.player.singersScreen = name.toStdString();
    // Kept for the next opening; a failed write only loses the choice.
    (void)WriteSetting(store_, kAppName, settings::kPlayer,
                       settings::kSingersScreen, state_.player.singersScreen);
    // An open screen moves to the new choice at once; a closed one picks it up when it is next
    // shown.
    if (singers_ != nullptr && singers_->isVisible()) {
      ShowSingersScreen(true);
    }
  });
}

void Form3::PlaceSingersControls() {
  if (singersButton_ == nullptr) {
    return;
  }
  const int right = width() - Pixels(120);
  singersButton_->move(right - singersButton_->width(), singersButton_->y());
  screenChoice_->move(right - screenChoice_->width(), screenChoice_->y());
}

// Refilled on each load, so the list follows the screens connected now. The screen's name is both
// the text and the data that is looked up and stored.
void Form3::FillScreenChoice() {
  screenChoice_->clear();
  const QList<QScreen *> screens = QGuiApplication::screens();
  for (const QScreen *each : screens) {
    screenChoice_->addItem(each->name(), each->name());
  }
  const int index = screenChoice_->findData(
      QString::fromStdString(state_.player.singersScreen));
  // A stored name that is not connected falls back to the screen that would really be used. If
  // there is none, indexOf gives -1 and nothing is selected.
  screenChoice_->setCurrentIndex(
      index >= 0 ? index
                 : static_cast<int>(screens.indexOf(SingersScreenChoice())));
}

// Tries the stored name, then the first screen other than the player's, then the player's own.
// With the player on A, nothing stored and a second screen B, the answer is B; with A alone it is
// A. The result is null when Qt reports no screen.
QScreen *Form3::SingersScreenChoice() const {
  const QList<QScreen *> screens = QGuiApplication::screens();
  for (QScreen *each : screens) {
    // The test for an empty setting keeps a screen without a name from matching when nothing is
    // stored.
    if (each->name().toStdString() == state_.player.singersScreen &&
        !state_.player.singersScreen.empty()) {
      return each;
    }
  }
  // The second screen when there is one: a screen that is not the player's.
  QScreen *own =
      screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  for (QScreen *each : screens) {
    if (each != own) {
      return each;
    }
  }
  return own;
}

void Form3::SetSingersNote(const QString &note) {
  singersNote_ = note;
  if (singers_ != nullptr) {
    singers_->SetNote(note);
  }
}

// Opens, moves or closes the singers' screen; calling it with true while it is open moves it. The
// window is created at the first opening and then only hidden, so the note and score set before
// that are held in members and passed on at creation.
void Form3::ShowSingersScreen(bool on) {
  if (!on) {
    tee_->Attach(nullptr);
    state_.singersScreenOpen = false;
    if (singers_ != nullptr) {
      singers_->hide();
    }
    return;
  }
  if (singers_ == nullptr) {
    singers_ = new SingersScreen(this);
    singers_->SetResized([this] { RedrawSingersScreen(); });
    // Closing the window unchecks the button, whose toggled signal comes back here with false, so
    // both ways of closing detach the tee.
    singers_->SetClosed([this] { singersButton_->setChecked(false); });
    singers_->SetNote(singersNote_);
    singers_->SetScore(singersScore_);
    ShowSingersPitchLine();
  }
  QScreen *where = SingersScreenChoice();
  const int index =
      screenChoice_->findData(where != nullptr ? where->name() : QString());
  if (index >= 0) {
    screenChoice_->setCurrentIndex(index);
  }
  // Attached before the window is shown, because RedrawSingersScreen does nothing while the tee
  // has no second surface. The explicit redraw below covers a window that reappears at its old
  // size and so need not report a resize.
  tee_->Attach(&singers_->Surface());
  state_.singersScreenOpen = true;
  singers_->ShowOn(where);
  RedrawSingersScreen();
}

void Form3::RedrawSingersScreen() {
  if (tee_->Singers() == nullptr) {
    return;
  }
  // A rewind and a seek to 0 leave syllableIndex at -1, and the first tick raises it to at least
  // 1. Together with the stopped device and the bar at 0, this tells a song not yet begun from one
  // stopped later.
  const bool before = device_.Mode() != SequencerMode::Playing &&
                      VScroll1->Value() == 0 && state_.syllableIndex <= 0;
  // Before the start the page is drawn empty, so that the title card stands alone.
  if (!before || state_.pageText.empty()) {
    tee_->Redraw(state_.pageText, PageTop(*Picture1, state_.options.numLines,
                                          state_.options.vertJust));
  } else {
    tee_->Redraw("", 0);
  }
  if (before) {
    DrawTitleCard();
  }
}

void Form3::DrawTitleCard() {
  // Before the music starts: the song's title and author from its title
  // texts, centred on the singers' screen.
  QtSurface &surface = singers_->Surface();
  // Drawn on the singers' surface itself and not through the tee, so the lyric surface keeps its
  // page. The caller has checked that the screen is attached, which means singers_ is set.
  const std::string title = InfoText(songInfo_, 0);
  const std::string author = InfoText(songInfo_, 1);
  const double line = surface.TextHeight("");
  // Centres a block of three lines: title, blank, author. With a height of 600 and a line of 40, y
  // starts at 240, the blank line is at 280 and the author at 320.
  double y = (surface.ScaleHeight() - 3 * line) / 2;
  for (const std::string &text : {title, std::string(), author}) {
    surface.SetCurrentX(
        RoundHalfEven((surface.ScaleWidth() - surface.TextWidth(text)) / 2));
    surface.SetCurrentY(RoundHalfEven(y));
    surface.Print(text);
    y += line;
  }
}

void Form3::BuildKeys() {
  // Space is play or pause from any control but a spin box, which keeps the
  // keys it types: the buttons, the check box and the bar would take it.
  for (QWidget *control : findChildren<QWidget *>()) {
    if (qobject_cast<QAbstractButton *>(control) != nullptr ||
        qobject_cast<QAbstractSlider *>(control) != nullptr ||
        qobject_cast<QAbstractSpinBox *>(control) != nullptr) {
      control->installEventFilter(this);
    }
  }
  resumeTimer_.setSingleShot(true);
  resumeTimer_.setInterval(kResumeMilliseconds);
  connect(&resumeTimer_, &QTimer::timeout, this, [this] {
    // Spent here: left set, it would let a later resize start the timer on an old request.
    resumeWanted_ = false;
    if (core_) {
      core_->ResumeAfterResize();
    }
    MMControl1->RefreshButtons();
  });
}

void Form3::ToggleFullScreen() {
  if (controller_) {
    // Asked first, because the resize that follows can stop the device, and its mode would then no
    // longer say that the song was playing.
    PlayOnThroughResize();
    controller_->ToggleFullScreen();
  }
}

// Sets the flag but does not clear it. A second switch within the delay finds the device already
// stopped, and the first request must still hold.
void Form3::PlayOnThroughResize() {
  if (core_ && device_.Mode() == SequencerMode::Playing) {
    resumeWanted_ = true;
  }
}

// Goes through a button's click, so that the keyboard runs the same handlers as the mouse and is
// refused when the button is disabled.
void Form3::PlayOrPause() {
  QPushButton *button = device_.Mode() == SequencerMode::Playing
                            ? MMControl1->PauseButton()
                            : MMControl1->PlayButton();
  if (button->isEnabled()) {
    button->click();
  }
}

// A resize by the user restarts the song only with the keepPlaying setting; a full-screen switch
// made here asks for it through resumeWanted_.
void Form3::AfterResize() {
  // The song plays on once the window has its new size: the timer starts
  // again at each resize, so a window manager's several steps count as one.
  if (core_ && (resumeWanted_ || state_.player.keepPlaying)) {
    resumeTimer_.start();
  }
}

void Form3::SetResumeDelay(int milliseconds) {
  // A negative delay counts as 0, which fires as soon as the event loop runs again. A wait already
  // under way starts over with the new length.
  resumeTimer_.setInterval(std::max(0, milliseconds));
  if (resumeTimer_.isActive()) {
    resumeTimer_.start();
  }
}

void Form3::KeepUsableSize() {
  // Across: the sound controls on the left, the transport centred clear of
  // them. Down: the top band, the status bar and a lyric surface that holds
  // the top margin and a line, with a position bar that can be used.
  int soundRight = 0;
  for (const QWidget *control : std::initializer_list<const QWidget *>{
           keyBox_, tempoBox_, guideMelodyBox_, channelsButton_}) {
    // QRect's right() is the last column inside, so one more gives the first free column.
    soundRight = std::max(soundRight, control->geometry().right() + 1);
  }
  const int gap = Pixels(120);
  // The transport is centred, so the room taken on the left is reserved on the right as well. With
  // soundRight 148, a gap of 8 and a transport 114 wide, across is 2 * 156 + 114 = 426.
  const int across = 2 * (soundRight + gap) + MMControl1->width();
  // The larger need wins: with a text height of 47.2, rounded up to 48, and a bar 17 wide, the
  // lyric part gets 51.
  const int lyric =
      std::max(static_cast<int>(std::ceil(Picture1->TextHeight("\r\r"))),
               3 * VScroll1->width());
  const int down = static_cast<int>(SurfaceReserve()) + lyric;
  setMinimumSize(across, down);
}

void Form3::BuildSoundControls() {
  const double dpi = LogicalDpi(this);
  keyBox_ = new KeyBox(this);
  keyBox_->setObjectName("Key");
  keyBox_->setAccessibleName(tr("Key"));
  keyBox_->setPrefix(tr("Key "));
  keyBox_->setRange(kMinKey, kMaxKey);
  keyBox_->setValue(0);
  keyBox_->setToolTip(tr("Key: semitones up or down"));
  keyBox_->setGeometry(TwipsRect(120, 90, 1800, 390, dpi));

  tempoBox_ = new QSpinBox(this);
  tempoBox_->setObjectName("Tempo");
  tempoBox_->setAccessibleName(tr("Tempo"));
  tempoBox_->setPrefix(tr("Tempo "));
  tempoBox_->setSuffix(QStringLiteral(" %"));
  tempoBox_->setRange(kMinTempoPercent, kMaxTempoPercent);
  tempoBox_->setSingleStep(kTempoStepPercent);
  tempoBox_->setValue(100);
  tempoBox_->setToolTip(tr("Tempo: percent of the song's own"));
  tempoBox_->setGeometry(TwipsRect(120, 570, 1800, 390, dpi));

  guideMelodyBox_ = new QCheckBox(tr("Guide melody off"), this);
  guideMelodyBox_->setObjectName("GuideMelodyOff");
  guideMelodyBox_->setGeometry(TwipsRect(120, 1050, 2100, 390, dpi));

  channelsButton_ = new QPushButton(tr("Channels..."), this);
  channelsButton_->setObjectName("Channels");
  channelsButton_->setAutoDefault(false);
  channelsButton_->setGeometry(TwipsRect(120, 1530, 1800, 390, dpi));

  // Escape in either box leaves the box, not the window.
  keyBox_->installEventFilter(this);
  tempoBox_->installEventFilter(this);

  setTabOrder(VScroll1, keyBox_);
  setTabOrder(keyBox_, tempoBox_);
  setTabOrder(tempoBox_, guideMelodyBox_);
  setTabOrder(guideMelodyBox_, channelsButton_);

  // With nothing to adjust the controls are left unconnected, so no handler can reach an empty
  // sound_.
  if (!sound_) {
    for (QWidget *control : std::initializer_list<QWidget *>{
             keyBox_, tempoBox_, guideMelodyBox_, channelsButton_}) {
      control->setEnabled(false);
    }
    return;
  }
  connect(keyBox_, &QSpinBox::valueChanged, this, [this](int value) {
    // The controls are read back after each change, so they show what sound_ holds and not just
    // what was entered.
    sound_->SetKey(value);
    RefreshSoundControls();
  });
  connect(tempoBox_, &QSpinBox::valueChanged, this, [this](int value) {
    sound_->SetTempo(value);
    RefreshSoundControls();
  });
  connect(guideMelodyBox_, &QCheckBox::toggled, this, [this](bool on) {
    sound_->SetGuideMelodyOff(on);
    RefreshSoundControls();
  });
  connect(channelsButton_, &QPushButton::clicked, this,
          [this] { ShowChannels(); });
}

void Form3::RefreshSoundControls() {
  if (!sound_) {
    return;
  }
  // The blockers keep the setters below from running the change handlers, which would write the
  // values back and call this method again.
  const QSignalBlocker keyBlock(keyBox_);
  const QSignalBlocker tempoBlock(tempoBox_);
  const QSignalBlocker guideBlock(guideMelodyBox_);
  keyBox_->setValue(sound_->Key());
  tempoBox_->setValue(sound_->Tempo());
  guideMelodyBox_->setEnabled(sound_->HasMelody());
  guideMelodyBox_->setChecked(sound_->GuideMelodyOff());
  channelsButton_->setEnabled(!sound_->Channels().empty());
}

void Form3::ShowChannels() {
  if (!sound_) {
    return;
  }
  // The dialog lives on the stack for the length of exec, so its references to sound_ and this
  // stay valid. The callback runs for mutes too; KeepMelodyPick and FollowMelodyChannel compare
  // channels and do nothing when the melody has not moved.
  ChannelsDialog dialog(
      *sound_,
      [this] {
        RefreshSoundControls();
        KeepMelodyPick();
        FollowMelodyChannel();
      },
      this);
  dialog.exec();
}

// Restores an earlier pick, then installs the function that is told of later ones. In that order
// the restored pick is not reported back, and the channel now in force becomes the baseline for
// KeepMelodyPick.
void Form3::RememberMelodyPick(std::optional<int> picked,
                               std::function<void(int channel)> keep) {
  if (!sound_) {
    return;
  }
  // A channel that has no notes now (the file changed) is not taken: the
  // one found stays.
  if (picked && sound_->SetMelodyChannel(*picked)) {
    RefreshSoundControls();
    FollowMelodyChannel();
  }
  keepMelodyPick_ = std::move(keep);
  keptMelodyPick_ = sound_->MelodyChannel();
}

void Form3::KeepMelodyPick() {
  const std::optional<int> now = sound_->MelodyChannel();
  // Reports a channel once when it differs from the last one kept. With 3 kept, a mute toggled
  // while the melody stays on 3 reports nothing; a pick of 5 reports 5, and going back to 3
  // reports 3.
  if (keepMelodyPick_ && now && now != keptMelodyPick_) {
    keptMelodyPick_ = now;
    keepMelodyPick_(*now);
  }
}

// Gives a running scoring the notes of a newly picked channel. The comparison saves reading the
// song file again after a mute; without a scoring nothing is lost, since StartScoring asks for the
// channel itself.
void Form3::FollowMelodyChannel() {
  if (scoring_ == nullptr || !sound_ ||
      sound_->MelodyChannel() == scoredChannel_) {
    return;
  }
  scoredChannel_ = sound_->MelodyChannel();
  scoring_->SetMelody(MelodyNotes(scoredChannel_));
}

// Reads the file at songPath_ anew on each call, so Load must have set the path. Without a channel
// the list is empty.
std::vector<MelodyNote> Form3::MelodyNotes(std::optional<int> channel) const {
  return channel ? ReadMelodyNotesFile(songPath_, *channel)
                 : std::vector<MelodyNote>{};
}

void Form3::StartScoring(const std::string &input, SingerInputMaker makeInput) {
  // Starts at most once in the form's life, and not before the core exists or without the name of
  // an input.
  if (!core_ || scoring_ != nullptr || input.empty()) {
    return;
  }
  const std::optional<int> channel =
      sound_ ? sound_->MelodyChannel() : std::nullopt;
  scoredChannel_ = channel;
  scoreLabel_ = new QLabel(StatusBar1);
  scoreLabel_->setObjectName("Score");
  StatusBar1->addPermanentWidget(scoreLabel_);
  scoring_ = new LiveScoring(*scoreLabel_, state_.syllables, state_.tempoMap,
                             state_.division, device_,
                             sound_ ? &sound_->Adjustments() : nullptr,
                             MelodyNotes(channel),
                             std::move(makeInput), this);
  // The scoring takes its tick first, so that the pitch lines, which paint from its record, show
  // this tick's state.
  core_->SetTickWatcher([this] {
    scoring_->StatusTick();
    if (pitchLine_ != nullptr) {
      // Painted with the next frame the window system draws.
      pitchLine_->update();
      if (singers_ != nullptr) {
        singers_->UpdatePitchLine();
      }
    }
  });
  // Both signals are connected before Start, so nothing it sends is missed.
  connect(scoring_, &LiveScoring::SongScored, this, &Form3::SongScored);
  // The singers see the line's and the song's score as the player shows it.
  connect(scoring_, &LiveScoring::ScoreShown, this,
          [this](const QString &text) {
            singersScore_ = text;
            if (singers_ != nullptr) {
              singers_->SetScore(text);
            }
          });
  scoring_->Start(input);
  // No band is made when the scoring did not get going or the setting is off.
  if (scoring_->Scoring() && state_.player.pitchLine) {
    ShowPitchLine();
  }
}

void Form3::ShowPitchLine() {
  pitchLine_ = new PitchLineWidget(scoring_->Score(), this);
  const DisplayOptions &options = state_.options;
  pitchLine_->SetColours(ToQColor(options.backColor),
                         ToQColor(options.fontColor),
                         ToQColor(options.highlightColor));
  pitchLine_->show();
  ShowSingersPitchLine();
  // The band takes height from the lyrics while the window may keep its size, so no resizeEvent
  // can be counted on; its layout steps are run here instead. They follow the creation of
  // pitchLine_, which changes the room left.
  KeepUsableSize();
  PlaceStatusBar();
  if (controller_) {
    controller_->Resize();
  }
  AfterResize();
}

// Needs both the singers' screen and the pitch line, which can appear in either order.
// ShowSingersScreen and ShowPitchLine each call it, and the later of the two does the work.
void Form3::ShowSingersPitchLine() {
  if (singers_ == nullptr || pitchLine_ == nullptr) {
    return;
  }
  const DisplayOptions &options = state_.options;
  singers_->ShowPitchLine(&scoring_->Score(), ToQColor(options.backColor),
                          ToQColor(options.fontColor),
                          ToQColor(options.highlightColor));
}

// Opens the song through the controller and then brings the window in line with it. The
// information and path are stored after a failure too, but the sound controls are told of the song
// only when it opened. The outcome goes back to the caller unchanged.
Outcome Form3::Load(const Form3Source &source) {
  Outcome outcome = controller_->Load(source);
  loaded_ = true;
  songInfo_ = source.songInfo;
  songPath_ = SongPath(source.directory, source.fileName);
  if (sound_ && outcome.Ok()) {
    sound_->SongOpened(songPath_);
  }
  // After SongOpened, so that the melody and channels shown are those of this song.
  RefreshSoundControls();
  FillScreenChoice();
  singersButton_->setEnabled(outcome.Ok());
  // The device is open now: the transport follows its mode at once, and
  // the keyboard starts on play.
  MMControl1->RefreshButtons();
  MMControl1->PlayButton()->setFocus();
  // A request to maximise waits for a song that opens and is then used up; after a failed load it
  // stays pending.
  if (maximisePending_ && outcome.Ok()) {
    maximisePending_ = false;
    setWindowState(Qt::WindowMaximized);
  }
  return outcome;
}

void Form3::Unload() {
  if (controller_) {
    controller_->Unload();
  }
}

void Form3::done(int result) {
  // The singers' screen goes with the player.
  if (singersButton_ != nullptr) {
    // Unchecking the button runs ShowSingersScreen(false), which detaches the tee and hides the
    // screen.
    singersButton_->setChecked(false);
  }
  if (scoring_ != nullptr) {
    // The music's end may close the window before the score is told.
    scoring_->CheckEnded();
  }
  // The ticks are switched off as well as the music, since the form object can exist after its
  // window has closed.
  if (core_) {
    // The player reads nothing back from a stop.
    static_cast<void>(device_.Command(SequencerCommand::Stop));
    device_.SetUpdateInterval(0);
  }
  QDialog::done(result);
}

// A transport request from outside the window's own controls becomes a click. A value other than
// Play or Pause means the previous button, and a request for a disabled button is dropped.
void Form3::Press(Transport button) {
  QPushButton *pressed = button == Transport::Play ? MMControl1->PlayButton()
                         : button == Transport::Pause
                             ? MMControl1->PauseButton()
                             : MMControl1->PrevButton();
  // The buttons follow the device's mode on a timer; bring them up to date
  // so that a request right after another is judged by the mode now.
  MMControl1->RefreshButtons();
  if (pressed->isEnabled()) {
    pressed->click();
  }
}

bool Form3::Playing() const {
  return state_.songRead && device_.Mode() == SequencerMode::Playing;
}

std::int64_t Form3::MicrosecondsAt(std::int32_t songPointer) const {
  if (!state_.songRead || state_.division <= 0) {
    return 0;
  }
  // A song pointer counts quarters of a beat and division is the ticks of a beat: at 480, pointer
  // 6 is tick 720. The factor is widened first so that the product does not overflow 32 bits.
  const std::int64_t tick =
      static_cast<std::int64_t>(songPointer) * state_.division / 4;
  return MicrosecondsAtTick(state_.tempoMap, state_.division, tick);
}

std::int64_t Form3::PositionMicroseconds() const {
  return MicrosecondsAt(device_.Position());
}

std::int64_t Form3::LengthMicroseconds() const {
  return MicrosecondsAt(device_.Length());
}

// Finds the last syllable that starts at or before the given time and moves the bar there; the
// bar's change does the actual seek. It relies on ticks in ascending order. With ticks 0, 480 and
// 960 at positions 0, 1 and 2, tick 700 gives position 1.
void Form3::SeekToMicroseconds(std::int64_t microseconds) {
  if (!state_.songRead) {
    return;
  }
  const std::int64_t tick =
      TickAtMicroseconds(state_.tempoMap, state_.division, microseconds);
  // The bar's minimum is the answer for a time before the first syllable.
  int syllable = VScroll1->Min();
  for (int i = VScroll1->Min(); i <= VScroll1->Max(); ++i) {
    if (i > state_.syllables.Upper() || state_.syllables[i].tick > tick) {
      break;
    }
    syllable = i;
  }
  VScroll1->SetValue(syllable);
}

namespace {

// The `index`th text of song information (texts end with CR LF).
std::string InfoText(const std::string &info, int index) {
  // Skips index texts, then takes what stands before the next CR. In "A\r\nB\r\n" index 1 starts
  // at 3 and gives "B". A lone CR also ends a text, a last text without one runs to the end of the
  // string, and an index past the texts gives an empty string.
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const std::size_t end = info.find('\r', start);
    if (end == std::string::npos) {
      return {};
    }
    start = end + (info.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  const std::size_t end = info.find('\r', start);
  return info.substr(start, end == std::string::npos ? end : end - start);
}

} // namespace

QString Form3::SongTitle() const {
  return decoder_.Decode(InfoText(songInfo_, 0)).trimmed();
}

QString Form3::SongAuthor() const {
  return decoder_.Decode(InfoText(songInfo_, 1)).trimmed();
}

QString Form3::LyricLine() const {
  // A rewind sets lineIndex to 0, so it is checked against the table's bounds before use; outside
  // them there is no line to tell.
  const std::int16_t line = state_.lineIndex;
  if (line < state_.displayLines.Lower() ||
      line > state_.displayLines.Upper()) {
    return {};
  }
  return decoder_.Decode(state_.displayLines[line].text).trimmed();
}

QString Form3::LitSyllable() const {
  // syllableIndex is the next syllable due, so the lit one is just before it: 5 means 4. The -1
  // left by a rewind or a seek gives an empty string, and so does the last entry, the trailing
  // sentinel.
  const std::int32_t lit = state_.syllableIndex - 1;
  if (lit < 1 || lit > state_.syllables.Upper() - 1) {
    return {};
  }
  return decoder_.Decode(state_.syllables[lit].text).trimmed();
}

// Compares the line and syllable with those last told and sends an accessibility event for each
// that differs: a value change for the line, a description change for the syllable. It runs at
// each paint of Picture1, so repeated paints of the same lyrics must stay silent.
Form3::LyricsTold Form3::TellLyricsChanged() {
  LyricsTold told;
  const QString line = LyricLine();
  if (line != toldLine_) {
    told.line = true;
    // Stored before the event goes out, so a paint caused by the event finds nothing new to tell.
    toldLine_ = line;
    QAccessibleValueChangeEvent changed(Picture1, line);
    QAccessible::updateAccessibility(&changed);
  }
  const QString lit = LitSyllable();
  if (lit != toldSyllable_) {
    told.syllable = true;
    toldSyllable_ = lit;
    QAccessibleEvent changed(Picture1, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
  }
  return told;
}

QString Form3::SongFile() const { return PathText(songPath_); }

void Form3::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  // The form's own controls are placed first; the controller, absent until the constructor has
  // made it, then fits the lyrics.
  PlaceStatusBar();
  PlaceSingersControls();
  PlaceVolumeControls();
  if (controller_) {
    controller_->Resize();
  }
  AfterResize();
}

void Form3::changeEvent(QEvent *event) {
  QDialog::changeEvent(event);
  // Maximising, restoring and full screen are handled here in addition to resizeEvent. When both
  // arrive, the second just restarts the resume timer.
  if (event->type() == QEvent::WindowStateChange && controller_) {
    controller_->Resize();
    AfterResize();
  }
}

void Form3::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  KeepOuterPlacement();
}

void Form3::moveEvent(QMoveEvent *event) {
  QDialog::moveEvent(event);
  KeepOuterPlacement();
}

void Form3::keyPressEvent(QKeyEvent *event) {
  // The keys no control takes come here, whatever control has the focus.
  if (controller_ && event->modifiers() == Qt::NoModifier) {
    if (event->key() == Qt::Key_F11) {
      ToggleFullScreen();
      event->accept();
      return;
    }
    // Outside full screen Escape falls through to QDialog, which closes the window.
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
      PlayOnThroughResize();
      controller_->LeaveFullScreen();
      event->accept();
      return;
    }
    if (event->key() == Qt::Key_Space) {
      // Auto-repeats are accepted but do nothing; otherwise a held Space would switch between play
      // and pause over and over.
      if (!event->isAutoRepeat()) {
        PlayOrPause();
      }
      event->accept();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

// Sees events before the watched widget does; returning true keeps them from it. Paint events are
// only noted and go on to the surface, so the lyrics are still drawn.
bool Form3::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Picture1 && event->type() == QEvent::Paint) {
    TellLyricsChanged();
  }
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space &&
      static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
    if (qobject_cast<QAbstractSpinBox *>(watched) != nullptr) {
      // A spin box keeps its keys: a space is no number, and it is not
      // passed on to the window either.
      return true;
    }
    if (qobject_cast<QAbstractButton *>(watched) != nullptr ||
        qobject_cast<QAbstractSlider *>(watched) != nullptr) {
      if (!static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
        PlayOrPause();
      }
      // The button does not see the press, so the release that follows finds it not down and does
      // not click it a second time.
      return true;
    }
  }
  if ((watched == keyBox_ || watched == tempoBox_) &&
      event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
      static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
    // What was typed holds (the box applies it as it is typed); the
    // keyboard returns to the transport, on its first enabled button (play
    // is disabled while the song plays).
    for (QPushButton *button :
         {MMControl1->PlayButton(), MMControl1->PauseButton(),
          MMControl1->PrevButton()}) {
      if (button->isEnabled()) {
        button->setFocus(Qt::ShortcutFocusReason);
        break;
      }
    }
    return true;
  }
  if (controller_ && watched == Picture1 &&
      event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    ToggleFullScreen();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

} // namespace cantalo
