/*
 * Builds the song browser's window and answers its controls. A change of drive moves the directory
 * list, whose change in turn moves the file list; selecting a file there reads it and fills the
 * two information labels. The Options and PLAY buttons run functions handed in by the caller, and
 * a missing or failing one ends in a message box. Load must follow construction, since it chooses
 * the starting folder and shows the window. The Quit button and closing the window share one exit
 * path, which acts a single time.
 */
#include "browser/form1.h"

#include "browser/form4.h"
#include "ui/formlayout.h"
#include "browser/labeltext.h"
#include "ui/logo.h"
#include "platform/messagebox.h"
#include "platform/qt/dirlistbox.h"
#include "platform/qt/drivelistbox.h"
#include "files/drivepaths.h"
#include "platform/qt/filelistbox.h"
#include "settings/optionssettings.h"
#include "song/songinforeader.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace cantalo {

namespace {

// Client area in twips.
constexpr int kWidthTwips = 8055;
constexpr int kHeightTwips = 5535;

// Makes a sunken white text box, owned by its parent. Plain text format keeps markup in a song's
// texts from being interpreted, and the background must be filled or the white of the palette
// would not be painted.
QLabel *InfoLabel(QWidget *parent, const char *name) {
  auto *label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setLineWidth(1);
  label->setMargin(2);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  return label;
}

} // namespace

// The settings and message box are held by reference and must outlive the form. The window flags
// name just the title, system menu and close button, which leaves out minimise and maximise.
Form1::Form1(const SettingsBacking &settings, MessageBox &messages,
             BrowserWindows windows, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      settings_(settings), messages_(messages), windows_(std::move(windows)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Cantalo Player 1.5"));
  const double dpi = LogicalDpi(this);
  // Controls are placed at absolute positions, so the size is fixed. A twip is 1/1440 inch: at 96
  // dpi, 8055 by 5535 twips come to 537 by 369 pixels.
  setFixedSize(TwipsToPixels(kWidthTwips, dpi),
               TwipsToPixels(kHeightTwips, dpi));
  auto place = [dpi](QWidget *control, int left, int top, int width,
                     int height) {
    control->setGeometry(TwipsRect(left, top, width, height, dpi));
  };

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  // Without a picture the label still takes up its design area of 3375 by 1275 twips.
  const QPixmap logo = LogoPicture();
  Image1->setPixmap(logo);
  // The picture is drawn unscaled; the control takes its size.
  Image1->setGeometry(QRect(
      TwipsRect(2340, 0, 0, 0, dpi).topLeft(),
      logo.isNull() ? TwipsRect(0, 0, 3375, 1275, dpi).size() : logo.size()));

  struct Caption {
    int index;
    const char *text;
    int left, top, width, height;
  };
  // The first number is the slot in Label3 and part of the object name, not the order on screen:
  // "Karaoke Directory" comes first here but is Label3(3). Slots must stay unique and within the
  // array.
  static constexpr Caption kCaptions[] = {
      {3, "Karaoke Directory", 240, 1320, 1455, 255},
      {2, "Song List", 4200, 1320, 735, 255},
      {0, "Song Info", 240, 3600, 735, 255},
      {1, "File Info", 4200, 3600, 615, 255},
  };
  for (const Caption &caption : kCaptions) {
    auto *label = new QLabel(QString::fromLatin1(caption.text), this);
    label->setObjectName(QStringLiteral("Label3(%1)").arg(caption.index));
    place(label, caption.left, caption.top, caption.width, caption.height);
    // A font wider than the one the layout was made for must not cut the
    // caption off.
    label->resize(std::max(label->width(), label->sizeHint().width()),
                  label->height());
    Label3[static_cast<std::size_t>(caption.index)] = label;
  }

  Dir1 = new DirListBox(this);
  Dir1->setObjectName(QStringLiteral("Dir1"));
  place(Dir1, 120, 1560, 3855, 1605);

  File1 = new FileListBox(this);
  File1->setObjectName(QStringLiteral("File1"));
  File1->SetPattern(QStringLiteral("*.kar"));
  place(File1, 4080, 1560, 3855, 2010);

  Drive1 = new DriveListBox(this);
  Drive1->setObjectName(QStringLiteral("Drive1"));
  place(Drive1, 120, 3240, 3855, 315);

  Label1 = InfoLabel(this, "Label1");
  place(Label1, 120, 3840, 3855, 1095);
  Label2 = InfoLabel(this, "Label2");
  place(Label2, 4080, 3840, 3855, 1095);

  struct Button {
    const char *text;
    int left, width;
  };
  // The position in this table is the index Command1_Click switches on, so reordering the entries
  // would change what the buttons do.
  static constexpr Button kButtons[] = {
      {"Options", 120, 975}, {"PLAY", 3480, 1095}, {"Quit", 6960, 975}};
  for (int index = 0; index < 3; ++index) {
    const Button &button = kButtons[index];
    auto *control = new QPushButton(QString::fromLatin1(button.text), this);
    control->setObjectName(QStringLiteral("Command1(%1)").arg(index));
    // Enter presses the button that has the focus.
    control->setAutoDefault(true);
    place(control, button.left, 5040, button.width, 375);
    connect(control, &QPushButton::clicked, this,
            [this, index] { Command1_Click(index); });
    Command1[static_cast<std::size_t>(index)] = control;
  }

  // Connected once all controls exist, because a handler started from one list reaches into the
  // next list or the labels.
  connect(Drive1, &DriveListBox::DriveChanged, this, &Form1::Drive1_Change);
  connect(Dir1, &DirListBox::PathChanged, this, &Form1::Dir1_Change);
  connect(File1, &FileListBox::SelectionChanged, this, &Form1::File1_Click);
  connect(File1, &FileListBox::Activated, this, &Form1::File1_DblClick);

  setTabOrder(Dir1, File1);
  setTabOrder(File1, Drive1);
  setTabOrder(Drive1, Command1[0]);
  setTabOrder(Command1[0], Command1[1]);
  setTabOrder(Command1[1], Command1[2]);
  File1->setFocus();
}

// The splash may be null. The guarded pointer also turns null if the splash is destroyed before
// its turn to unload.
void Form1::Load(Form4 *splash) {
  QPointer<Form4> splashWindow(splash);
  CentreOnScreen(*this);
  lower();
  if (splashWindow) {
    splashWindow->Unload();
  }

  // The drive first, then the directory, each read from the store; the
  // lists pass the change on down to the song list. A directory that is gone
  // opens its nearest existing parent.
  Drive1->SetDrive(PathText(ReadStartPath(settings_)));
  Dir1->SetPath(PathText(ReadStartPath(settings_)));

  show();
}

QString Form1::FileDirectory() const { return File1->Path(); }

QString Form1::FileName() const { return File1->FileName(); }

// An empty function means the window is not available; one that returns false or throws means it
// failed to load. The two cases get different messages.
void Form1::Command1_Click(int index) {
  switch (index) {
  case 0: // Options
    if (!windows_.showOptions) {
      messages_.Show(kOptionsNotAvailable, "", MessageIcon::None);
    } else if (!RunWindow(windows_.showOptions)) {
      messages_.Show(kErrorLoadingForm2, "", MessageIcon::None);
    }
    break;
  case 1: { // PLAY
    const std::optional<std::string> name = SelectedFileName();
    if (!name) {
      messages_.Show(kErrorReadingFilename, "", MessageIcon::None);
      break;
    }
    if (name->empty()) {
      break; // no file selected: nothing to play
    }
    ShowPlayer();
    break;
  }
  case 2: // Quit
    EndProgram();
    break;
  default:
    break;
  }
}

void Form1::closeEvent(QCloseEvent *event) {
  // The browser is the last window: closing it ends the program.
  event->accept();
  EndProgram();
}

void Form1::Drive1_Change(const QString &mountPoint) {
  Dir1->SetDrive(mountPoint);
}

void Form1::Dir1_Change(const QString &path) {
  // The song list starts with no selection; the labels keep their texts.
  File1->SetPath(path);
}

// Both early returns leave the labels with the previous song's texts. After a read, the labels are
// filled before its result is checked, so on failure they already hold whatever the reader left in
// the two strings when the message appears.
void Form1::File1_Click() {
  const std::optional<std::string> name = SelectedFileName();
  if (!name) {
    messages_.Show(kErrorReadingFilename, "", MessageIcon::None);
    return;
  }
  if (name->empty()) {
    return;
  }
  const std::string path = FullPath(PathBytes(File1->Path()), *name);
  std::string fileInfo;
  std::string songInfo;
  const ReadResult result = ReadSongInfo(path, fileInfo, songInfo, messages_);
  SetInfoLabels(songInfo, fileInfo);
  if (result.outcome == ReadOutcome::Failed) {
    std::string text = "The file " + path + " could not be read.";
    if (!result.message.empty()) {
      text += "\n" + result.message;
    }
    messages_.Show(text, "", MessageIcon::None);
  }
}

// Tests the displayed name rather than SelectedFileName, so a name holding a replacement character
// still opens the player.
void Form1::File1_DblClick() {
  // The click that selected the file came first and filled the labels.
  if (!FileName().isEmpty()) {
    ShowPlayer();
  }
}

void Form1::ShowPlayer() {
  if (!windows_.showPlayer) {
    messages_.Show(kPlayerNotAvailable, "", MessageIcon::None);
  } else if (!RunWindow(windows_.showPlayer)) {
    messages_.Show(kErrorLoadingForm3, "", MessageIcon::None);
  }
}

// Returns an empty string when no file is selected, and nothing when the name contains U+FFFD.
// That character stands in for bytes that could not be decoded, so converting such a name back
// would not give the name on disk.
std::optional<std::string> Form1::SelectedFileName() const {
  const QString name = File1->FileName();
  if (name.contains(QChar::ReplacementCharacter)) {
    return std::nullopt;
  }
  return PathBytes(name);
}

// Callers test for an empty function first: calling one throws, which would be caught here and
// reported as a failed load. Catching everything also keeps exceptions out of Qt's event handling.
bool Form1::RunWindow(const std::function<bool(Form1 &)> &show) {
  try {
    return show(*this);
  } catch (...) {
    return false;
  }
}

// The members keep the texts as read; only the labels get the converted display form.
void Form1::SetInfoLabels(const std::string &songInfo,
                          const std::string &fileInfo) {
  label1Text_ = songInfo;
  label2Text_ = fileInfo;
  Label1->setText(LabelDisplayText(songInfo));
  Label2->setText(LabelDisplayText(fileInfo));
}

// The flag is set before the call because ending the program can close this window, and closeEvent
// then enters here again. It is never reset.
void Form1::EndProgram() {
  if (ending_) {
    return;
  }
  ending_ = true;
  if (windows_.endProgram) {
    windows_.endProgram();
  } else {
    QCoreApplication::quit();
  }
}

} // namespace cantalo
