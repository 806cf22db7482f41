#include "settings/ui/form2.h"

#include "settings/drawsampleoutput.h"
#include "settings/optionssettings.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "settings/settingstext.h"

#include "ui/formlayout.h"
#include "ui/logo.h"
#include "files/drivepaths.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>

#include <cmath>

namespace cantalo {

namespace {

// Control places are given in twips; the dialog lays them out at 15 twips
// per pixel.
constexpr int kTwipsPerPixel = 15;

int Pixels(int twips) {
  return static_cast<int>(
      std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

void Place(QWidget *widget, int left, int top, int width, int height) {
  widget->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// Captions get the room their text needs when the given width is short of
// it: the places were made for a narrower font than the ones here.
void FitCaption(QWidget *widget) {
  const int needed = widget->sizeHint().width();
  if (needed > widget->width()) {
    widget->resize(needed, widget->height());
  }
}

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ArrayName(const char *name, int index) {
  return QString("%1(%2)").arg(name).arg(index);
}

constexpr auto kBitmapFilter = "Bitmap Files (*.BMP)|*.BMP";
constexpr auto kLoadError = "Error in Form2::Load.";

} // namespace

Form2::Form2(SettingsBacking &store, MessageBox &messages,
             CommonDialogs &dialogs, QWidget *parent,
             std::optional<Form2Drives> drives)
    : QDialog(parent), store_(store), messages_(messages), dialogs_(dialogs) {
  BuildControls(drives);
  ConnectControls();
  Load();
}

void Form2::BuildControls(const std::optional<Form2Drives> &drives) {
  setObjectName("Form2");
  setWindowTitle(ToQString(kAppName));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(Pixels(8055), Pixels(5535));
  // The control sizes were made for a small 8-point dialog font.
  QFont small = font();
  small.setPixelSize(11);
  small.setStretch(QFont::SemiCondensed);
  setFont(small);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(LogoPicture());
  Place(Image1, 2340, 0, 3375, 1275);

  Label1[0] = new QLabel("Startup Karaoke Directory", this);
  Place(Label1[0], 240, 1320, 1935, 255);
  Label1[1] = new QLabel("Sample Output", this);
  Place(Label1[1], 4200, 1320, 1095, 255);
  for (int i = 0; i < 2; ++i) {
    Label1[i]->setObjectName(ArrayName("Label1", i));
  }

  Dir1 = new DirListBox(this);
  Dir1->setObjectName("Dir1");
  Place(Dir1, 120, 1560, 3855, 1605);
  if (drives) {
    Drive1 = new DriveListBox(drives->volumes, this);
    Drive1->SetDrive(QDir::currentPath());
    Dir1->SetDrives(Drive1->MountPoints(), drives->memory);
  } else {
    Drive1 = new DriveListBox(this);
  }
  Drive1->setObjectName("Drive1");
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
  Picture1->setGeometry(picture1Border_->contentsRect());

  Frame1[1] = new QGroupBox("Text", this);
  Place(Frame1[1], 120, 3600, 3495, 1815);
  Command3 = new QPushButton("Font", Frame1[1]);
  Command3->setObjectName("Command3");
  Place(Command3, 1080, 240, 1095, 375);

  Frame1[2] = new QGroupBox("Vertical", Frame1[1]);
  Place(Frame1[2], 120, 600, 1575, 1095);
  const char *vertical[] = {"Top", "Center", "Bottom"};
  for (int i = 0; i < 3; ++i) {
    Option2[i] = new QRadioButton(vertical[i], Frame1[2]);
    Option2[i]->setObjectName(ArrayName("Option2", i));
    Place(Option2[i], 240, 240 + 240 * i, i == 0 ? 615 : 855, 255);
  }
  Option2[0]->setChecked(true);

  Frame1[3] = new QGroupBox("# of Lines", Frame1[1]);
  Place(Frame1[3], 1800, 600, 1575, 1095);
  Option1[0] = new QRadioButton("Auto", Frame1[3]);
  Place(Option1[0], 120, 240, 735, 255);
  Option1[1] = new QRadioButton("Custom", Frame1[3]);
  Place(Option1[1], 120, 600, 855, 255);
  for (int i = 0; i < 2; ++i) {
    Option1[i]->setObjectName(ArrayName("Option1", i));
  }
  Option1[0]->setChecked(true);
  SpinButton1 = new SpinButton(Frame1[3]);
  SpinButton1->setObjectName("SpinButton1");
  Place(SpinButton1, 960, 600, 255, 255);
  Label2 = new QLabel("1", Frame1[3]);
  Label2->setObjectName("Label2");
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setFrameShape(QFrame::Box);
  Label2->setAutoFillBackground(true);
  QPalette white = Label2->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  Label2->setPalette(white);
  Place(Label2, 1200, 600, 255, 255);

  Frame1[0] = new QGroupBox("Colors", this);
  Place(Frame1[0], 3720, 3600, 2535, 1215);
  const char *colours[] = {"Ball", "Highlight", "Background", "Font"};
  for (int i = 0; i < 4; ++i) {
    Command2[i] = new QPushButton(colours[i], Frame1[0]);
    Command2[i]->setObjectName(ArrayName("Command2", i));
    Place(Command2[i], i % 2 == 0 ? 120 : 1320, i < 2 ? 240 : 720, 1095, 375);
  }

  Frame1[5] = new QGroupBox("Other", this);
  Place(Frame1[5], 6360, 3600, 1575, 1215);
  Check1[0] = new QCheckBox("Bouncing Ball", Frame1[5]);
  Place(Check1[0], 120, 240, 1335, 195);
  Check1[1] = new QCheckBox("Bitmap", Frame1[5]);
  Place(Check1[1], 120, 480, 855, 195);
  for (int i = 0; i < 2; ++i) {
    Check1[i]->setObjectName(ArrayName("Check1", i));
  }
  Check1[0]->setChecked(true);
  Command4 = new QPushButton("Load Bitmap", Frame1[5]);
  Command4->setObjectName("Command4");
  Place(Command4, 240, 720, 1095, 375);

  for (int i : {0, 1, 2, 3, 5}) {
    Frame1[i]->setObjectName(ArrayName("Frame1", i));
  }
  for (QWidget *caption :
       {static_cast<QWidget *>(Label1[0]), static_cast<QWidget *>(Label1[1]),
        static_cast<QWidget *>(Option2[0]), static_cast<QWidget *>(Option2[1]),
        static_cast<QWidget *>(Option2[2]), static_cast<QWidget *>(Option1[0]),
        static_cast<QWidget *>(Option1[1]), static_cast<QWidget *>(Check1[0]),
        static_cast<QWidget *>(Check1[1])}) {
    FitCaption(caption);
  }

  const char *commands[] = {"Cancel", "OK", "Reset"};
  const int commandLeft[] = {5640, 6840, 3840};
  for (int i = 0; i < 3; ++i) {
    Command1[i] = new QPushButton(commands[i], this);
    Command1[i]->setObjectName(ArrayName("Command1", i));
    Command1[i]->setAutoDefault(false);
    Place(Command1[i], commandLeft[i], 5040, 1095, 375);
  }
}

void Form2::ConnectControls() {
  for (int i = 0; i < 3; ++i) {
    connect(Command1[i], &QPushButton::clicked, this,
            [this, i] { Command1Click(i); });
  }
  for (int i = 0; i < 4; ++i) {
    connect(Command2[i], &QPushButton::clicked, this,
            [this, i] { Command2Click(i); });
  }
  connect(Command3, &QPushButton::clicked, this, [this] { Command3Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4Click(); });
  // toggled comes with a click and with a change made by code alike.
  for (int i = 0; i < 2; ++i) {
    connect(Check1[i], &QCheckBox::toggled, this,
            [this, i] { Check1Click(i); });
    connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) {
        Option1Click(i);
      }
    });
  }
  for (int i = 0; i < 3; ++i) {
    connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) {
        Option2Click(i);
      }
    });
  }
  connect(SpinButton1, &SpinButton::SpinDown, this,
          [this] { SpinButton1SpinDown(); });
  connect(SpinButton1, &SpinButton::SpinUp, this,
          [this] { SpinButton1SpinUp(); });
  connect(Drive1, &DriveListBox::DriveChanged, this,
          [this](const QString &mountPoint) { Drive1Change(mountPoint); });
  connect(Dir1, &DirListBox::PathChanged, this,
          [this](const QString &path) { Dir1Change(path); });
}

bool Form2::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate) {
    Activate();
  }
  return QDialog::event(e);
}

// Showing the dialog draws the preview too: without a window manager (a bare
// X server) a shown window is never activated.
void Form2::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  Activate();
}

void Form2::SetChecked(QAbstractButton *button, bool checked) {
  button->setChecked(checked);
}

void Form2::ApplyFontToPicture1() {
  Picture1->SetFont(ToSurfaceFont(workingOptions.font));
}

void Form2::DrawPreview() { DrawSampleOutput(*Picture1, workingOptions); }

// Each step that fails is skipped and remembered; one message at the end.
void Form2::Load() {
  bool failed = false;
  auto read = [&](OptionsKey key) {
    if (!ReadOption(store_, key, workingOptions)) {
      failed = true;
    }
  };

  // 1. Centre the dialog on the screen.
  CentreOnScreen(*this);

  // 2. The font, applied to the preview.
  for (OptionsKey key : kFontKeys) {
    read(key);
  }
  ApplyFontToPicture1();

  // 3. The four colours.
  for (OptionsKey key : kColourKeys) {
    read(key);
  }

  // 4, 5. The check boxes follow the two switches.
  read(OptionsKey::Ball);
  SetChecked(Check1[0], workingOptions.showBall);
  read(OptionsKey::Bitmap);
  SetChecked(Check1[1], workingOptions.useBitmap);

  // 6. The bitmap file.
  read(OptionsKey::FileName);

  // 7. The startup directory, and the lists showing it.
  read(OptionsKey::Path);
  if (!LoadStartPath()) {
    failed = true;
  }

  // 8. Lines per page; selecting Custom reads the count back from Label2.
  read(OptionsKey::NumLines);
  if (workingOptions.numLines == kAutoLines) {
    SetChecked(Option1[0], true);
  } else {
    const std::string blank = workingOptions.numLines >= 0 ? " " : "";
    Label2->setText(
        ToQString(blank + settings::FormatInteger(workingOptions.numLines)));
    SetChecked(Option1[1], true);
  }

  // 9. The justification; a value outside 0 to 2 selects no button.
  read(OptionsKey::VertJust);
  if (workingOptions.vertJust >= 0 && workingOptions.vertJust <= 2) {
    SetChecked(Option2[workingOptions.vertJust], true);
  } else {
    failed = true;
  }

  // 10.
  if (failed) {
    messages_.Show(kLoadError, "", MessageIcon::None);
  }
}

// The drive list takes the drive of the stored path, and through its change
// the directory list that drive's current directory; then the directory list
// takes the path itself. Each list's change sets startPath, which so ends as
// the directory shown. A path that is not an existing directory fails: the
// lists stay on its drive's current directory. A path on no drive at all
// (not absolute, as one stored elsewhere) leaves the lists where they were
// and startPath as stored.
bool Form2::LoadStartPath() {
  const std::string drivePath = ReadStartPath(store_);
  const bool onADrive = !drivePath.empty() && drivePath.front() == '/';
  if (onADrive) {
    Drive1->SetDrive(PathText(drivePath));
  }
  const std::string directory = ReadStartPath(store_);
  if (!onADrive || directory.empty() || directory.front() != '/') {
    return false;
  }
  if (!QFileInfo(PathText(directory)).isDir()) {
    Dir1->SetDrive(Drive1->Drive());
    workingOptions.startPath = PathBytes(Dir1->Path());
    return false;
  }
  Dir1->SetPath(PathText(directory));
  return true;
}

void Form2::Activate() { DrawPreview(); }

void Form2::Command1Click(int index) {
  switch (index) {
  case 0: // Cancel: nothing is written.
    reject();
    break;
  case 1: // OK
    WriteOptions(store_, workingOptions);
    accept();
    break;
  case 2: { // Reset: the defaults, but the startup directory and Label2 stay.
    const DisplayOptions defaults = DefaultDisplayOptions();
    workingOptions.font = defaults.font;
    ApplyFontToPicture1();
    workingOptions.fontColor = defaults.fontColor;
    workingOptions.backColor = defaults.backColor;
    workingOptions.highlightColor = defaults.highlightColor;
    workingOptions.ballColor = defaults.ballColor;
    workingOptions.showBall = true;
    SetChecked(Check1[0], true);
    workingOptions.useBitmap = false;
    SetChecked(Check1[1], false);
    workingOptions.bitmapFile.clear();
    workingOptions.numLines = kAutoLines;
    SetChecked(Option1[0], true);
    workingOptions.vertJust = 0;
    SetChecked(Option2[0], true);
    DrawPreview();
    break;
  }
  default:
    break;
  }
}

void Form2::Command2Click(int index) {
  Colour *fields[] = {&workingOptions.ballColor, &workingOptions.highlightColor,
                      &workingOptions.backColor, &workingOptions.fontColor};
  if (index < 0 || index > 3) {
    return;
  }
  if (const auto chosen = dialogs_.ChooseColour(*fields[index])) {
    *fields[index] = *chosen;
  }
  DrawPreview();
}

void Form2::Command3Click() {
  if (const auto chosen = dialogs_.ChooseFont(workingOptions.font)) {
    workingOptions.font =
        SongFont{chosen->name, Decimal4::FromDouble(chosen->size), chosen->bold,
                 chosen->italic};
  }
  ApplyFontToPicture1();
  DrawPreview();
}

void Form2::Command4Click() {
  SetChecked(Check1[1], true);
  workingOptions.useBitmap = true;
  // A cancel keeps the file name, and "Bitmap" stays set.
  if (const auto chosen = dialogs_.ChooseOpenFile(kBitmapFilter)) {
    workingOptions.bitmapFile = *chosen;
  }
  DrawPreview();
}

void Form2::Check1Click(int index) {
  const bool checked = Check1[index]->isChecked();
  if (index == 0) {
    workingOptions.showBall = checked;
  } else {
    workingOptions.useBitmap = checked;
  }
  DrawPreview();
}

void Form2::Option1Click(int index) {
  if (index == 0) {
    workingOptions.numLines = kAutoLines;
  } else if (const auto shown =
                 settings::ParseInt16(Label2->text().toStdString())) {
    workingOptions.numLines = *shown;
  }
}

void Form2::Option2Click(int index) {
  workingOptions.vertJust = static_cast<std::int16_t>(index);
}

void Form2::SpinButton1SpinDown() {
  SetChecked(Option1[1], true);
  if (workingOptions.numLines >= 2) {
    --workingOptions.numLines;
    Label2->setText(
        ToQString(settings::FormatInteger(workingOptions.numLines)));
    Label2->repaint();
  }
}

void Form2::SpinButton1SpinUp() {
  SetChecked(Option1[1], true);
  if (workingOptions.numLines <= 8) {
    ++workingOptions.numLines;
    Label2->setText(
        ToQString(settings::FormatInteger(workingOptions.numLines)));
    Label2->repaint();
  }
}

void Form2::Drive1Change(const QString &mountPoint) {
  Dir1->SetDrive(mountPoint);
  // The list shows a drive it cannot read as empty; say so, and the dialog
  // goes on with whatever it shows.
  if (!QDir(Dir1->Path()).isReadable()) {
    messages_.Show("The drive " + PathBytes(mountPoint) + " cannot be read.",
                   "", MessageIcon::Exclamation);
  }
}

void Form2::Dir1Change(const QString &path) {
  workingOptions.startPath = PathBytes(path);
}

} // namespace cantalo
