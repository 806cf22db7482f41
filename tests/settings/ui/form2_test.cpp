/*
 * Drives the options dialog through its own widgets and checks what reaches the options, the
 * preview, the message list and the settings file. A test typically stores some options, builds
 * the dialog, acts on controls found by object name, then reads back the widgets and the options
 * behind them. Stored options must be in place before the dialog is built, because building it
 * loads them. Answers for the file, colour and font choosers are queued before the click that asks
 * for them. The record in store.writes is cleared where earlier steps would otherwise count as the
 * dialog's own writes.
 */
#include "form2fixture.h"
#include "settings/optionsdialogtexts.h"
#include "settings/optionssettings.h"
#include "support/accessiblenames.h"

#include "files/drivepaths.h"
#include "support/immutable.h"

#include <QDir>
#include <QFileInfo>
#include <QFocusFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <cmath>

// The options dialog's wiring: its controls reach the controller and show
// what it sets, over a real settings file. The behaviour itself is tested on
// the controller (settings/optionsdialogcontroller_test.cpp).
namespace cantalo::testing {
namespace {

TEST_F(Form2Test, LoadShowsTheDefaultsInTheControlsAndMakesNoFile) {
  Open();
  ExpectShown(AsAtDesign());
  EXPECT_TRUE(messages.messages.empty());
  // Loading falls back on defaults for absent keys, and that must not create the settings file as
  // a side effect.
  EXPECT_FALSE(SettingsFileExists());
}

TEST_F(Form2Test, LoadCentresTheDialogOnTheScreen) {
  Open();
  // The screen's own left and top are added because a screen need not start at 0, 0. The halves
  // are whole numbers: on a screen 800 wide, a dialog 537 wide starts (800 - 537) / 2 = 131 pixels
  // in.
  const QRect screen = form->screen()->geometry();
  EXPECT_EQ(form->pos(),
            QPoint(screen.left() + (screen.width() - form->width()) / 2,
                   screen.top() + (screen.height() - form->height()) / 2));
}

TEST_F(Form2Test, LoadAndResetShowTheirValuesInTheControls) {
  StoreOption(settings::kBall, "False");
  StoreOption(settings::kBitmap, "True");
  StoreOption(settings::kNumLines, "4");
  StoreOption(settings::kVertJust, "2");
  Open().show();
  // Here lines is the index of the chosen Option1 button, not the count: a stored 4 selects
  // Custom, index 1, and the 4 itself appears in Label2. Load puts a blank before the number,
  // while the spin button shows it without one.
  ExpectShown({.ball = false,
               .bitmap = true,
               .lines = 1,
               .vertical = 2,
               .label2 = " 4"});
  // The record starts afresh here, so the last check covers Reset alone.
  store.writes.clear();
  Click("Command1(2)");
  // Reset puts the controls back to their design state but leaves the text of Label2 as it was,
  // hence the " 4" beside a selection of Auto. It neither closes the dialog nor writes to the
  // store.
  ExpectShown(AsAtDesign(" 4"));
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(store.writes.empty());
}

// A VertJust out of range loads as Top, and the dialog stays usable.
TEST_F(Form2Test, AVertJustOutsideItsRangeShowsTopAndIsReported) {
  // The values that have a button are 0 to 2 (Top, Center, Bottom), so 5 selects none of them and
  // the load falls back to 0.
  StoreOption(settings::kVertJust, "5");
  Open();
  ExpectShown(AsAtDesign());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Error in Form2::Load.");
  // A click after the failed load shows that the handlers still work and that the option follows
  // the button.
  Click("Option2(1)");
  EXPECT_EQ(Options().vertJust, 1);
}

// Each control's event reaches its handler; the effects shown are the
// controller's, tested there in full.
TEST_F(Form2Test, EachControlReachesTheController) {
  const std::string bitmap = MakeBitmap("stage.bmp");
  Open();
  Click("Check1(0)");
  EXPECT_FALSE(Options().showBall);
  dialogs.files.push_back(bitmap);
  Click("Command4");
  // Choosing a bitmap ticks the box by itself, which is why the later click on Check1(1) clears it
  // rather than setting it.
  EXPECT_TRUE(Checked("Check1(1)"));
  EXPECT_EQ(Options().bitmapFile, bitmap);
  EXPECT_NE(Preview().Picture(), nullptr);
  Click("Check1(1)");
  EXPECT_FALSE(Options().useBitmap);
  Click("Option2(2)");
  EXPECT_EQ(Options().vertJust, 2);

  // The count starts at 1 although Auto is selected. Up makes it 2 and moves the selection to
  // Custom; Down brings it back to 1.
  Spin("Up");
  EXPECT_TRUE(Checked("Option1(1)"));
  EXPECT_EQ(Label2(), "2");
  Spin("Down");
  EXPECT_EQ(Label2(), "1");
  EXPECT_EQ(Options().numLines, 1);
  // Returning to Auto replaces the count in the options with kAutoLines instead of leaving the 1
  // there.
  Click("Option1(0)");
  EXPECT_EQ(Options().numLines, kAutoLines);

  // Pointers to members pair each button with the field it must set, so one loop covers the four
  // colours and a failure names the button.
  const std::vector<std::pair<const char *, Colour DisplayOptions::*>>
      colourButtons = {{"Command2(0)", &DisplayOptions::ballColor},
                       {"Command2(1)", &DisplayOptions::highlightColor},
                       {"Command2(2)", &DisplayOptions::backColor},
                       {"Command2(3)", &DisplayOptions::fontColor}};
  for (const auto &[button, field] : colourButtons) {
    dialogs.colours.push_back(Colour{0x00ABCDEF});
    Click(button);
    EXPECT_EQ(Options().*field, 0x00ABCDEF) << button;
  }

  // The preview takes the chosen font.
  dialogs.fonts.push_back(FontChoice{"DejaVu Serif", 10.5f, true, false});
  Click("Command3");
  // Decimal4 counts ten-thousandths: 10.5 * 10000 = 105000. As 10.5 is exact in binary, the
  // preview's size can be compared without a tolerance.
  EXPECT_EQ(Options().font.size, Decimal4{105000});
  EXPECT_EQ(Preview().Font().name, "DejaVu Serif");
  EXPECT_EQ(Preview().Font().size, 10.5);
  EXPECT_TRUE(Preview().Font().bold);
}

// What Load read, OK writes back to the file: every key, in order, in the
// file's text form.
TEST_F(Form2Test, OkWritesTheFourteenKeysInOrderAndTextForm) {
  for (const auto &[key, text] : kChangedOptionTexts) {
    StoreOption(key, text);
  }
  // The path is stored apart from the table because it depends on where the test runs. The current
  // directory exists, so Load has no missing folder to report.
  const std::string path = CurrentDirectoryText();
  StoreOption(settings::kPath, path);
  Open().show();
  // Drops what was recorded up to here, so the comparison with kOptionsWriteOrder sees the writes
  // of OK alone, with their order and number.
  store.writes.clear();
  Click("Command1(1)");
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(store.writes, kOptionsWriteOrder);

  // The file is read directly rather than through the store, because the store would hide how a
  // value is spelled.
  QFile written(file.FilePath(kAppName));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const std::string fileText = written.readAll().toStdString();
  for (const auto &[key, text] : kChangedOptionTexts) {
    // The newline is part of the search so that a longer value cannot match: for a key K with text
    // 4, neither K=40 nor a quoted "4" would be accepted.
    const std::string line = std::string(key) + "=" + text + "\n";
    EXPECT_NE(fileText.find(line), std::string::npos) << line << fileText;
  }
  // The path is checked through the store instead, since a directory's name may need quoting or
  // escaping in the file.
  EXPECT_EQ(StoredOption(settings::kPath), path);
}

// The Cancel button and the close box both cancel.
TEST_F(Form2Test, CancelAndTheCloseBoxWriteNothing) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    Open().show();
    // Two options are changed first, so there is something that a wrong save would write. Both
    // passes use the same store, and the second also relies on the first having left no file.
    Spin("Up");
    Click("Check1(0)");
    if (closeBox) {
      EXPECT_TRUE(form->close());
    } else {
      Click("Command1(0)");
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_FALSE(SettingsFileExists());
  }
}

// Activating the window reloads the preview's picture from its file.
TEST_F(Form2Test, ADeletedBitmapGivesNoPictureOnTheNextActivation) {
  const std::string bitmap = MakeBitmap("stage.bmp");
  StoreOption(settings::kBitmap, "True");
  StoreOption(settings::kFileName, bitmap);
  Open().show();
  Activate();
  // Without a picture at this point, the check after the deletion would pass for the wrong reason,
  // so the test stops here if there is none.
  ASSERT_NE(Preview().Picture(), nullptr);
  ASSERT_TRUE(QFile::remove(QString::fromStdString(bitmap)));
  Activate();
  EXPECT_EQ(Preview().Picture(), nullptr);
  // The reload drops the file name from the options too, not just the picture from the preview.
  EXPECT_EQ(Options().bitmapFile, "");
}

// Takes the preview as an image and samples single pixels at places computed from the preview's
// own text measures, so that the test holds whatever size the font comes out at.
TEST_F(Form2Test, ThePreviewShowsTheHighlightUnderSamAndTheBall) {
  StoreOption(settings::kFontName, "DejaVu Sans");
  StoreOption(settings::kFontSize, "12");
  // Colours are stored as decimal numbers with red in the lowest byte and blue in the third:
  // 16711680 is 0xFF0000, which is blue here, not red.
  StoreOption(settings::kBackColor, "16777215"); // white
  StoreOption(settings::kHighColor, "65280");    // green
  StoreOption(settings::kBallColor, "16711680"); // blue
  StoreOption(settings::kFontColor, "0");
  Open().show();
  Activate();
  QtSurface &preview = Preview();
  const QImage image = preview.Image();
  // The box starts five blanks in from the left. Its top is half the height left over by the text,
  // rounded before the whole-number division: with a height of 131 and text 18.4 high, 112.6
  // becomes 113 and then 56.
  const int x = static_cast<int>(std::nearbyint(preview.TextWidth("     ")));
  const double samHeight = preview.TextHeight("Sam");
  const int y =
      static_cast<int>(std::nearbyint(preview.ScaleHeight() - samHeight)) / 2;
  const double radius = preview.TextWidth("A") / 2;
  // The corner pixel and the one diagonally inside it must both be green, which catches a box that
  // starts too far right or too low.
  EXPECT_EQ(image.pixelColor(x, y), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(x + 1, y + 1), QColor(0, 255, 0));
  // The sample for the ball lies halfway between the left edge and the box, one radius above the
  // box's top, the radius being half the width of an "A".
  EXPECT_EQ(
      image.pixelColor(static_cast<int>(x / 2.0), static_cast<int>(y - radius)),
      QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(preview.width() - 2, 2), QColor(255, 255, 255));
  // Some of "Sample Output" is drawn in black to the right of the box.
  bool text = false;
  // The search starts past the end of "Sam", so the dark pixels it finds belong to the rest of the
  // text and not to the highlighted part.
  const int boxRight = static_cast<int>(x + preview.TextWidth("Sam"));
  for (int px = boxRight + 1; px < preview.width() && !text; ++px) {
    for (int py = y; py < y + samHeight && !text; ++py) {
      // The value of a colour is its largest component, so white, the green box and the blue ball
      // all give 255. Below 100 leaves room for the grey edges of smoothed letters. The flag ends
      // both loops at the first hit.
      text = image.pixelColor(px, py).value() < 100;
    }
  }
  EXPECT_TRUE(text);
}

TEST_F(Form2Test, ThePreviewChangesWithTheColourButtons) {
  Open().show();
  Activate();
  dialogs.colours.push_back(Colour{0x000000FF}); // red
  Click("Command2(2)");
  // The image is taken straight after the click: a new background must show without another
  // activation of the window.
  EXPECT_EQ(Preview().Image().pixelColor(Preview().width() - 2, 2),
            QColor(255, 0, 0));
}

TEST_F(Form2Test, HasTheCaptionAndTheControlsInTheirPlaces) {
  Open();
  EXPECT_EQ(form->windowTitle(), "Cantalo Player 1.5");
  EXPECT_EQ(form->size(), QSize(537, 369));
  struct Case {
    const char *name;
    QString caption;
    QRect place;
  };
  // Rectangles are x, y, width and height relative to the control's parent, so controls in
  // different frames can share a place, as Command2(0) and Check1(0) do at 8, 16.
  const std::vector<Case> cases = {
      {"Command1(0)", "Cancel", {376, 336, 73, 25}},
      {"Command1(1)", "OK", {456, 336, 73, 25}},
      {"Command1(2)", "Reset", {256, 336, 73, 25}},
      {"Command2(0)", "Ball", {8, 16, 73, 25}},
      {"Command2(1)", "Highlight", {88, 16, 73, 25}},
      {"Command2(2)", "Background", {8, 48, 73, 25}},
      {"Command2(3)", "Font", {88, 48, 73, 25}},
      {"Command3", "Font", {72, 16, 73, 25}},
      {"Command4", "Load Bitmap", {16, 48, 73, 25}},
      {"Check1(0)", "Bouncing Ball", {8, 16, 89, 13}},
      {"Check1(1)", "Bitmap", {8, 32, 57, 13}},
      {"Option1(0)", "Auto", {8, 16, 49, 17}},
      {"Option1(1)", "Custom", {8, 40, 57, 17}},
      {"Option2(0)", "Top", {16, 16, 41, 17}},
      {"Option2(1)", "Center", {16, 32, 57, 17}},
      {"Option2(2)", "Bottom", {16, 48, 57, 17}},
  };
  for (const Case &c : cases) {
    auto *button = Control(c.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), c.caption) << c.name;
    // Captions may be widened to fit their text in the fonts here, and a
    // framed control moves a few pixels to stay clear of its frame's title
    // and of a widened caption beside it (see the next test).
    const bool framed = qobject_cast<QGroupBox *>(button->parentWidget());
    // A framed control may be up to 8 pixels off to either side but may only move down, never up.
    // A control outside the frames must match exactly, so Cancel has to be at 376, 336.
    const int slack = framed ? 8 : 0;
    EXPECT_LE(std::abs(button->x() - c.place.x()), slack) << c.name;
    EXPECT_GE(button->y(), c.place.y()) << c.name;
    EXPECT_LE(button->y(), c.place.y() + slack) << c.name;
    EXPECT_EQ(button->height(), c.place.height()) << c.name;
    // Push buttons keep their designed width; check boxes and option buttons may grow, but not
    // shrink.
    if (qobject_cast<QPushButton *>(button)) {
      EXPECT_EQ(button->width(), c.place.width()) << c.name;
    } else {
      EXPECT_GE(button->width(), c.place.width()) << c.name;
    }
  }
  const std::vector<std::pair<const char *, QString>> frames = {
      {"Frame1(0)", "Colors"},
      {"Frame1(1)", "Text"},
      {"Frame1(2)", "Vertical"},
      {"Frame1(3)", "# of Lines"},
      {"Frame1(5)", "Other"}};
  for (const auto &[name, title] : frames) {
    EXPECT_EQ(Control<QGroupBox>(name)->title(), title) << name;
  }
  EXPECT_EQ(Control<QLabel>("Label1(0)")->text(), "Startup Karaoke Directory");
  EXPECT_EQ(Control<QLabel>("Label1(1)")->text(), "Sample Output");
  EXPECT_EQ(Control<QWidget>("Picture1Border")->geometry(),
            QRect(272, 104, 257, 133));
  // Inside its single border the preview measures 255 x 131.
  EXPECT_EQ(Control<QtSurface>("Picture1")->ScaleWidth(), 255);
  EXPECT_EQ(Control<QtSurface>("Picture1")->ScaleHeight(), 131);
  EXPECT_EQ(Control<QWidget>("Dir1")->geometry(), QRect(8, 104, 257, 107));
  EXPECT_EQ(Control<QWidget>("Drive1")->geometry(), QRect(8, 216, 257, 21));
  EXPECT_EQ(Control<QWidget>("Image1")->geometry(), QRect(156, 0, 225, 85));
  EXPECT_FALSE(Control<QLabel>("Image1")->pixmap().isNull());
  // The count keeps its size, to the right of the spin button.
  for (const auto &[name, design] : std::vector<std::pair<const char *, QRect>>{
           {"SpinButton1", {64, 40, 17, 17}}, {"Label2", {80, 40, 17, 17}}}) {
    const QRect place = Control<QWidget>(name)->geometry();
    EXPECT_EQ(place.size(), design.size()) << name;
    EXPECT_GE(place.x(), design.x()) << name;
    EXPECT_LE(place.y() - design.y(), 8) << name;
  }
  // QRect::right() is the last pixel inside, so a spin button at 64 with width 17 ends at 80. The
  // comparison is strict: a count left at its designed x of 80 would fail, and has to start at 81
  // or beyond.
  EXPECT_GT(Control<QWidget>("Label2")->x(),
            Control<QWidget>("SpinButton1")->geometry().right());
}

} // namespace
} // namespace cantalo::testing

namespace cantalo::testing {
namespace {

// At the fonts here the places in twips are too tight for some captions
// and for the frames' titles: every framed control still lies inside its
// frame, below the frame's title, with its caption whole, overlapping no
// other control, and the frames stay inside the dialog apart.
TEST_F(Form2Test, FramedControlsFitInsideTheirFramesWithTheirCaptionsWhole) {
  Open();
  // Gives failure messages a control's name and place, such as "Command4 at 16,48 73x25".
  auto describe = [](const QWidget *w) {
    const QRect r = w->geometry();
    return w->objectName().toStdString() + " at " + std::to_string(r.x()) +
           "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
  };
  // The places in twips let neighbours share a pixel's line.
  auto Overlap = [](const QWidget *a, const QWidget *b) {
    // A shared strip one pixel wide or high is allowed. The designed places of SpinButton1 (pixels
    // 64 to 80) and Label2 (from 80) share a width of 1 and so do not count as overlapping.
    const QRect shared = a->geometry().intersected(b->geometry());
    return shared.width() > 1 && shared.height() > 1;
  };
  const QList<QGroupBox *> frames = form->findChildren<QGroupBox *>();
  for (QGroupBox *frame : frames) {
    // The search also returns nested group boxes. Geometry is relative to the parent, so only
    // direct children of the dialog can be compared with its rectangle and with one another.
    if (frame->parentWidget() != form.get()) {
      continue;
    }
    EXPECT_TRUE(form->rect().contains(frame->geometry())) << describe(frame);
    for (QGroupBox *other : frames) {
      if (other != frame && other->parentWidget() == form.get()) {
        EXPECT_FALSE(Overlap(frame, other))
            << describe(frame) << " and " << describe(other);
      }
    }
  }
  for (QGroupBox *parent : frames) {
    // The contents rectangle of a group box leaves out its title and border, and it is in the same
    // coordinates as the children's geometry.
    const QRect inside = parent->contentsRect();

    const QList<QWidget *> controls =
        parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls) {
      // A child that is a window has its place in screen coordinates, and a focus frame lies
      // around another control on purpose, so neither can be held to these rules.
      if (control->isWindow() || qobject_cast<QFocusFrame *>(control)) {
        continue;
      }
      EXPECT_TRUE(inside.contains(control->geometry()))
          << describe(control) << " in " << describe(parent) << " inside "
          << inside.x() << "," << inside.y() << " " << inside.width() << "x"
          << inside.height();
      // Push buttons are tried first because they are abstract buttons too and would otherwise
      // fall under the size hint rule. Their caption needs 8 pixels to spare: in a button 73 wide
      // it may take up to 65.
      if (qobject_cast<QPushButton *>(control)) {
        auto *button = static_cast<QPushButton *>(control);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8,
                  button->width())
            << describe(control);
      } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // For check boxes and option buttons the size hint counts the indicator as well as the
        // caption, so a narrower control would cut the text.
        EXPECT_GE(button->width(), button->sizeHint().width())
            << describe(control);
      }
      for (QWidget *other : controls) {
        if (other != control && !other->isWindow() &&
            !qobject_cast<QFocusFrame *>(other)) {
          EXPECT_FALSE(Overlap(control, other))
              << describe(control) << " and " << describe(other);
        }
      }
    }
  }
}

// What a screen reader reads of the dialog: every control has a name.
TEST_F(Form2Test, AccessibleNamesOnEveryControl) {
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // controls that lack a name.
  EXPECT_EQ(ControlsWithoutAccessibleName(Open()), std::vector<std::string>{});
}

TEST_F(Form2Test, LoadShowsTheStoredStartupDirectoryInTheLists) {
  ASSERT_TRUE(QDir(directory.path()).mkpath("songs/old"));
  // The folder must exist before this call, as canonicalPath() gives an empty string for a missing
  // one. Resolving links matters because the paths are compared as text and the temporary folder
  // may be reached through a link.
  const QString songs = QDir(directory.filePath("songs")).canonicalPath();
  StoreOption(settings::kPath, songs.toStdString());
  Open();
  EXPECT_EQ(Options().startPath, songs.toStdString());
  EXPECT_EQ(Control<DirListBox>("Dir1")->Path(), songs);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Form2Test, AStoredDirectoryThatIsGoneShowsItsDrivesDirectoryAndFails) {
  // The existing part is resolved first and the missing tail added afterwards, since resolving the
  // whole path would give nothing.
  const QString gone = QDir(directory.path()).canonicalPath() + "/gone/away";
  StoreOption(settings::kPath, gone.toStdString());
  Open();
  auto *dir1 = Control<DirListBox>("Dir1");
  EXPECT_NE(dir1->Path(), gone);
  EXPECT_TRUE(QFileInfo(dir1->Path()).isDir());
  // The option follows the directory that the list really shows, so the two cannot disagree after
  // the failure.
  EXPECT_EQ(Options().startPath, dir1->Path().toStdString());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Error in Form2::Load.");
}

TEST_F(Form2Test, AStoredPathOnNoDriveKeepsItsTextAndFails) {
  StoreOption(settings::kPath, "C:\\KARAOKE");
  Open();
  // With no drive to match the stored path, there is no directory to fall back on: the option
  // keeps the text, and the list stays at the current directory.
  EXPECT_EQ(Options().startPath, "C:\\KARAOKE");
  EXPECT_EQ(Control<DirListBox>("Dir1")->Path(), QDir::currentPath());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Error in Form2::Load.");
}

TEST_F(Form2Test, ChoosingADirectorySetsTheStartupDirectoryThatOkWrites) {
  ASSERT_TRUE(QDir(directory.path()).mkpath("songs"));
  const QString songs = QDir(directory.filePath("songs")).canonicalPath();
  Open().show();
  Control<DirListBox>("Dir1")->SetPath(songs);
  // The option changes as soon as the list does; OK then only has to write it.
  EXPECT_EQ(Options().startPath, songs.toStdString());
  Click("Command1(1)");
  EXPECT_EQ(StoredOption(settings::kPath), songs.toStdString());
}

TEST_F(Form2Test, ChangingTheDriveShowsItsDirectoryAndSetsTheStartupPath) {
  // A second drive mounted at a temporary folder, whose current directory
  // in this run is one of its subfolders.
  ASSERT_TRUE(QDir(directory.path()).mkpath("volume/karaoke"));
  const QString volume = QDir(directory.filePath("volume")).canonicalPath();
  DriveDirectories memory;
  memory.Remember(volume.toStdString(), (volume + "/karaoke").toStdString());
  // Built by hand rather than with Open(), because the test needs its own list of two drives and
  // its own memory of their directories.
  form =
      std::make_unique<Form2>(store, messages, dialogs,
                              Drives{{{"/", ""}, {volume, "songs"}}, &memory});
  auto *drive1 = Control<DriveListBox>("Drive1");
  ASSERT_EQ(drive1->count(), 2);
  drive1->setCurrentIndex(1);
  EXPECT_EQ(drive1->Drive(), volume);
  // Choosing a drive shows the directory remembered for it, not its top folder, and the startup
  // path follows.
  EXPECT_EQ(Control<DirListBox>("Dir1")->Path(), volume + "/karaoke");
  EXPECT_EQ(Options().startPath, (volume + "/karaoke").toStdString());
  EXPECT_TRUE(messages.messages.empty());
}

// Load takes the drive of the stored path first; a directory gone from it
// shows that drive's directory and fails.
TEST_F(Form2Test, LoadTakesTheDriveOfTheStoredPathFirst) {
  struct Case {
    const char *stored; // below the second drive, "volume"
    const char *shown;
    bool fails;
  };
  ASSERT_TRUE(QDir(directory.path()).mkpath("volume/karaoke/new"));
  const QString volume = QDir(directory.filePath("volume")).canonicalPath();
  for (const Case c :
       {Case{"/karaoke/new", "/karaoke/new", false}, Case{"/gone", "", true}}) {
    SCOPED_TRACE(c.stored);
    // Messages collect across the loop, so those of an earlier case must go before the count is
    // checked.
    messages.messages.clear();
    StoreOption(settings::kPath, (volume + c.stored).toStdString());
    // A new memory for each case, so that no directory remembered in an earlier pass can affect
    // what the drive shows.
    DriveDirectories memory;
    form = std::make_unique<Form2>(store, messages, dialogs,
                                   Drives{{{"/", ""}, {volume, ""}}, &memory});
    EXPECT_EQ(Control<DriveListBox>("Drive1")->Drive(), volume);
    EXPECT_EQ(Control<DirListBox>("Dir1")->Path(), volume + c.shown);
    EXPECT_EQ(Options().startPath, (volume + c.shown).toStdString());
    if (c.fails) {
      ASSERT_EQ(messages.messages.size(), 1u);
      EXPECT_EQ(messages.messages[0].text, "Error in Form2::Load.");
    } else {
      EXPECT_TRUE(messages.messages.empty());
    }
  }
}

// The dialog shown and active, so that the keyboard reaches it.
void ShowActive(QWidget &window) {
  window.show();
  window.activateWindow();
  // activateWindow() is a request that the window system may answer late or not at all. Setting
  // Qt's active window directly gives the dialog a focus widget at once, which the key events
  // below are sent to.
  QApplication::setActiveWindow(&window);
}

TEST_F(Form2Test, EnterIsOkEvenOnTheFontButtonAndEscapeIsCancel) {
  Open();
  ShowActive(*form);
  // In a QDialog, Return normally presses the focused push button if it is an auto-default one.
  // Starting from the Font button shows that Return still means OK here.
  Control<QPushButton>("Command3")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(dialogs.fontStarts.empty()); // no font dialog
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(StoredOption(settings::kNumLines), "-1");

  // The first half has saved, so its writes are dropped before Escape is checked for writing
  // nothing.
  store.writes.clear();
  Open();
  ShowActive(*form);
  Click("Check1(0)");
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(store.writes.empty());
}

// Tab into each group of option buttons lands on its selected button, so a
// Space there changes nothing; Backtab does the same from behind.
TEST_F(Form2Test, TabEntersAnOptionGroupOnItsSelectedButton) {
  StoreOption(settings::kVertJust, "2");
  StoreOption(settings::kNumLines, "4");
  Open();
  ShowActive(*form);
  Control<QPushButton>("Command3")->setFocus();
  // VertJust 2 selects the third button of the group, and Tab must go there rather than to the
  // first.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Control("Option2(2)"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(Options().vertJust, 2);
  // One Tab leaves the whole group. The stored count of 4 selects Custom, so the next stop is
  // Option1(1).
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Control("Option1(1)"))
      << QApplication::focusWidget()->objectName().toStdString();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), Control("Option2(2)"))
      << QApplication::focusWidget()->objectName().toStdString();
}

// The count takes the focus after the option buttons, shows it with a mark,
// and the arrow keys step it as the spin button does.
TEST_F(Form2Test, TheLineCountTakesTheFocusAndTheArrowKeys) {
  Open();
  ShowActive(*form);
  Control("Option1(0)")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  auto *count = Control<QLabel>("Label2");
  ASSERT_EQ(QApplication::focusWidget(), count);
  auto *mark = form->findChild<QWidget *>("Label2FocusMark");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->isVisible());
  QTest::keyClick(count, Qt::Key_Up);
  EXPECT_TRUE(Checked("Option1(1)"));
  EXPECT_EQ(Label2(), "2");
  // Two steps down from 2: the first gives 1 and the second changes nothing, as 1 is the lowest
  // count.
  QTest::keyClick(count, Qt::Key_Down);
  QTest::keyClick(count, Qt::Key_Down);
  EXPECT_EQ(Label2(), "1");
  EXPECT_EQ(Options().numLines, 1);
  Control<QPushButton>("Command3")->setFocus();
  EXPECT_FALSE(mark->isVisible());
}

TEST_F(Form2Test, ThePictureChooserRefusesAFileThatIsNotAPicture) {
  // The name ends in .bmp but the content is plain text, so a check of the extension alone would
  // let it through.
  const QString notes = directory.filePath("notes.bmp");
  QFile text(notes);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("These are notes, not a picture.");
  // Closing flushes the text to disk before the dialog reads the file.
  text.close();
  Open();
  dialogs.files.push_back(notes.toStdString());
  Click("Command4");
  EXPECT_FALSE(Checked("Check1(1)"));
  EXPECT_TRUE(Options().bitmapFile.empty());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            notes.toStdString() + " is not a picture.");
}

TEST_F(Form2Test, OkThatCannotSaveSaysWhyStaysOpenAndKeepsTheFile) {
  // Storing an option also creates the settings file and its folder, which the comparison and the
  // lock below need.
  StoreOption(settings::kNumLines, "3");
  const std::string before = FileBytes();
  Open().show();
  Spin("Up");
  // The folder is locked, not the file, so that no temporary file can be made in it for the save.
  // The lock is a local object and is lifted at the end of the test, before the fixture removes
  // its temporary folder.
  testing::Immutable locked(
      QFileInfo(file.FilePath(kAppName)).path().toStdString());
  if (!locked.Set()) {
    GTEST_SKIP() << "this file system cannot make the settings folder "
                    "immutable";
  }
  Click("Command1(1)");
  // One message for the whole save, not one for each key that could not be written.
  ASSERT_EQ(messages.messages.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the reason after it open.
  EXPECT_EQ(
      messages.messages[0].text.rfind("The settings could not be saved: ", 0),
      0u)
      << messages.messages[0].text;
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(Form2Test, OkKeepsAStoredFolderThatIsMissingForNow) {
  StoreOption(settings::kPath, "/media/not-mounted/Karaoke");
  Open().show();
  // Lets events queued by showing the dialog run first, so any change they make to the directory
  // lists happens before OK.
  QApplication::processEvents();
  Click("Command1(1)");
  EXPECT_FALSE(form->isVisible());
  // The lists cannot show the missing folder, but as no other was chosen, OK must not replace the
  // stored path with the directory shown in its place.
  EXPECT_EQ(StoredOption(settings::kPath), "/media/not-mounted/Karaoke");
}

// Hostile texts through the real settings file: every key of "Options"
// holds one, the dialog opens with one message, and OK writes values that
// read back without a failure.
TEST_F(Form2Test, HostileTextsInTheFileOpenTheDialogAndOkWritesValidValues) {
  // The texts fail in different ways: far too many digits, control characters, a hexadecimal
  // prefix without valid digits, and a number far out of range. The second has its length given
  // explicitly, 7 bytes.
  const std::string texts[] = {std::string(10000, '9'),
                               std::string("x\x01\x1b[2J\x7f", 7), "&HZZ",
                               "1e300", ""};
  for (const std::string &text : texts) {
    // Twelve characters are enough to tell the texts apart and keep the 10000 digits out of the
    // trace.
    SCOPED_TRACE(text.substr(0, 12));
    for (std::string_view key : OptionsKeys()) {
      StoreOption(key, text);
    }
    messages.messages.clear();
    Open().show();
    // Every key is bad, yet the load reports once rather than once for each key.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Error in Form2::Load.");
    Click("Command1(1)");
    EXPECT_FALSE(form->isVisible());
    // A new backing on the same folder reads the values back apart from the dialog, and no key may
    // fail to parse.
    const QtSettingsBacking reread(directory.path());
    DisplayOptions options;
    EXPECT_FALSE(ReadOptions(reread, OptionsKeys(), options).Any());
  }
}

} // namespace
} // namespace cantalo::testing
