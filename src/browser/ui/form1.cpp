/*
 * Builds the song browser's window and acts as the view of its controller. The constructor creates
 * the controls, places them in twips and connects their signals to controller_, which answers by
 * calling back the view methods here to set paths, fill the labels or open windows. The two lists
 * are created with their reading held back, so the drive, folder and pattern can be set first;
 * showing the window releases them. While chosenSong_ is set, the queries for folder and file name
 * answer from it instead of from the song list. Layout beyond the design size is worked out in
 * resizeEvent from the places recorded in anchors_.
 */
#include "browser/ui/form1.h"

#include "browser/ui/form4.h"
#include "browser/ui/labeltext.h"
#include "platform/qt/dirlistbox.h"
#include "platform/qt/drivelistbox.h"
#include "platform/qt/filelistbox.h"
#include "platform/qt/qttext.h"
#include "ui/formlayout.h"
#include "ui/keyboardfocus.h"
#include "ui/logo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace cantalo {

namespace {

// Client area in twips.
constexpr int kWidthTwips = 8055;
// At 1440 twips to the inch, the client area is 537 by 369 pixels on a 96 dpi screen.
constexpr int kHeightTwips = 5535;

// An information label: white, in a sunken single border, its text from the
// top left, wrapped at blanks. The border is a box that scrolls when the
// text is longer than it (a word longer than the box scrolls sideways), so
// that no text is cut off; the box takes the focus for the arrow keys.
QLabel *InfoLabel(QWidget *parent, const char *name, QScrollArea *&box) {
  // The caller gets both widgets: the label to set text on, and the box to place, anchor and put
  // in the tab order. Moving the label itself would have no lasting effect, as the scroll area
  // lays it out.
  box = new QScrollArea(parent);
  box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Box"));
  box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  box->setLineWidth(1);
  // The label is kept as wide as the viewport, which is what makes its word wrap break at the
  // box's edge.
  box->setWidgetResizable(true);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box->setFocusPolicy(Qt::StrongFocus);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  box->setPalette(palette);
  box->viewport()->setAutoFillBackground(true);
  box->viewport()->setBackgroundRole(QPalette::Base);

  auto *label = new QLabel;
  label->setObjectName(QString::fromLatin1(name));
  // The text comes from song files. With Qt's default format, text that looks like markup would be
  // rendered as rich text instead of being shown as it stands.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  label->setMargin(2);
  label->setAutoFillBackground(false);
  label->setPalette(palette);
  // The scroll area takes ownership of the label here, which is why it was created without a
  // parent.
  box->setWidget(label);
  return label;
}

} // namespace

// controller_ receives this window as its view before the control pointers are set, so nothing may
// call the view methods that use controls until the constructor body has created them.
Form1::Form1(SettingsBacking &settings, MessageBox &messages,
             BrowserWindows windows, const Drives &drives, QWidget *parent,
             const FolderAccess *folders)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      windows_(std::move(windows)),
      controller_(settings, messages, *this, folders) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ToQString(kAppName));
  const double dpi = LogicalDpi(this);
  dpi_ = dpi;
  // The design size is the smallest; the window may grow from it.
  designSize_ =
      QSize(TwipsToPixels(kWidthTwips, dpi), TwipsToPixels(kHeightTwips, dpi));
  setMinimumSize(designSize_);
  resize(designSize_);
  auto place = [dpi](QWidget *control, int left, int top, int width,
                     int height) {
    PlaceInTwips(*control, left, top, width, height, dpi);
  };

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAccessibleName(QStringLiteral("Cantalo"));
  // If the picture is null, the label still takes 3375 by 1275 twips (225 by 85 pixels at 96 dpi),
  // so its place in the layout stays reserved.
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
  // QT_TRANSLATE_NOOP only marks the texts for extraction; the translation happens in tr() in the
  // loop below. The context string must stay the class's full name or tr() will not find the
  // entries. The first number is the caption's place in Label3, not its row in this table.
  static constexpr Caption kCaptions[] = {
      {3, QT_TRANSLATE_NOOP("cantalo::Form1", "Karaoke Directory"), 240, 1320,
       1455, 255},
      {2, QT_TRANSLATE_NOOP("cantalo::Form1", "Song List"), 4200, 1320, 735,
       255},
      {0, QT_TRANSLATE_NOOP("cantalo::Form1", "Song Info"), 240, 3600, 735,
       255},
      {1, QT_TRANSLATE_NOOP("cantalo::Form1", "File Info"), 4200, 3600, 615,
       255},
  };
  for (const Caption &caption : kCaptions) {
    auto *label = new QLabel(tr(caption.text), this);
    label->setObjectName(QStringLiteral("Label3(%1)").arg(caption.index));
    place(label, caption.left, caption.top, caption.width, caption.height);
    FitCaption(*label);
    Label3[static_cast<std::size_t>(caption.index)] = label;
  }

  // The lists read their folders once, as the browser shows: start-up sets
  // the drive, the folder and the pattern before that.
  Dir1 = new DirListBox(MountPoints(drives), *drives.memory, this,
                        FirstRead::Held);
  Dir1->setObjectName(QStringLiteral("Dir1"));
  Dir1->setAccessibleName(tr("Karaoke Directory"));
  Dir1->ShareReadings(&listing_);
  place(Dir1, 120, 1560, 3855, 1605);

  File1 = new FileListBox(this, FirstRead::Held);
  File1->setObjectName(QStringLiteral("File1"));
  File1->setAccessibleName(tr("Song List"));
  File1->ShareReadings(&listing_);
  listing_.WatchBeforeReading(
      [this](const QString &path) { File1->WatchFolder(path); });
  File1->SetPattern(QString::fromLatin1(kKaraokePattern));
  place(File1, 4080, 1560, 3855, 2010);

  Drive1 = new DriveListBox(drives.volumes, this);
  Drive1->setObjectName(QStringLiteral("Drive1"));
  Drive1->setAccessibleName(tr("Drive"));
  // Set before DriveChanged is connected further down, so this initial choice does not reach the
  // controller as a user's change of drive.
  Drive1->SetDrive(QDir::currentPath());
  place(Drive1, 120, 3240, 3855, 315);

  Label1 = InfoLabel(this, "Label1", label1Box_);
  Label1->setAccessibleName(tr("Song Info"));
  place(label1Box_, 120, 3840, 3855, 1095);
  Label2 = InfoLabel(this, "Label2", label2Box_);
  Label2->setAccessibleName(tr("File Info"));
  place(label2Box_, 4080, 3840, 3855, 1095);

  struct Button {
    const char *text;
    int left, width;
  };
  static constexpr Button kButtons[] = {
      {QT_TRANSLATE_NOOP("cantalo::Form1", "Options"), 120, 975},
      {QT_TRANSLATE_NOOP("cantalo::Form1", "PLAY"), 3480, 1095},
      {QT_TRANSLATE_NOOP("cantalo::Form1", "Quit"), 6960, 975}};
  // The row in kButtons is also the index passed to Command1_Click and the place in Command1, so
  // reordering the table would change what the buttons do. Ctrl+Q relies on Quit being 2.
  for (int index = 0; index < 3; ++index) {
    const Button &button = kButtons[index];
    auto *control = new QPushButton(tr(button.text), this);
    control->setObjectName(QStringLiteral("Command1(%1)").arg(index));
    // Enter presses the button that has the focus.
    control->setAutoDefault(true);
    place(control, button.left, 5040, button.width, 375);
    connect(control, &QPushButton::clicked, this,
            [this, index] { controller_.Command1_Click(index); });
    Command1[static_cast<std::size_t>(index)] = control;
  }

  connect(Drive1, &DriveListBox::DriveChanged, this,
          [this](const QString &mountPoint) {
            controller_.Drive1_Change(PathBytes(mountPoint));
          });
  connect(Dir1, &DirListBox::PathChanged, this, [this](const QString &path) {
    controller_.Dir1_Change(PathBytes(path));
  });
  connect(File1, &FileListBox::SelectionChanged, this,
          [this] { controller_.File1_Click(); });
  connect(File1, &FileListBox::Activated, this,
          [this] { controller_.File1_DblClick(); });
  // Backspace in the song list goes up a folder, as in the folder list.
  connect(File1, &FileListBox::BackspacePressed, Dir1, &DirListBox::GoUp);
  // A song copied into the folder shown, or one deleted, shows in the list
  // by itself: a burst of changes is read once, shortly after.
  folderChanged_.setSingleShot(true);
  // Starting a running timer restarts it, so the lists are read 200 ms after the last change of a
  // burst: changes at 0, 150 and 300 ms give one Refresh at 500 ms.
  folderChanged_.setInterval(200);
  connect(File1, &FileListBox::FolderChanged, &folderChanged_,
          qOverload<>(&QTimer::start));
  connect(&folderChanged_, &QTimer::timeout, this,
          [this] { controller_.Refresh(); });

  setTabOrder(Dir1, File1);
  setTabOrder(File1, Drive1);
  setTabOrder(Drive1, label1Box_);
  setTabOrder(label1Box_, label2Box_);
  setTabOrder(label2Box_, Command1[0]);
  setTabOrder(Command1[0], Command1[1]);
  setTabOrder(Command1[1], Command1[2]);
  File1->setFocus();
  for (QWidget *control :
       std::initializer_list<QWidget *>{Dir1, File1, label1Box_, label2Box_}) {
    MarkFocus(*control);
  }
  BuildShortcuts();

  // Growing the window: the two columns share the added width, the lists
  // and the information boxes share the added height, and the buttons keep
  // to the bottom edge (Options left, PLAY in the middle, Quit right).
  Anchor(Image1, Grow::Half, Grow::None, Grow::None, Grow::None);
  // Each Anchor call records the control's present geometry, so these calls must come after all
  // placing and fitting above.
  Anchor(Label3[3], Grow::None, Grow::None, Grow::None, Grow::None);
  Anchor(Label3[2], Grow::Half, Grow::None, Grow::None, Grow::None);
  Anchor(Dir1, Grow::None, Grow::None, Grow::Half, Grow::Half);
  // The song list moves right by the half that Dir1 grows by and takes the other half as its own
  // width, so the gap between the columns stays and the right margin is kept.
  Anchor(File1, Grow::Half, Grow::None, Grow::OtherHalf, Grow::Half);
  Anchor(Drive1, Grow::None, Grow::Half, Grow::Half, Grow::None);
  Anchor(Label3[0], Grow::None, Grow::Half, Grow::None, Grow::None);
  Anchor(Label3[1], Grow::Half, Grow::Half, Grow::None, Grow::None);
  // The height works likewise: Dir1 grows by one half, the drive list, captions and boxes move
  // down by it, and the boxes grow by the rest, which keeps them clear of the button row.
  Anchor(label1Box_, Grow::None, Grow::Half, Grow::Half, Grow::OtherHalf);
  Anchor(label2Box_, Grow::Half, Grow::Half, Grow::OtherHalf, Grow::OtherHalf);
  Anchor(Command1[0], Grow::None, Grow::All, Grow::None, Grow::None);
  Anchor(Command1[1], Grow::Half, Grow::All, Grow::None, Grow::None);
  Anchor(Command1[2], Grow::All, Grow::All, Grow::None, Grow::None);
}

// Takes the control's geometry at the time of the call as its design place. A control must
// therefore stand at its design position, not at an enlarged one, when it is anchored.
void Form1::Anchor(QWidget *control, Grow x, Grow y, Grow width, Grow height) {
  anchors_.push_back({control, control->geometry(), x, y, width, height});
}

// A QShortcut works by default throughout its parent's window, so both keys act whichever control
// in the browser has the focus.
void Form1::BuildShortcuts() {
  // Ctrl+Q quits as the Quit button does; F5 reads the lists again.
  auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  connect(quit, &QShortcut::activated, this,
          [this] { controller_.Command1_Click(2); });
  auto *reread = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(reread, &QShortcut::activated, this,
          [this] { controller_.Refresh(); });
}

// The path is stored before the click is passed on, because File1Path and File1FileName answer
// from it. Clearing it makes them answer from the song list again but does not call the
// controller, so the labels are left as they are.
void Form1::ChooseSong(const std::optional<std::string> &path) {
  chosenSong_ = path;
  if (path) {
    controller_.File1_Click();
  }
}

void Form1::AddInSongListPlace(QWidget *control) {
  // setParent hides a widget, so show() has to follow it; the other Add methods do the same.
  control->setParent(this);
  control->show();
  control->setGeometry(File1->geometry());
  const auto found =
      std::find_if(anchors_.begin(), anchors_.end(),
                   [this](const Anchored &a) { return a.control == File1; });
  if (found != anchors_.end()) {
    // Copies the song list's design place rather than its present geometry, so both controls
    // follow later resizes identically even if the window has already grown.
    anchors_.push_back({control, found->design, found->x, found->y,
                        found->width, found->height});
  }
}

// The place is given at the design size and follows the song list's column. In a window already
// enlarged, the added shares are applied at the next layout in resizeEvent.
void Form1::AddAboveSongList(QWidget *control, int leftTwips, int topTwips,
                             int widthTwips, int heightTwips) {
  control->setParent(this);
  control->show();
  PlaceInTwips(*control, leftTwips, topTwips, widthTwips, heightTwips, dpi_);
  Anchor(control, Grow::Half, Grow::None, Grow::OtherHalf, Grow::None);
}

void Form1::AddInButtonRow(QWidget *control, int leftTwips, int widthTwips) {
  control->setParent(this);
  control->show();
  // The top of 5040 and height of 375 twips are those of the Command1 buttons; changing the row
  // means changing both places.
  PlaceInTwips(*control, leftTwips, 5040, widthTwips, 375, dpi_);
  Anchor(control, Grow::None, Grow::All, Grow::None, Grow::None);
}

// The panel is not anchored: resizeEvent gives it a fixed width at the right edge and the window's
// full height.
void Form1::SetSidePanel(QWidget *panel, int widthTwips) {
  panel->setParent(this);
  panel->hide();
  sidePanel_ = panel;
  sidePanelWidth_ = TwipsToPixels(widthTwips, dpi_);
}

void Form1::ShowSidePanel(bool shown) {
  if (sidePanel_ == nullptr || sidePanel_->isVisible() == shown) {
    return;
  }
  sidePanel_->setVisible(shown);
  // The window grows by the panel, or gives its room back.
  const int before = width();
  const int change = shown ? sidePanelWidth_ : -sidePanelWidth_;
  setMinimumSize(designSize_ + QSize(shown ? sidePanelWidth_ : 0, 0));
  resize(before + change, height());
  // The same size as before still lays the controls out anew.
  resizeEvent(nullptr);
}

void Form1::ShowSongList(bool shown) { File1->setVisible(shown); }

void Form1::resizeEvent(QResizeEvent *event) {
  // The event is null when ShowSidePanel asks for a new layout directly; the base class needs a
  // real one.
  if (event != nullptr) {
    QWidget::resizeEvent(event);
  }
  const int panel =
      sidePanel_ != nullptr && sidePanel_->isVisible() ? sidePanelWidth_ : 0;
  if (panel > 0) {
    sidePanel_->setGeometry(width() - panel, 0, panel, height());
  }
  // The panel's width is taken off first, so showing it does not stretch the columns: a window of
  // 837 pixels with a panel of 200 and a design width of 537 leaves 100 to share.
  const int dx = std::max(0, width() - panel - designSize_.width());
  const int dy = std::max(0, height() - designSize_.height());
  auto share = [](Grow grow, int added) {
    switch (grow) {
    case Grow::None:
      return 0;
    case Grow::Half:
      return added / 2;
    case Grow::OtherHalf:
      // Gives the odd pixel to the second half, so the two add up exactly: 101 splits into 50 and
      // 51.
      return added - added / 2;
    case Grow::All:
      return added;
    }
    return 0;
  };
  // Each place is computed from the design rectangle, not from the present one, so rounding does
  // not build up over many resizes and shrinking back restores the design exactly.
  for (const Anchored &a : anchors_) {
    a.control->setGeometry(a.design.x() + share(a.x, dx),
                           a.design.y() + share(a.y, dy),
                           a.design.width() + share(a.width, dx),
                           a.design.height() + share(a.height, dy));
  }
}

void Form1::Load(Form4 *splash, const std::string &songPath) {
  // Stored before the controller runs, because UnloadSplash, which the controller reaches through
  // the view, takes the splash from here.
  splash_ = splash;
  controller_.LoadLyricsSettings();
  controller_.Form_Load(songPath);
}

QString Form1::FileDirectory() const {
  return chosenSong_ ? PathText(File1Path()) : File1->Path();
}

QString Form1::FileName() const {
  // Dereferencing is valid here because File1FileName returns a value whenever chosenSong_ is set.
  return chosenSong_ ? PathText(*File1FileName()) : File1->FileName();
}

std::string Form1::SongFileName() const {
  if (chosenSong_) {
    return *File1FileName();
  }
  return File1->FileNameBytes().toStdString();
}

void Form1::closeEvent(QCloseEvent *event) {
  event->accept();
  // The window is hidden only after this handler returns, so the controller can still ask the view
  // for its size and paths.
  controller_.Form_Unload();
}

// The namespace is needed: an unqualified name would find this member, which takes no argument.
void Form1::CentreOnScreen() { cantalo::CentreOnScreen(*this); }

void Form1::SendToBack() { lower(); }

// splash_ is a QPointer and turns null if the splash is destroyed elsewhere; together with the
// reset below, this makes a repeated call do nothing.
void Form1::UnloadSplash() {
  if (splash_) {
    splash_->Unload();
  }
  splash_ = nullptr;
}

void Form1::ReleaseListReads() {
  Dir1->ReleaseReads();
  File1->ReleaseReads();
}

// Show() releases the reads and then show() leads here, and restoring a minimised window can bring
// another show event, so ReleaseReads has to bear repeated calls.
void Form1::showEvent(QShowEvent *event) {
  ReleaseListReads();
  QWidget::showEvent(event);
}

void Form1::Show() {
  ReleaseListReads();
  show();
}

void Form1::SetClientSize(const BrowserSize &size) {
  auto pixels = [this](float twips) {
    return static_cast<int>(std::lround(twips * dpi_ / 1440.0));
  };
  QSize wanted(pixels(size.width), pixels(size.height));
  // Not smaller than designed, and not larger than the screen's room.
  wanted = wanted.expandedTo(designSize_);
  if (const QScreen *shown = screen()) {
    wanted = wanted.boundedTo(shown->availableGeometry().size())
                 .expandedTo(designSize_);
  }
  // The design size is applied last and wins over the screen: where only 500 pixels are available
  // across, a 537-pixel design width is kept.
  resize(wanted);
}

// The inverse of SetClientSize, rounded to whole twips: at 96 dpi, 537 pixels give 8055 twips,
// which convert back to 537.
BrowserSize Form1::ClientSize() const {
  auto twips = [this](int pixels) {
    return static_cast<float>(std::nearbyint(pixels * 1440.0 / dpi_));
  };
  return BrowserSize{twips(width()), twips(height())};
}

void Form1::RereadLists() {
  // A folder that has gone opens its nearest existing parent, and the song
  // list has then read that one already.
  const QString shown = File1->Path();
  Dir1->Reread();
  if (File1->Path() == shown) {
    File1->Reread();
  }
}

void Form1::SetDrive1(const std::string &path) {
  Drive1->SetDrive(PathText(path));
}

void Form1::SetDir1Drive(const std::string &mountPoint) {
  Dir1->SetDrive(PathText(mountPoint));
}

void Form1::SetDir1Path(const std::string &path) {
  Dir1->SetPath(PathText(path));
}

void Form1::SetFile1Path(const std::string &path) {
  File1->SetPath(PathText(path));
  // The current folder's full path, which the lists show only in part.
  Dir1->setToolTip(File1->Path());
  File1->setToolTip(File1->Path());
}

std::string Form1::File1Path() const {
  if (chosenSong_) {
    const std::size_t slash = chosenSong_->rfind('/');
    // "/music/song" gives "/music", while "/song" gives "/", since cutting at position 0 would
    // leave an empty path.
    return slash == 0 ? "/" : chosenSong_->substr(0, slash);
  }
  return PathBytes(File1->Path());
}

// The song list keeps each name's bytes, also those of a name that is not
// valid UTF-8.
std::optional<std::string> Form1::File1FileName() const {
  if (chosenSong_) {
    return chosenSong_->substr(chosenSong_->rfind('/') + 1);
  }
  // No selection comes back as a value holding an empty string, not as an empty optional, so
  // callers have to check for both.
  return File1->FileNameBytes().toStdString();
}

// Returns false and leaves the selection as it was when the list has no such name.
bool Form1::SelectFile1(const std::string &name) {
  QListWidgetItem *found = File1->FindFile(QByteArray::fromStdString(name));
  if (found == nullptr) {
    return false;
  }
  // The controller reads the file's information itself.
  const QSignalBlocker quiet(File1);
  // With the list's signals blocked until the return, SelectionChanged does not run File1_Click a
  // second time for this file.
  File1->setCurrentItem(found);
  File1->scrollToItem(found);
  return true;
}

void Form1::SetLabel1(const std::string &songInfo) {
  Label1->setText(LabelDisplayText(songInfo, TextDecoder(infoEncoding_)));
}

void Form1::SetLabel2(const std::string &fileInfo) {
  Label2->setText(LabelDisplayText(fileInfo, TextDecoder(infoEncoding_)));
}

// Affects texts set from now on; labels already filled keep their old decoding until SetLabel1 and
// SetLabel2 are called again.
void Form1::SetInfoEncoding(TextEncoding encoding) { infoEncoding_ = encoding; }

void Form1::SetFile1Pattern(const std::string &pattern) {
  File1->SetPattern(QString::fromStdString(pattern));
}

Outcome Form1::ShowOptions() { return RunWindow(windows_.showOptions); }

Outcome Form1::ShowPlayer(const ChosenSong &song) {
  // Checked here because the lambda below is never an empty function, so RunWindow would not
  // notice the absent player; calling it would throw and be reported as a failure instead of as
  // not available.
  if (!windows_.showPlayer) {
    return Outcome::NotAvailable();
  }
  return RunWindow([this, &song](Form1 &browser) {
    return windows_.showPlayer(browser, song);
  });
}

// Turns the three cases into an Outcome: an empty function is not available, true is done, and
// false or an exception is a failure without a text. Catching here keeps exceptions from passing
// through Qt's event handling.
Outcome Form1::RunWindow(const std::function<bool(Form1 &)> &show) {
  if (!show) {
    return Outcome::NotAvailable();
  }
  try {
    return show(*this) ? Outcome::Done() : Outcome::Failed("");
  } catch (...) {
    return Outcome::Failed("");
  }
}

void Form1::EndProgram() {
  if (windows_.endProgram) {
    windows_.endProgram();
  } else {
    // quit() asks the event loop to end and returns, so the caller's code still runs on after it.
    QCoreApplication::quit();
  }
}

} // namespace cantalo
