#include "player/ui/form3.h"

#include "platform/qt/mmcontrol.h"
#include "platform/qt/qtlabel.h"
#include "platform/qt/qtpositionbar.h"
#include "platform/qt/qtsurface.h"
#include "platform/rounding.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "settings/windowplacement.h"

#include "support/tempdir.h"
#include "testkit/fakeclock.h"
#include "testkit/fakesequencer.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <memory>
#include <string>

namespace cantalo {
namespace {

using ::testing::ElementsAre;
using testing::FakeClock;
using testing::FakeSequencer;
using testing::KaraokeFile;
using testing::KaraokeSong;
using testing::MemorySettingsBacking;
using testing::RecordingMessageBox;
using testing::TempDir;

// The numbers are ticks since the syllable before, not absolute times. A backslash opens a new
// page and a slash a new line, so the six syllables form one page of two lines: "Love me tender, "
// and "love me ". Tests depend on both the count and the text, so a change here moves the expected
// bar range and page caption.
KaraokeSong ShortSong() {
  KaraokeSong song;
  song.titleTexts = {"@TLove"};
  song.lyrics = {{0, "\\Love "}, {240, "me "},    {240, "ten"},
                 {240, "der, "}, {240, "/love "}, {240, "me "}};
  return song;
}

class Form3Test : public ::testing::Test {
protected:
  // Writes the song file and points source at it with empty song information and no lyrics. A test
  // that wants another song changes source.fileName before Load.
  Form3Test() {
    dir.Write("love.kar", KaraokeFile(ShortSong()));
    source = {dir.Path().string(), "love.kar", "", {}};
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    screenWidth = screen.width();
    screenHeight = screen.height();
  }

  // Puts the text straight into the store's map under the application name. Values are text even
  // for numbers and switches, such as "9000" or "True". Call it before Make.
  void Store(std::string_view section, std::string_view key,
             std::string_view text) {
    store.values[{std::string(kAppName), std::string(section),
                  std::string(key)}] = std::string(text);
  }

  // The window is built on the fixture's own store, messages, device and clock. It is a local of
  // the test body, so it is destroyed before them, which matters because it still writes its
  // placement to the store at that point.
  std::unique_ptr<Form3> Make() {
    return std::make_unique<Form3>(store, messages, device, clock);
  }

  // Where a window of this outer size in twips is centred, in pixels.
  QPoint Centred(double width, double height) const {
    // The screen is taken to twips first, so the centring is done in the same unit as the width
    // and height passed in. The cast makes the division by 15 a floating-point one, which leaves
    // the rounding to RoundToInt32 instead of cutting the fraction off.
    return {RoundToInt32(static_cast<double>(
                             CentredPosition(screenWidth * 15.0, width)) /
                         15),
            RoundToInt32(static_cast<double>(
                             CentredPosition(screenHeight * 15.0, height)) /
                         15)};
  }

  // ASSERT_NE needs a function returning void, so EXPECT_NE is used and logs the name of the
  // missing control before the caller goes on to use the pointer.
  template <typename T> static T *Control(Form3 &form, const char *name) {
    T *control = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // A picture file of the given size in pixels (HIMETRIC = pixels x 2540 /
  // 96 on these screens).
  std::string Picture(const std::string &name, int width, int height) {
    // A new QImage has uninitialised pixels, hence the fill. The format is named in save, so the
    // file is a bitmap whatever extension the name carries. The returned path is what goes into
    // the store under kFileName.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const std::string path = (dir.Path() / name).string();
    EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    return path;
  }

  TempDir dir;
  Form3Source source;
  FakeSequencer device;
  FakeClock clock;
  MemorySettingsBacking store;
  RecordingMessageBox messages;
  // The primary screen's size in pixels, read at run time so that the centring and oversize tests
  // hold on whatever screen they run.
  int screenWidth = 0;
  int screenHeight = 0;
};

// Nothing is loaded or shown here, so these are the places given at construction, before any
// layout for the actual window size.
TEST_F(Form3Test, HasTheControlsAtTheirDesignPlaces) {
  auto form = Make();
  EXPECT_EQ(form->objectName(), "Form3");
  EXPECT_EQ(form->windowTitle(), "Cantalo Player 1.5");
  EXPECT_EQ(form->size(), QSize(537, 369));
  auto *image = Control<QLabel>(*form, "Image1");
  EXPECT_EQ(image->geometry(), QRect(156, 0, 225, 85));
  EXPECT_FALSE(image->pixmap().isNull());
  EXPECT_EQ(Control<MMControl>(*form, "MMControl1")->geometry(),
            QRect(216, 96, 114, 41));
  auto *picture = Control<QtSurface>(*form, "Picture1");
  // At design size the neighbours overlap by a pixel: the surface runs to 521 while the bar starts
  // at 520, and to 345 while the status bar starts at 344. The layout after Load has no such
  // overlap, so the two sets of numbers are not interchangeable.
  EXPECT_EQ(picture->geometry(), QRect(0, 144, 521, 201));
  auto *label = Control<QtLabel>(*form, "Label1");
  // Being a child of the surface, the label has coordinates relative to the surface and not to the
  // window.
  EXPECT_EQ(label->parentWidget(), picture);
  EXPECT_EQ(Control<QtPositionBar>(*form, "VScroll1")->geometry(),
            QRect(520, 144, 17, 201));
  EXPECT_EQ(Control<QStatusBar>(*form, "StatusBar1")->geometry(),
            QRect(0, 344, 537, 25));
  // A dialog of the browser's, with no task-bar entry of its own, that can
  // be minimised and maximised.
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::Dialog));
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(Form3Test, OpensAtTheDefaultPlacementAndLaysItselfOut) {
  auto form = Make();
  ASSERT_EQ(form->Load(source).Code(), Outcome::kDone);
  EXPECT_EQ(form->windowTitle(), "LOVE - Cantalo Player 1.5");
  // 8175 x 6000 twips at 15 twips to the pixel, centred.
  EXPECT_EQ(form->frameGeometry().size(), QSize(545, 400));
  EXPECT_EQ(form->frameGeometry().topLeft(), Centred(8175, 6000));
  form->show();
  // Shown, with its frame known, the window keeps its outer size.
  ASSERT_EQ(form->frameGeometry().size(), QSize(545, 400));
  const int w = form->width();
  const int h = form->height();
  EXPECT_EQ(Control<QtSurface>(*form, "Picture1")->geometry(),
            QRect(0, 144, w - 17, h - 169));
  EXPECT_EQ(Control<QtPositionBar>(*form, "VScroll1")->geometry(),
            QRect(w - 17, 144, 17, h - 169));
  EXPECT_EQ(Control<QStatusBar>(*form, "StatusBar1")->geometry(),
            QRect(0, h - 25, w, 25));
  EXPECT_EQ(Control<QLabel>(*form, "Image1")->x(), (w - 225) / 2);
  EXPECT_EQ(Control<MMControl>(*form, "MMControl1")->x(), (w - 114) / 2);
  // The interim page shows in the label until the first play.
  auto *label = Control<QtLabel>(*form, "Label1");
  EXPECT_TRUE(label->isVisible());
  EXPECT_THAT(label->Caption(), ::testing::HasSubstr("Love me ten"));
  EXPECT_TRUE(form->State().relayoutPending);
  // The bar runs over the syllables, 0 to N + 1.
  auto *bar = Control<QtPositionBar>(*form, "VScroll1");
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 7);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Form3Test, APictureSizesTheWindowAndCentresIt) {
  // 480 x 240 pixels: 12700 x 6350 HIMETRIC, five inches by two and a half,
  // so 7575 x 6225 twips.
  Store(settings::kOptions, settings::kBitmap, "True");
  Store(settings::kOptions, settings::kFileName,
        Picture("inches.bmp", 480, 240));
  auto form = Make();
  ASSERT_EQ(form->Load(source).Code(), Outcome::kDone);
  EXPECT_EQ(form->frameGeometry().size(), QSize(505, 415));
  EXPECT_EQ(form->frameGeometry().topLeft(), Centred(7575, 6225));
  EXPECT_FALSE(form->isMaximized());
  EXPECT_NE(Control<QtSurface>(*form, "Picture1")->Picture(), nullptr);
  EXPECT_EQ(form->State().bitmapIndex, 1);
}

// A picture smaller than the window's least usable size (96 x 48 pixels
// would make it 121 x 223) gives that size, centred as well.
TEST_F(Form3Test, ASmallPictureGivesTheLeastUsableSizeCentred) {
  Store(settings::kOptions, settings::kBitmap, "True");
  Store(settings::kOptions, settings::kFileName, Picture("inch.bmp", 96, 48));
  auto form = Make();
  ASSERT_EQ(form->Load(source).Code(), Outcome::kDone);
  const QSize least = form->minimumSize();
  EXPECT_EQ(form->size(), QSize(least.width(), 223));
  EXPECT_EQ(form->frameGeometry().topLeft(),
            Centred(least.width() * 15.0, 3345));
}

TEST_F(Form3Test, APictureLargerThanTheScreenMaximises) {
  Store(settings::kOptions, settings::kBitmap, "True");
  Store(settings::kOptions, settings::kFileName,
        Picture("wide.bmp", screenWidth + 10, 40));
  auto form = Make();
  ASSERT_EQ(form->Load(source).Code(), Outcome::kDone);
  form->show();
  EXPECT_TRUE(form->isMaximized());
  form->close();
}

TEST_F(Form3Test, AMissingPictureRunsWithoutOne) {
  Store(settings::kOptions, settings::kBitmap, "True");
  Store(settings::kOptions, settings::kFileName,
        (dir.Path() / "gone.bmp").string());
  auto form = Make();
  EXPECT_EQ(form->Load(source).Code(), Outcome::kDone);
  EXPECT_EQ(form->frameGeometry().size(), QSize(545, 400));
  EXPECT_FALSE(form->State().options.useBitmap);
  EXPECT_EQ(form->State().options.bitmapFile, "");
  EXPECT_EQ(Control<QtSurface>(*form, "Picture1")->Picture(), nullptr);
  EXPECT_TRUE(messages.messages.empty());
  // The setting stays for the next opening.
  EXPECT_EQ((store.values[{std::string(kAppName), "Options", "Bitmap"}]),
            "True");
}

TEST_F(Form3Test, AFileThatIsNotAPictureEndsLoad) {
  Store(settings::kOptions, settings::kBitmap, "True");
  Store(settings::kOptions, settings::kFileName,
        dir.Write("broken.bmp", testing::ToBytes("BM but not a picture")));
  auto form = Make();
  EXPECT_EQ(form->Load(source).Code(), Outcome::kFailed);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_FALSE(form->isVisible());
}

// However small it is asked to be (the 3015-twip least height, or a
// window 10 pixels square), the player keeps a size at which every control
// can be used: nothing overlaps, the lyric surface holds the top margin and
// a line, and the position bar can be dragged.
TEST_F(Form3Test, KeepsAMinimumSizeWhereEveryControlIsUsable) {
  auto form = Make();
  EXPECT_TRUE(form->Load(source).Ok());
  form->show();
  for (const QSize asked : {QSize(545, 120), QSize(10, 10), QSize(250, 176)}) {
    SCOPED_TRACE(asked.width());
    form->resize(asked);
    EXPECT_GE(form->width(), asked.width());
    const QRect transport = Control<QWidget>(*form, "MMControl1")->geometry();
    for (const char *name : {"Key", "Tempo", "GuideMelodyOff", "Channels",
                             "Picture1", "VScroll1", "StatusBar1"}) {
      EXPECT_FALSE(
          Control<QWidget>(*form, name)->geometry().intersects(transport))
          << name;
    }
    auto *picture = Control<QtSurface>(*form, "Picture1");
    EXPECT_GE(picture->height(), picture->TextHeight("\r\r"));
    EXPECT_GT(picture->width(), 0);
    EXPECT_GE(Control<QWidget>(*form, "VScroll1")->height(),
              3 * Control<QWidget>(*form, "VScroll1")->width());
    // Inside the frame, the lyric surface and the status bar follow.
    EXPECT_EQ(picture->height(), form->height() - 169);
    EXPECT_EQ(Control<QStatusBar>(*form, "StatusBar1")->y(),
              form->height() - 25);
  }
}

TEST_F(Form3Test, TheInterimLabelStandsAsTheLineOptionsSay) {
  struct Case {
    const char *numLines;
    const char *vertJust;
    const char *height; // twips
  };
  // Auto; three lines centred on a tall surface; a surface too short for
  // the block.
  const Case cases[] = {
      {"-1", "0", "9000"}, {"3", "1", "9000"}, {"3", "1", "3015"}};
  for (const Case &c : cases) {
    Store(settings::kOptions, settings::kNumLines, c.numLines);
    Store(settings::kOptions, settings::kVertJust, c.vertJust);
    Store(settings::kOptions, settings::kFontSize, "20");
    Store(settings::kWindow, settings::kHeight, c.height);
    auto form = Make();
    EXPECT_TRUE(form->Load(source).Ok());
    form->show();
    auto *picture = Control<QtSurface>(*form, "Picture1");
    auto *label = Control<QtLabel>(*form, "Label1");
    const double indent = picture->TextWidth("     ");
    const double topMargin = picture->TextHeight("\r");
    const double block = picture->TextHeight("\r\r");
    EXPECT_EQ(label->Left(), RoundToInt32(indent)) << c.numLines;
    EXPECT_EQ(label->Width(), RoundToInt32(form->width() - 17 - 2 * indent));
    EXPECT_TRUE(label->isVisible());
    if (std::string(c.numLines) == "-1") {
      // From the top margin to the bottom of the lyric surface.
      EXPECT_EQ(label->Top(), RoundToInt32(topMargin));
      EXPECT_EQ(label->Top() + label->Height(), picture->height());
    } else if (picture->height() > block + 2 * topMargin) {
      EXPECT_EQ(label->Height(), RoundToInt32(block));
      const double centred = static_cast<double>(
          RoundToInt32(picture->height() - label->Height()) / 2);
      EXPECT_NEAR(label->Top(), centred, 1) << c.height;
    } else {
      EXPECT_EQ(label->Top(), RoundToInt32(topMargin)) << c.height;
    }
  }
}

TEST_F(Form3Test, MinimisingStopsAPlayingSongAndNothingElse) {
  auto form = Make();
  EXPECT_TRUE(form->Load(source).Ok());
  form->show();
  auto *control = Control<MMControl>(*form, "MMControl1");
  control->PlayButton()->click();
  ASSERT_EQ(device.Mode(), SequencerMode::Playing);
  device.calls.clear();
  form->showMinimized();
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  EXPECT_THAT(device.calls, ::testing::Contains("Command=Stop"));
  // Minimised and stopped: changes nothing.
  form->showNormal();
  device.calls.clear();
  const std::string page = form->State().pageText;
  form->showMinimized();
  EXPECT_TRUE(device.calls.empty());
  EXPECT_EQ(form->State().pageText, page);
}

TEST_F(Form3Test, ClosingWritesThePlacementAndStopsTheDevice) {
  auto form = Make();
  EXPECT_TRUE(form->Load(source).Ok());
  form->show();
  form->move(30, 45);
  Control<MMControl>(*form, "MMControl1")->PlayButton()->click();
  device.calls.clear();
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  EXPECT_THAT(device.calls, ElementsAre("Command=Stop", "UpdateInterval=0"));
  form.reset();
  EXPECT_THAT(store.writes,
              ElementsAre("Window/WindowState", "Window/Top", "Window/Left",
                          "Window/Height", "Window/Width"));
  auto stored = [&](const char *key) {
    return store.values[{std::string(kAppName), "Window", key}];
  };
  EXPECT_EQ(stored("WindowState"), "0");
  EXPECT_EQ(stored("Top"), "675");
  EXPECT_EQ(stored("Left"), "450");
  EXPECT_EQ(stored("Height"), "6000");
  EXPECT_EQ(stored("Width"), "8175");
}

TEST_F(Form3Test, AStoredPlacementOpensThereAgain) {
  Store(settings::kWindow, settings::kWindowState, "1");
  Store(settings::kWindow, settings::kTop, "675");
  Store(settings::kWindow, settings::kLeft, "450");
  Store(settings::kWindow, settings::kHeight, "4500");
  Store(settings::kWindow, settings::kWidth, "7500");
  auto form = Make();
  EXPECT_TRUE(form->Load(source).Ok());
  form->show();
  // Minimised is opened normal, where it can be seen.
  EXPECT_FALSE(form->isMinimized());
  EXPECT_EQ(form->frameGeometry(), QRect(30, 45, 500, 300));
}

TEST_F(Form3Test, ARefusedSongLeavesTheWindowWithoutASong) {
  dir.Write("plain.kar", testing::ToBytes("Not a MIDI file."));
  source.fileName = "plain.kar";
  auto form = Make();
  EXPECT_EQ(form->Load(source).Code(), Outcome::kRefused);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(form->windowTitle(), "Cantalo Player 1.5");
  EXPECT_EQ(Control<QtPositionBar>(*form, "VScroll1")->maximum(), 0);
  form.reset();
  EXPECT_TRUE(store.writes.empty());
}

TEST_F(Form3Test, TheTransportTakesTabAndSpaceOrEnter) {
  auto form = Make();
  EXPECT_TRUE(form->Load(source).Ok());
  form->show();
  QApplication::setActiveWindow(form.get());
  auto *control = Control<MMControl>(*form, "MMControl1");
  // The keyboard starts on play; Tab goes on to the position bar (pause is
  // off while nothing plays) and back.
  EXPECT_EQ(form->focusWidget(), control->PlayButton());
  QTest::keyClick(control->PlayButton(), Qt::Key_Tab);
  EXPECT_EQ(form->focusWidget(), Control<QtPositionBar>(*form, "VScroll1"));
  QTest::keyClick(form->focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(form->focusWidget(), control->PlayButton());
  QTest::keyClick(control->PlayButton(), Qt::Key_Return);
  EXPECT_EQ(device.Mode(), SequencerMode::Playing);
  // The focus went on to pause, which Space presses.
  ASSERT_TRUE(control->PauseButton()->hasFocus());
  QTest::keyClick(control->PauseButton(), Qt::Key_Space);
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  // Tab reaches the position bar, whose arrow keys seek.
  auto *bar = Control<QtPositionBar>(*form, "VScroll1");
  bar->setFocus();
  const int before = bar->value();
  QTest::keyClick(bar, Qt::Key_Down);
  EXPECT_EQ(bar->value(), before + 1);
  EXPECT_TRUE(form->isVisible());
}

// The toolkit's answer to a change of window state comes as queued events.
void Settle() { QCoreApplication::processEvents(); }

// F11 from the keyboard's place (the transport), or a double-click on the
// lyrics, toggles full screen; Escape leaves it, and closes the window only
// when it is not in full screen.
TEST_F(Form3Test, F11AndADoubleClickToggleFullScreenAndEscapeLeavesIt) {
  auto form = Make();
  EXPECT_TRUE(form->Load(source).Ok());
  form->show();
  form->move(30, 45);
  const QRect normal = form->frameGeometry();
  auto *control = Control<MMControl>(*form, "MMControl1");
  auto *picture = Control<QtSurface>(*form, "Picture1");
  auto *label = Control<QtLabel>(*form, "Label1");
  const QRect screen = QGuiApplication::primaryScreen()->geometry();

  control->PlayButton()->click();
  ASSERT_EQ(device.Mode(), SequencerMode::Playing);
  QTest::keyClick(control->PlayButton(), Qt::Key_F11);
  Settle();
  EXPECT_TRUE(form->isFullScreen());
  EXPECT_EQ(form->geometry(), screen);
  // A resize: the song stopped and the lyrics are laid out for the screen.
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  EXPECT_TRUE(form->State().relayoutPending);
  EXPECT_EQ(picture->width(), screen.width() - 17);
  EXPECT_EQ(picture->height(), screen.height() - 169);
  EXPECT_EQ(Control<QStatusBar>(*form, "StatusBar1")->y(),
            screen.height() - 25);

  QTest::keyClick(control->PlayButton(), Qt::Key_F11);
  Settle();
  EXPECT_FALSE(form->isFullScreen());
  EXPECT_EQ(form->frameGeometry(), normal);
  EXPECT_EQ(picture->width(), form->width() - 17);

  // A double-click on the lyric surface, or on the interim page over it.
  QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
  Settle();
  EXPECT_TRUE(form->isFullScreen());
  QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(5, 5));
  Settle();
  EXPECT_FALSE(form->isFullScreen());
  // Another button's double-click is not the toggle.
  QTest::mouseDClick(picture, Qt::RightButton, {}, QPoint(5, 5));
  Settle();
  EXPECT_FALSE(form->isFullScreen());

  QTest::keyClick(control->PlayButton(), Qt::Key_F11);
  Settle();
  ASSERT_TRUE(form->isFullScreen());
  QTest::keyClick(control->PlayButton(), Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(form->isFullScreen());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->frameGeometry(), normal);
  QTest::keyClick(control->PlayButton(), Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(form->isVisible());
}

// Full screen in and out during play: each goes through the resize (the
// song stops, the surface is cleared, so no page drawn for the old size is
// left on it) and then the song plays on by itself from where the resize
// left the bar, its page drawn for the new size.
TEST_F(Form3Test, FullScreenDuringPlayKeepsPlayingThroughFullScreen) {
  auto form = Make();
  EXPECT_TRUE(form->Load(source).Ok());
  form->show();
  auto *control = Control<MMControl>(*form, "MMControl1");
  auto *picture = Control<QtSurface>(*form, "Picture1");
  control->PlayButton()->click();
  for (int position = 0; position <= 6; position += 2) {
    device.position = position;
    device.Tick();
  }
  ASSERT_EQ(form->State().syllableIndex, 5);
  const QRgb ground = picture->Image().pixel(picture->width() - 2, 2);
  for (const bool into : {true, false}) {
    SCOPED_TRACE(into ? "into full screen" : "out of it");
    // The song waits for the window's size to rest.
    form->SetResumeDelay(60000);
    QTest::keyClick(Control<QWidget>(*form, "VScroll1"), Qt::Key_F11);
    Settle();
    EXPECT_EQ(form->isFullScreen(), into);
    // The resize stopped the song and cleared the surface whole.
    EXPECT_NE(device.Mode(), SequencerMode::Playing);
    const QImage cleared = picture->Image();
    EXPECT_EQ(cleared.size(), picture->size());
    bool blank = true;
    for (int y = 0; y < cleared.height() && blank; y += 3) {
      for (int x = 0; x < cleared.width(); x += 3) {
        if (cleared.pixel(x, y) != ground) {
          blank = false;
          break;
        }
      }
    }
    EXPECT_TRUE(blank);
    // Once the size rests, the song plays on, the lines wrapped anew and
    // the page drawn for the bar's syllable.
    form->SetResumeDelay(0);
    Settle();
    EXPECT_EQ(device.Mode(), SequencerMode::Playing);
    EXPECT_EQ(device.UpdateInterval(), 1);
    EXPECT_FALSE(form->State().relayoutPending);
    EXPECT_NE(picture->Image(), cleared);
    device.position += 2;
    device.Tick();
    EXPECT_GT(form->State().syllableIndex, 1);
  }
  // Not playing: full screen leaves the song where it stands.
  control->PauseButton()->click();
  QTest::keyClick(form.get(), Qt::Key_F11);
  Settle();
  Settle();
  EXPECT_TRUE(form->isFullScreen());
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
}

// Space plays or pauses from every control but a spin box, which keeps the
// keys it types; F11 and Escape (in full screen) answer from the spin boxes
// too.
TEST_F(Form3Test, SpacePlaysOrPausesAndF11AnswersWhateverHasTheFocus) {
  auto form = Make();
  EXPECT_TRUE(form->Load(source).Ok());
  form->show();
  auto *control = Control<MMControl>(*form, "MMControl1");
  const char *controls[] = {"PrevButton", "PlayButton",     "PauseButton",
                            "VScroll1",   "GuideMelodyOff", "Channels"};
  for (const char *name : controls) {
    SCOPED_TRACE(name);
    QWidget *focus = Control<QWidget>(*form, name);
    QTest::keyClick(focus, Qt::Key_Space);
    EXPECT_EQ(device.Mode(), SequencerMode::Playing);
    QTest::keyClick(focus, Qt::Key_Space);
    EXPECT_NE(device.Mode(), SequencerMode::Playing);
  }
  auto *key = Control<QWidget>(*form, "Key");
  key->setFocus();
  QTest::keyClick(key, Qt::Key_Space);
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  QTest::keyClick(key, Qt::Key_F11);
  EXPECT_TRUE(form->isFullScreen());
  QTest::keyClick(Control<QWidget>(*form, "Channels"), Qt::Key_Escape);
  EXPECT_FALSE(form->isFullScreen());
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(control->PauseButton()->isEnabled());
}

TEST_F(Form3Test, ClosedInFullScreenItStoresItsNormalPlacement) {
  auto form = Make();
  EXPECT_TRUE(form->Load(source).Ok());
  form->show();
  form->move(30, 45);
  QTest::keyClick(form.get(), Qt::Key_F11);
  Settle();
  ASSERT_TRUE(form->isFullScreen());
  form->close();
  form.reset();
  auto stored = [&](const char *key) {
    return store.values[{std::string(kAppName), "Window", key}];
  };
  EXPECT_EQ(stored("WindowState"), "0");
  EXPECT_EQ(stored("Top"), "675");
  EXPECT_EQ(stored("Left"), "450");
  EXPECT_EQ(stored("Height"), "6000");
  EXPECT_EQ(stored("Width"), "8175");
}

} // namespace
} // namespace cantalo
