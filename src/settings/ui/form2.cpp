/*
 * Builds the options dialog from widgets and connects them to a controller that makes the
 * decisions. Signals go to the controller's handlers, and the controller changes the widgets
 * through the setters at the end, so a setter can itself set off a handler. The constructor builds
 * all controls, then connects them, then lets the controller load the stored values. The sound and
 * lyrics buttons open dialogs of their own on the same store and message box.
 */
#include "settings/ui/form2.h"

#include "settings/settingsstore.h"
#include "settings/ui/lyricsdialog.h"
#include "settings/ui/sounddialog.h"

#include "platform/qt/qttext.h"
#include "ui/formlayout.h"
#include "ui/keyboardfocus.h"
#include "ui/logo.h"

#include <QDir>
#include <QEvent>
#include <QKeyEvent>

#include <filesystem>
#include <system_error>
#include <utility>

namespace cantalo {

namespace {

// Names a control by its array and index: "Option2" and 1 give "Option2(1)".
QString ArrayName(const char *name, int index) {
  return QString("%1(%2)").arg(name).arg(index);
}

} // namespace

// The controller receives this form before any widget exists, so it must not call the setters
// until the Build steps are done. Form_Load is the first call made to it here.
Form2::Form2(SettingsBacking &store, MessageBox &messages,
             CommonDialogs &dialogs, const Drives &drives, QWidget *parent)
    : QDialog(parent), controller_(store, messages, dialogs, *this),
      store_(store), messages_(messages), dialogs_(dialogs),
      soundFontCheck_([](const std::string &path) {
        // This check, used until SetSoundFontCheck replaces it, only asks whether the path is a
        // regular file and does not look at the content. With the error code, a path that cannot
        // be examined gives false instead of an exception.
        std::error_code error;
        return std::filesystem::is_regular_file(path, error);
      }) {
  // BuildWindow has to come first, because it sets the dpi_ that Place uses. Creation order also
  // gives the default tab order, so moving a step changes how Tab walks through the dialog.
  BuildWindow();
  BuildPictureAndLists(drives);
  BuildTextFrame();
  BuildColourFrame();
  BuildOtherFrame();
  BuildCommands();
  FitCaptions();
  // Connected only now, so the initial states set while building do not reach the controller as
  // clicks. What Form_Load sets afterwards does.
  ConnectControls();
  controller_.Form_Load();
}

// Control places are given in twips, turned into pixels by the screen's DPI.
void Form2::Place(QWidget *control, int left, int top, int width,
                  int height) const {
  PlaceInTwips(*control, left, top, width, height, dpi_);
}

void Form2::BuildWindow() {
  setObjectName("Form2");
  setWindowTitle(ToQString(kAppName));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  dpi_ = LogicalDpi(this);
  // A twip is 1/1440 inch. At 96 DPI a pixel is 15 twips, so the window measures 537 by 369
  // pixels.
  setFixedSize(TwipsToPixels(8055, dpi_), TwipsToPixels(5535, dpi_));
  // The control sizes were made for a small 8-point dialog font.
  QFont small = font();
  // 8 points at 96 DPI are 10.67 pixels, hence 11. The child widgets created later inherit this
  // font from the dialog.
  small.setPixelSize(11);
  small.setStretch(QFont::SemiCondensed);
  setFont(small);
}

void Form2::BuildPictureAndLists(const Drives &drives) {
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setAccessibleName(QStringLiteral("Cantalo"));
  Image1->setPixmap(LogoPicture());
  Place(Image1, 2340, 0, 3375, 1275);

  Label1[0] = new QLabel(tr("Startup Karaoke Directory"), this);
  Place(Label1[0], 240, 1320, 1935, 255);
  Label1[1] = new QLabel(tr("Sample Output"), this);
  Place(Label1[1], 4200, 1320, 1095, 255);
  for (int i = 0; i < 2; ++i) {
    Label1[i]->setObjectName(ArrayName("Label1", i));
  }

  // `drives.memory` is dereferenced here, so it must not be null.
  Dir1 = new DirListBox(MountPoints(drives), *drives.memory, this);
  Dir1->setObjectName("Dir1");
  Dir1->setAccessibleName(tr("Startup Karaoke Directory"));
  Place(Dir1, 120, 1560, 3855, 1605);
  Drive1 = new DriveListBox(drives.volumes, this);
  Drive1->setObjectName("Drive1");
  Drive1->setAccessibleName(tr("Drive"));
  Drive1->SetDrive(QDir::currentPath());
  Place(Drive1, 120, 3240, 3855, 315);

  // The preview's place includes its one-pixel border; the surface inside
  // measures the rest.
  picture1Border_ = new QFrame(this);
  picture1Border_->setObjectName("Picture1Border");
  picture1Border_->setFrameShape(QFrame::Box);
  picture1Border_->setLineWidth(1);
  Place(picture1Border_, 4080, 1560, 3855, 1995);
  Picture1 = new QtSurface(picture1Border_);
  Picture1->setObjectName("Picture1");
  Picture1->setAccessibleName(tr("Sample Output"));
  // The border must have been placed before this, since contentsRect follows from its size. At 96
  // DPI the border is 257 by 133 pixels, which leaves 255 by 131 for the surface.
  Picture1->setGeometry(picture1Border_->contentsRect());
}

void Form2::BuildTextFrame() {
  Frame1[1] = new QGroupBox(tr("Text"), this);
  Place(Frame1[1], 120, 3600, 3495, 1815);
  // The parent is the frame, so the place is measured from the frame's corner and not from the
  // window's.
  Command3 = new QPushButton(tr("Font"), Frame1[1]);
  Command3->setObjectName("Command3");
  Place(Command3, 1080, 240, 1095, 375);

  // Radio buttons with the same parent exclude each other. The two inner frames therefore let the
  // vertical position and the number of lines each keep a checked button.
  Frame1[2] = new QGroupBox(tr("Vertical"), Frame1[1]);
  Place(Frame1[2], 120, 600, 1575, 1095);
  // The macro only marks the texts for the translation tools; the lookup happens in tr() below.
  // Its context has to match the class name, or tr() would not find the translation.
  const char *vertical[] = {QT_TRANSLATE_NOOP("cantalo::Form2", "Top"),
                            QT_TRANSLATE_NOOP("cantalo::Form2", "Center"),
                            QT_TRANSLATE_NOOP("cantalo::Form2", "Bottom")};
  for (int i = 0; i < 3; ++i) {
    Option2[i] = new QRadioButton(tr(vertical[i]), Frame1[2]);
    Option2[i]->setObjectName(ArrayName("Option2", i));
    // The tops are 240, 480 and 720 twips. The index is also what Option2_Click receives, so the
    // order of the captions must not change alone.
    Place(Option2[i], 240, 240 + 240 * i, i == 0 ? 615 : 855, 255);
  }
  Option2[0]->setChecked(true);

  Frame1[3] = new QGroupBox(tr("# of Lines"), Frame1[1]);
  Place(Frame1[3], 1800, 600, 1575, 1095);
  Option1[0] = new QRadioButton(tr("Auto"), Frame1[3]);
  Place(Option1[0], 120, 240, 735, 255);
  Option1[1] = new QRadioButton(tr("Custom"), Frame1[3]);
  Place(Option1[1], 120, 600, 855, 255);
  for (int i = 0; i < 2; ++i) {
    Option1[i]->setObjectName(ArrayName("Option1", i));
  }
  Option1[0]->setChecked(true);
  SpinButton1 = new SpinButton(Frame1[3]);
  SpinButton1->setObjectName("SpinButton1");
  SpinButton1->setAccessibleName(tr("Number of lines"));
  Place(SpinButton1, 960, 600, 255, 255);
  Label2 = new QLabel("1", Frame1[3]);
  Label2->setObjectName("Label2");
  Label2->setAccessibleName(tr("Number of lines"));
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setFrameShape(QFrame::Box);
  Label2->setAutoFillBackground(true);
  QPalette white = Label2->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  Label2->setPalette(white);
  Place(Label2, 1200, 600, 255, 255);
  // The count takes the focus, after the option buttons; the arrow keys
  // step it as the spin button does (see eventFilter).
  Label2->setFocusPolicy(Qt::StrongFocus);
  Label2->installEventFilter(this);

  TabToCheckedButton(*Frame1[2]);
  TabToCheckedButton(*Frame1[3]);
}

void Form2::BuildColourFrame() {
  Frame1[0] = new QGroupBox(tr("Colors"), this);
  Place(Frame1[0], 3720, 3600, 2535, 1215);
  const char *colours[] = {QT_TRANSLATE_NOOP("cantalo::Form2", "Ball"),
                           QT_TRANSLATE_NOOP("cantalo::Form2", "Highlight"),
                           QT_TRANSLATE_NOOP("cantalo::Form2", "Background"),
                           QT_TRANSLATE_NOOP("cantalo::Form2", "Font")};
  // Fills a grid of two by two: even indices go to the left column, the first two to the upper
  // row. "Background", index 2, thus lands at 120, 720. The index is passed on to Command2_Click.
  for (int i = 0; i < 4; ++i) {
    Command2[i] = new QPushButton(tr(colours[i]), Frame1[0]);
    Command2[i]->setObjectName(ArrayName("Command2", i));
    Place(Command2[i], i % 2 == 0 ? 120 : 1320, i < 2 ? 240 : 720, 1095, 375);
  }
}

void Form2::BuildOtherFrame() {
  Frame1[5] = new QGroupBox(tr("Other"), this);
  Place(Frame1[5], 6360, 3600, 1575, 1215);
  Check1[0] = new QCheckBox(tr("Bouncing Ball"), Frame1[5]);
  Place(Check1[0], 120, 240, 1335, 195);
  Check1[1] = new QCheckBox(tr("Bitmap"), Frame1[5]);
  Place(Check1[1], 120, 480, 855, 195);
  for (int i = 0; i < 2; ++i) {
    Check1[i]->setObjectName(ArrayName("Check1", i));
  }
  Check1[0]->setChecked(true);
  Command4 = new QPushButton(tr("Load Bitmap"), Frame1[5]);
  Command4->setObjectName("Command4");
  Place(Command4, 240, 720, 1095, 375);

  // Enter anywhere means OK (see BuildCommands), also on these buttons;
  // Space presses the button that has the focus.
  for (QPushButton *button : std::initializer_list<QPushButton *>{
           Command2[0], Command2[1], Command2[2], Command2[3], Command3,
           Command4}) {
    button->setAutoDefault(false);
  }

  // The indices are listed because no step creates a Frame1[4]; a plain count from 0 to 5 would go
  // through a pointer without a widget. This is the last frame to be built, so the other five
  // exist by now.
  for (int i : {0, 1, 2, 3, 5}) {
    Frame1[i]->setObjectName(ArrayName("Frame1", i));
  }
}

void Form2::BuildCommands() {
  const char *commands[] = {QT_TRANSLATE_NOOP("cantalo::Form2", "Cancel"),
                            QT_TRANSLATE_NOOP("cantalo::Form2", "OK"),
                            QT_TRANSLATE_NOOP("cantalo::Form2", "Reset")};
  // Left positions by index, not in the order seen: on screen Reset comes first, then Cancel, then
  // OK. The indices are fixed by Command1_Click, which reject() calls with 0 for Cancel.
  const int commandLeft[] = {5640, 6840, 3840};
  for (int i = 0; i < 3; ++i) {
    Command1[i] = new QPushButton(tr(commands[i]), this);
    Command1[i]->setObjectName(ArrayName("Command1", i));
    Command1[i]->setAutoDefault(false);
    Place(Command1[i], commandLeft[i], 5040, 1095, 375);
  }
  // Enter is OK, as in any dialog; Escape is Cancel (reject).
  Command1[1]->setDefault(true);

  soundButton_ = new QPushButton(tr("Sound..."), this);
  soundButton_->setObjectName("Sound");
  soundButton_->setAutoDefault(false);
  Place(soundButton_, 6840, 120, 1095, 375);
  lyricsButton_ = new QPushButton(tr("Lyrics..."), this);
  lyricsButton_->setObjectName("Lyrics");
  lyricsButton_->setAutoDefault(false);
  Place(lyricsButton_, 6840, 555, 1095, 375);

  // The lists and the count show the focus with a frame of their own.
  MarkFocus(*Dir1);
  MarkFocus(*Label2);
}

// Goes through labels, option buttons and check boxes made in three different Build steps, so it
// can run only after all of them.
void Form2::FitCaptions() {
  for (QWidget *caption : std::initializer_list<QWidget *>{
           Label1[0], Label1[1], Option2[0], Option2[1], Option2[2], Option1[0],
           Option1[1], Check1[0], Check1[1]}) {
    FitCaption(*caption);
  }
  FitInsideFrames(*this);
}

void Form2::ConnectControls() {
  // The lambdas capture `c` by reference, which refers to the member controller_ and so stays
  // valid after this function returns. The loop index has to be copied, as it is gone by then.
  OptionsDialogController &c = controller_;
  for (int i = 0; i < 3; ++i) {
    connect(Command1[i], &QPushButton::clicked, this,
            [&c, i] { c.Command1_Click(i); });
  }
  for (int i = 0; i < 4; ++i) {
    connect(Command2[i], &QPushButton::clicked, this,
            [&c, i] { c.Command2_Click(i); });
  }
  connect(Command3, &QPushButton::clicked, this, [&c] { c.Command3_Click(); });
  connect(Command4, &QPushButton::clicked, this, [&c] { c.Command4_Click(); });
  connect(soundButton_, &QPushButton::clicked, this, [this] { ShowSound(); });
  connect(lyricsButton_, &QPushButton::clicked, this, [this] { ShowLyrics(); });
  // toggled comes with a click and with a change made by code alike.
  for (int i = 0; i < 2; ++i) {
    connect(Check1[i], &QCheckBox::toggled, this,
            [&c, i](bool checked) { c.Check1_Click(i, checked); });
    // A change of option toggles two buttons, the one going off and the one going on. Passing on
    // only the latter gives the controller a single call: from "Auto" to "Custom" it gets
    // Option1_Click(1) and nothing for index 0.
    connect(Option1[i], &QRadioButton::toggled, this, [&c, i](bool on) {
      if (on) {
        c.Option1_Click(i);
      }
    });
  }
  for (int i = 0; i < 3; ++i) {
    connect(Option2[i], &QRadioButton::toggled, this, [&c, i](bool on) {
      if (on) {
        c.Option2_Click(i);
      }
    });
  }
  connect(SpinButton1, &SpinButton::SpinDown, this,
          [&c] { c.SpinButton1_SpinDown(); });
  connect(SpinButton1, &SpinButton::SpinUp, this,
          [&c] { c.SpinButton1_SpinUp(); });
  connect(Drive1, &DriveListBox::DriveChanged, this,
          [&c](const QString &mountPoint) {
            c.Drive1_Change(PathBytes(mountPoint));
          });
  connect(Dir1, &DirListBox::PathChanged, this,
          [&c](const QString &path) { c.Dir1_Change(PathBytes(path)); });
}

// Escape and the close box reject the dialog: that is Cancel.
void Form2::reject() { controller_.Command1_Click(0); }

// Takes effect the next time the sound dialog is opened, as ShowSound hands the check over then.
void Form2::SetSoundFontCheck(SoundFontCheck check) {
  soundFontCheck_ = std::move(check);
}

void Form2::ShowSound() {
  SoundDialog dialog(store_, messages_, dialogs_, soundFontCheck_, this);
  dialog.SetOutputInUse(outputInUse_);
  // The ports are asked for at each opening, so the list is as current as the dialog; without a
  // source for them the dialog is told nothing.
  if (midiPorts_) {
    dialog.SetMidiPorts(midiPorts_());
  }
  dialog.SetInputSources(inputSources_);
  dialog.exec();
}

void Form2::ShowLyrics() {
  LyricsDialog dialog(store_, messages_, lyricsSample_, this);
  // The callback runs only after the dialog was accepted, and only if one was set; a cancelled
  // dialog reports no change.
  if (dialog.exec() == QDialog::Accepted && lyricsChanged_) {
    lyricsChanged_();
  }
}

// Returning true ends the handling of an arrow key here. Other keys go on to the base class, so
// Tab, Enter and Escape keep their usual meaning while the count has the focus.
bool Form2::eventFilter(QObject *watched, QEvent *e) {
  if (watched == Label2 && e->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent *>(e)->key()) {
    case Qt::Key_Up:
      controller_.SpinButton1_SpinUp();
      return true;
    case Qt::Key_Down:
      controller_.SpinButton1_SpinDown();
      return true;
    default:
      break;
    }
  }
  return QDialog::eventFilter(watched, e);
}

bool Form2::event(QEvent *e) {
  // Comes each time the window becomes active, for instance after a dialog opened from here has
  // closed, and in addition to the call from showEvent. Form_Activate must therefore bear being
  // repeated.
  if (e->type() == QEvent::WindowActivate) {
    controller_.Form_Activate();
  }
  return QDialog::event(e);
}

// Showing the dialog draws the preview too: without a window manager (a bare
// X server) a shown window is never activated.
void Form2::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  controller_.Form_Activate();
}

// The qualified name reaches the free function; unqualified, the name would find this member,
// which takes no argument.
void Form2::CentreOnScreen() { cantalo::CentreOnScreen(*this); }

// The toggled signal is sent only when the state really changes. Then Check1_Click runs before
// this call returns, just as after a click; setting the state already shown does nothing.
void Form2::SetCheck1(int index, bool checked) {
  Check1[static_cast<std::size_t>(index)]->setChecked(checked);
}

// Checking one button unchecks the other in its frame, so no call is needed to clear it. The index
// must be 0 or 1, as it is not checked.
void Form2::SetOption1(int index) {
  Option1[static_cast<std::size_t>(index)]->setChecked(true);
}

// Same as SetOption1, with 0 for top, 1 for center and 2 for bottom.
void Form2::SetOption2(int index) {
  Option2[static_cast<std::size_t>(index)]->setChecked(true);
}

void Form2::SetLabel2(std::string_view text) {
  Label2->setText(ToQString(text));
  // setText only schedules a paint for the next pass of the event loop. repaint draws the new
  // count at once, even if the controller goes on working after this call.
  Label2->repaint();
}

// Paths are byte strings on the controller's side and QString in the widgets. PathText and
// PathBytes convert at this border, here and in the methods below.
void Form2::SetDrive1(const std::string &path) {
  Drive1->SetDrive(PathText(path));
}

std::string Form2::Drive1Drive() const { return PathBytes(Drive1->Drive()); }

void Form2::SetDir1Drive(const std::string &mountPoint) {
  Dir1->SetDrive(PathText(mountPoint));
}

void Form2::SetDir1Path(const std::string &path) {
  Dir1->SetPath(PathText(path));
}

std::string Form2::Dir1Path() const { return PathBytes(Dir1->Path()); }

// Also false when the directory no longer exists, for example after a medium was removed.
bool Form2::Dir1Readable() const { return QDir(Dir1->Path()).isReadable(); }

void Form2::Close(bool accepted) {
  if (accepted) {
    accept();
  } else {
    // The base class is named on purpose: this form's own reject() would ask the controller to
    // cancel again instead of ending the dialog.
    QDialog::reject();
  }
}

} // namespace cantalo
