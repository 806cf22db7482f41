#include "player/form3controller.h"
#include "player/playercoresteps.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"

#include "support/tempdir.h"
#include "testkit/fakeclock.h"
#include "testkit/fakepositionbar.h"
#include "testkit/fakesequencer.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordinglabel.h"
#include "testkit/recordingmessagebox.h"
#include "testkit/recordingsurface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using ::testing::ElementsAre;
using testing::FakePicture;
using testing::FakeSequencer;
using testing::KaraokeFile;
using testing::KaraokeSong;
using testing::MemorySettingsBacking;
using testing::RecordingLabel;
using testing::RecordingMessageBox;
using testing::RecordingSurface;
using testing::TempDir;

constexpr double kTwipsPerPixel = 15;
// The screen: 1024 x 768 pixels.
constexpr double kScreenWidth = 1024 * kTwipsPerPixel;
constexpr double kScreenHeight = 768 * kTwipsPerPixel;
// The frame around the inner area, pixels.
constexpr double kFrameWidth = 8;
constexpr double kFrameHeight = 30;

// The window as a toolkit would keep it, at 15 twips per pixel: a change of
// its size or state runs Resize at once, inside the call that made it. A
// maximised window has the screen's size; sizes set meanwhile are its
// normal size. In full screen it covers the screen without a frame, and
// leaving it gives back the state and placement it had.
class FakeView final : public Form3View {
public:
  FakeView(std::vector<std::string> &log, RecordingSurface &picture1)
      : log_(log), picture1_(picture1) {}

  Form3Controller *controller = nullptr;

  std::int16_t WindowState() const override { return state; }
  void SetWindowState(std::int16_t value) override {
    log_.push_back("WindowState=" + std::to_string(value));
    if (value != state) {
      state = value;
      Changed();
    }
  }
  bool FullScreen() const override { return fullScreen; }
  void SetFullScreen(bool on) override {
    log_.push_back(std::string("FullScreen=") + (on ? "1" : "0"));
    if (on != fullScreen) {
      fullScreen = on;
      Changed();
    }
  }
  double Top() const override { return fullScreen ? 0 : top; }
  double Left() const override { return fullScreen ? 0 : left; }
  double Width() const override {
    return fullScreen || state == kWindowMaximised ? kScreenWidth : width;
  }
  double Height() const override {
    return fullScreen || state == kWindowMaximised ? kScreenHeight : height;
  }
  void SetTop(double twips) override {
    log_.push_back("Top=" + Text(twips));
    top = twips;
  }
  void SetLeft(double twips) override {
    log_.push_back("Left=" + Text(twips));
    left = twips;
  }
  void SetWidth(double twips) override {
    log_.push_back("Width=" + Text(twips));
    if (twips != width) {
      width = twips;
      Changed();
    }
  }
  void SetHeight(double twips) override {
    log_.push_back("Height=" + Text(twips));
    if (twips != height) {
      height = twips;
      Changed();
    }
  }
  double ScaleWidth() const override {
    return std::max(0.0,
                    Width() / kTwipsPerPixel - (fullScreen ? 0 : kFrameWidth));
  }
  double ScaleHeight() const override {
    return std::max(0.0, Height() / kTwipsPerPixel -
                             (fullScreen ? 0 : kFrameHeight));
  }
  TwipsSize ScreenSize() const override {
    return {kScreenWidth, kScreenHeight};
  }
  std::vector<TwipsRectangle> Screens() const override { return screens; }
  void SetCaption(const std::string &bytes, CaptionText kind) override {
    caption = bytes;
    captionKind = kind;
  }
  void SetTextEncoding(TextEncoding value) override { encoding = value; }
  double SurfaceReserve() const override { return 169; }
  void SetPicture1Size(double w, double h) override {
    log_.push_back("Picture1=" + Text(w) + "x" + Text(h));
    picture1_.Resize(w, h);
  }
  double VScroll1Width() const override { return 17; }
  void SetVScroll1Left(double value) override { vscrollLeft = value; }
  void SetVScroll1Height(double value) override { vscrollHeight = value; }
  double Image1Width() const override { return 225; }
  void SetImage1Left(double value) override { image1Left = value; }
  double MMControl1Width() const override { return 114; }
  void SetMMControl1Left(double value) override { mmcontrolLeft = value; }

  static std::string Text(double value) {
    const auto whole = static_cast<long long>(value);
    return static_cast<double>(whole) == value ? std::to_string(whole)
                                               : std::to_string(value);
  }

  std::vector<TwipsRectangle> screens{
      TwipsRectangle{0, 0, kScreenWidth, kScreenHeight}};
  // The place and size the window is built with, before Load.
  std::int16_t state = kWindowNormal;
  bool fullScreen = false;
  double top = 2310, left = 1935, width = 8055, height = 5535;
  std::string caption = "Cantalo Player 1.5";
  CaptionText captionKind = CaptionText::Song;
  std::optional<TextEncoding> encoding;
  double vscrollLeft = -1, vscrollHeight = -1;
  double image1Left = -1, mmcontrolLeft = -1;

private:
  void Changed() {
    if (controller != nullptr) {
      log_.push_back("Resize");
      controller->Resize();
      log_.push_back("Resize end");
    }
  }

  std::vector<std::string> &log_;
  RecordingSurface &picture1_;
};

// The core's steps, recorded. The background picture is what the test says;
// a loaded one goes into slot 1 as the core puts it there. A resize stops a
// playing device as the core does.
class FakeCore final : public Form3CoreSteps {
public:
  FakeCore(std::vector<std::string> &log, PlayerState &state,
           FakeSequencer &device)
      : log_(log), state_(state), device_(device) {}

  void PrepareLines() override { log_.push_back("PrepareLines"); }
  BackgroundLoad LoadBackground() override {
    log_.push_back("LoadBackground");
    if (background == BackgroundLoad::Loaded) {
      state_.bitmapSlots.Clear();
      state_.bitmapSlots.Append({});
      state_.bitmapSlots[1].picture = picture;
      state_.bitmapIndex = 1;
    }
    return background;
  }
  void SetStartingValues() override { log_.push_back("SetStartingValues"); }
  void StopForResize() override {
    log_.push_back("StopForResize");
    if (device_.Mode() == SequencerMode::Playing) {
      static_cast<void>(device_.Command(SequencerCommand::Stop));
      device_.SetUpdateInterval(0);
    }
  }
  void ShowInterimPage() override { log_.push_back("ShowInterimPage"); }

  BackgroundLoad background = BackgroundLoad::None;
  PictureHandle picture;

private:
  std::vector<std::string> &log_;
  PlayerState &state_;
  FakeSequencer &device_;
};

KaraokeSong TwoLineSong() {
  KaraokeSong song;
  song.infoTexts = {"@KMIDI KARAOKE FILE"};
  song.titleTexts = {"@TLove"};
  song.lyrics = {{0, "\\Love "}, {240, "me "}, {240, "/ten"}, {240, "der"}};
  return song;
}

// What the controller works on but its core: a song file, the view, the
// surface, the label, the device and the settings.
class Form3Parts : public ::testing::Test {
protected:
  Form3Parts() {
    dir.Write("love.kar", KaraokeFile(TwoLineSong()));
    source = {dir.Path().string(), "love.kar", "Love\r\n", {}};
  }

  TempDir dir;
  Form3Source source;
  std::vector<std::string> log;
  PlayerState state;
  RecordingSurface picture1{521, 201, 4, 13};
  RecordingLabel label1;
  FakeSequencer device;
  MemorySettingsBacking store;
  RecordingMessageBox messages;
  FakeView view{log, picture1};
};

class Form3ControllerTest : public Form3Parts {
protected:
  Form3ControllerTest() { view.controller = &controller; }

  void Store(std::string_view section, std::string_view key,
             std::string_view text) {
    store.values[{std::string(kAppName), std::string(section),
                  std::string(key)}] = std::string(text);
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto &message : messages.messages) {
      texts.push_back(message.text);
    }
    return texts;
  }

  // Where the log first holds `entry`; the log's size when it does not.
  std::size_t Find(const std::string &entry) const {
    return static_cast<std::size_t>(std::find(log.begin(), log.end(), entry) -
                                    log.begin());
  }

  // The recorded steps, as the controller makes its core once the song is
  // read.
  Form3CoreMaker MakeCore() {
    return [this]() -> Form3CoreSteps & { return core; };
  }

  FakeCore core{log, state, device};
  Form3Controller controller{state,  view,       picture1, label1,
                             device, MakeCore(), store,    messages};
};

TEST_F(Form3ControllerTest, LoadRunsItsStepsInOrder) {
  EXPECT_EQ(controller.Load(source).Code(), Outcome::kDone);

  const std::string path = dir.Path().string() + "/love.kar";
  EXPECT_THAT(device.calls, ElementsAre("DeviceType=Sequencer",
                                        "TimeFormat=16385", "FileName=" + path,
                                        "UpdateInterval=0", "Command=Open"));
  EXPECT_TRUE(state.songRead);
  // The syllables 0..N + 1 with their sentinels, from the file.
  EXPECT_EQ(state.syllables.Upper(), 5);
  EXPECT_EQ(state.division, 480);
  // The lines before the placement, the placement (whose size changes run
  // Resize) before the starting values; no picture tried.
  EXPECT_LT(Find("PrepareLines"), Find("WindowState=0"));
  EXPECT_LT(Find("WindowState=0"), Find("Height=6000"));
  EXPECT_LT(Find("Height=6000"), Find("Width=8175"));
  EXPECT_LT(Find("Width=8175"), Find("Top=2760"));
  EXPECT_LT(Find("Top=2760"), Find("Left=3592"));
  EXPECT_LT(Find("Left=3592"), Find("SetStartingValues"));
  EXPECT_LT(Find("Height=6000"), Find("Resize"));
  EXPECT_EQ(Find("LoadBackground"), log.size());
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Form3ControllerTest, LoadAppliesTheFontAndColoursToTheSurfaceAndLabel) {
  Store(settings::kOptions, settings::kFontName, "DejaVu Sans");
  Store(settings::kOptions, settings::kFontSize, "12.5");
  Store(settings::kOptions, settings::kFontBold, "True");
  Store(settings::kOptions, settings::kFontColor, "255");
  Store(settings::kOptions, settings::kBackColor, "65280");
  EXPECT_TRUE(controller.Load(source).Ok());

  for (const SurfaceFont &font : {picture1.Font(), label1.font}) {
    EXPECT_EQ(font.name, "DejaVu Sans");
    EXPECT_EQ(font.size, 12.5);
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
  }
  EXPECT_EQ(picture1.ForeColor(), 255);
  EXPECT_EQ(picture1.BackColor(), 65280);
  EXPECT_EQ(label1.foreColor, 255);
  EXPECT_EQ(state.options.highlightColor, 65535);
  EXPECT_EQ(state.options.numLines, kAutoLines);
}

TEST(Form3Path, InsertsASeparatorOnlyWhenTheDirectoryHasNone) {
  struct Case {
    std::string directory;
    std::string expected;
  };
  const Case cases[] = {
      {"/", "/SONG.KAR"},
      {"/music", "/music/SONG.KAR"},
      {"/music/", "/music/SONG.KAR"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(SongPath(c.directory, "SONG.KAR"), c.expected) << c.directory;
  }
}

TEST(Form3Caption, TakesTheFirstInformationLineOrTheFileName) {
  struct Case {
    std::string songInfo;
    std::string fileName;
    std::string expected;
    CaptionText kind;
  };
  const Case cases[] = {
      // No CR, even a one-line title: the file name, upper case, no ".kar".
      {"", "love.kar", "LOVE - Cantalo Player 1.5", CaptionText::FileName},
      {"Love Song", "love.kar", "LOVE - Cantalo Player 1.5",
       CaptionText::FileName},
      // The Latin letters upper-cased as in the readers' messages; ß has no
      // upper case of its own there and stays.
      {"", "Grüße.kar", "GRÜßE - Cantalo Player 1.5", CaptionText::FileName},
      // A title as the browser's label holds it, ending in CR LF.
      {"My Song\r\n", "song.kar", "My Song - Cantalo Player 1.5",
       CaptionText::Song},
      {"My Song\r\nSome Artist\r\n", "song.kar", "My Song - Cantalo Player 1.5",
       CaptionText::Song},
      {"\r\nSecond\r\n", "song.kar", " - Cantalo Player 1.5",
       CaptionText::Song},
      // Shorter than its extension: nothing of the name is left.
      {"", "kar", " - Cantalo Player 1.5", CaptionText::FileName},
  };
  for (const Case &c : cases) {
    CaptionText kind = CaptionText::Song;
    const std::string caption =
        Form3Caption(Form3Source{"/", c.fileName, c.songInfo, {}}, kind);
    EXPECT_EQ(caption, c.expected) << c.songInfo << " " << c.fileName;
    EXPECT_EQ(kind, c.kind) << c.songInfo;
  }
}

TEST_F(Form3ControllerTest, LoadSetsTheCaptionFromTheSongInformation) {
  source.songInfo = "Love Me Tender\r\nElvis\r\n";
  EXPECT_TRUE(controller.Load(source).Ok());
  EXPECT_EQ(view.caption, "Love Me Tender - Cantalo Player 1.5");
  EXPECT_EQ(view.captionKind, CaptionText::Song);
}

TEST_F(Form3ControllerTest, LoadOnADriveRootInsertsNoSecondSeparator) {
  source.directory = "/";
  source.fileName = dir.Path().relative_path().string() + "/love.kar";
  EXPECT_EQ(controller.Load(source).Code(), Outcome::kDone);
  EXPECT_EQ(device.fileName, "/" + source.fileName);
}

TEST_F(Form3ControllerTest, WithNothingStoredTheWindowOpensAtTheDefaults) {
  EXPECT_TRUE(controller.Load(source).Ok());
  EXPECT_EQ(view.state, kWindowNormal);
  EXPECT_EQ(view.height, 6000);
  EXPECT_EQ(view.width, 8175);
  // (11520 - 6000) / 2 and (15360 - 8175) / 2, halved toward zero.
  EXPECT_EQ(view.top, 2760);
  EXPECT_EQ(view.left, 3592);
}

TEST_F(Form3ControllerTest, AStoredPlacementIsRestored) {
  Store(settings::kWindow, settings::kWindowState, "0");
  Store(settings::kWindow, settings::kHeight, "7005");
  Store(settings::kWindow, settings::kWidth, "9000");
  Store(settings::kWindow, settings::kTop, "300");
  Store(settings::kWindow, settings::kLeft, "450");
  EXPECT_TRUE(controller.Load(source).Ok());
  EXPECT_EQ(view.height, 7005);
  EXPECT_EQ(view.width, 9000);
  EXPECT_EQ(view.top, 300);
  EXPECT_EQ(view.left, 450);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Form3ControllerTest, AStoredMaximisedStateIsSetBeforeTheSize) {
  Store(settings::kWindow, settings::kWindowState, "2");
  EXPECT_TRUE(controller.Load(source).Ok());
  EXPECT_EQ(view.state, kWindowMaximised);
  EXPECT_LT(Find("WindowState=2"), Find("Height=6000"));
}

TEST_F(Form3ControllerTest, AStoredMinimisedStateOpensNormal) {
  Store(settings::kWindow, settings::kWindowState, "1");
  EXPECT_TRUE(controller.Load(source).Ok());
  EXPECT_EQ(view.state, kWindowNormal);
  EXPECT_EQ(Find("WindowState=1"), log.size());
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Form3ControllerTest, APlacementOffEveryScreenIsCentred) {
  struct Case {
    const char *top;
    const char *left;
  };
  // Beyond the right edge, above the top, far below.
  const Case cases[] = {{"300", "20000"}, {"-6000", "450"}, {"90000", "450"}};
  for (const Case &c : cases) {
    view.top = 0;
    view.left = 0;
    Store(settings::kWindow, settings::kTop, c.top);
    Store(settings::kWindow, settings::kLeft, c.left);
    Form3Controller fresh(state, view, picture1, label1, device, MakeCore(),
                          store, messages);
    EXPECT_TRUE(fresh.Load(source).Ok());
    EXPECT_EQ(view.top, 2760) << c.top << " " << c.left;
    EXPECT_EQ(view.left, 3592) << c.top << " " << c.left;
  }
  // A window that shows at least in part stays where it was put.
  Store(settings::kWindow, settings::kTop, "-100");
  Store(settings::kWindow, settings::kLeft, "15000");
  Form3Controller partly(state, view, picture1, label1, device, MakeCore(),
                         store, messages);
  EXPECT_TRUE(partly.Load(source).Ok());
  EXPECT_EQ(view.top, -100);
  EXPECT_EQ(view.left, 15000);
}

// A stored size within the keys' range but larger than the desktop (288,000
// twips would be a 19,200-pixel window) is never made: the window is
// clamped to the screen that holds it and placed on it.
TEST_F(Form3ControllerTest, AHugeStoredSizeIsClampedToTheScreenThatHoldsIt) {
  struct Case {
    const char *name;
    const char *top;
    const char *left;
    double width, height, expectTop, expectLeft;
  };
  // A second screen, smaller, to the right of the first.
  const TwipsRectangle second{kScreenWidth, 1500, 15000, 9000};
  const Case cases[] = {
      {"first screen", "300", "450", kScreenWidth, kScreenHeight, 0, 0},
      {"second screen", "2000", "21000", 15000, 9000, 1500, kScreenWidth},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.screens = {TwipsRectangle{0, 0, kScreenWidth, kScreenHeight}, second};
    Store(settings::kWindow, settings::kHeight, "288000");
    Store(settings::kWindow, settings::kWidth, "288000");
    Store(settings::kWindow, settings::kTop, c.top);
    Store(settings::kWindow, settings::kLeft, c.left);
    log.clear();
    Form3Controller fresh(state, view, picture1, label1, device, MakeCore(),
                          store, messages);
    EXPECT_TRUE(fresh.Load(source).Ok());
    EXPECT_EQ(view.width, c.width);
    EXPECT_EQ(view.height, c.height);
    EXPECT_EQ(view.top, c.expectTop);
    EXPECT_EQ(view.left, c.expectLeft);
    // Never asked for more than the largest screen.
    for (const std::string &entry : log) {
      EXPECT_NE(entry, "Height=288000");
      EXPECT_NE(entry, "Width=288000");
    }
  }
  // A size that fits stays as stored.
  Store(settings::kWindow, settings::kHeight, "7005");
  Store(settings::kWindow, settings::kWidth, "9000");
  Form3Controller fits(state, view, picture1, label1, device, MakeCore(), store,
                       messages);
  EXPECT_TRUE(fits.Load(source).Ok());
  EXPECT_EQ(view.width, 9000);
  EXPECT_EQ(view.height, 7005);
}

TEST_F(Form3ControllerTest, AnUnconvertibleSettingIsReportedAtTheEnd) {
  Store(settings::kOptions, settings::kFontColor, "black");
  Store(settings::kWindow, settings::kTop, "high");
  EXPECT_EQ(controller.Load(source).Code(), Outcome::kDone);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0],
            (RecordingMessageBox::Message{"Error in Form3::Load.", "",
                                          MessageIcon::None}));
  // The steps after the failures ran; each bad value gave its default: black
  // text, and a top that centres the 6000-twip window on the 11520-twip
  // screen.
  EXPECT_EQ(state.options.fontColor, 0);
  EXPECT_EQ(view.top, (11520 - 6000) / 2);
  EXPECT_EQ(Find("SetStartingValues") < log.size(), true);
}

TEST_F(Form3ControllerTest, AStoredWindowStateOfNoMeaningIsAFailedStep) {
  Store(settings::kWindow, settings::kWindowState, "7");
  EXPECT_EQ(controller.Load(source).Code(), Outcome::kDone);
  EXPECT_EQ(view.state, kWindowNormal);
  EXPECT_THAT(Messages(), ElementsAre("Error in Form3::Load."));
}

TEST_F(Form3ControllerTest, APictureSizesAndCentresTheWindow) {
  Store(settings::kOptions, settings::kBitmap, "True");
  Store(settings::kOptions, settings::kFileName, "/pictures/inch.bmp");
  core.background = BackgroundLoad::Loaded;
  // One inch by half an inch.
  core.picture = std::make_shared<FakePicture>(2540, 1270);
  EXPECT_EQ(controller.Load(source).Code(), Outcome::kDone);
  EXPECT_EQ(view.width, 1440 + 375);
  EXPECT_EQ(view.height, 720 + 2625);
  EXPECT_EQ(view.state, kWindowNormal);
  // (11520 - 3345) / 2 and (15360 - 1815) / 2, halved toward zero.
  EXPECT_EQ(view.top, 4087);
  EXPECT_EQ(view.left, 6772);
  EXPECT_LT(Find("LoadBackground"), Find("Width=1815"));
  EXPECT_LT(Find("Width=1815"), Find("Height=3345"));
  EXPECT_LT(Find("Left=6772"), Find("SetStartingValues"));
}

TEST_F(Form3ControllerTest, APictureLargerThanTheScreenMaximises) {
  struct Case {
    double width;
    double height;
  };
  // Wider than the screen; taller than it once the controls are added.
  const Case cases[] = {{30000, 1000}, {1000, 17000}};
  for (const Case &c : cases) {
    view.state = kWindowNormal;
    Store(settings::kOptions, settings::kBitmap, "True");
    core.background = BackgroundLoad::Loaded;
    core.picture = std::make_shared<FakePicture>(c.width, c.height);
    Form3Controller fresh(state, view, picture1, label1, device, MakeCore(),
                          store, messages);
    EXPECT_EQ(fresh.Load(source).Code(), Outcome::kDone);
    EXPECT_EQ(view.state, kWindowMaximised) << c.width << " x " << c.height;
  }
}

TEST_F(Form3ControllerTest, AMissingPictureRunsWithoutOneAndForgetsFailures) {
  Store(settings::kOptions, settings::kBitmap, "True");
  Store(settings::kOptions, settings::kFontColor, "black");
  core.background = BackgroundLoad::Dropped;
  EXPECT_EQ(controller.Load(source).Code(), Outcome::kDone);
  // The window stays as the stored placement put it.
  EXPECT_EQ(view.width, 8175);
  EXPECT_EQ(view.height, 6000);
  EXPECT_LT(Find("LoadBackground"), Find("SetStartingValues"));
  // The picture's step started a new failure record.
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Form3ControllerTest, ABrokenPictureEndsLoadForTheBrowser) {
  Store(settings::kOptions, settings::kBitmap, "True");
  Store(settings::kOptions, settings::kFontColor, "black");
  core.background = BackgroundLoad::Failed;
  EXPECT_EQ(controller.Load(source).Code(), Outcome::kFailed);
  EXPECT_EQ(Find("SetStartingValues"), log.size());
  // The browser reports it; this window shows nothing of its own.
  EXPECT_TRUE(messages.messages.empty());
  // Its placement was restored, so closing it writes the placement.
  controller.Unload();
  EXPECT_EQ(store.writes.size(), 5u);
}

TEST_F(Form3ControllerTest, ALoadedSlotWithoutAPictureEndsLoad) {
  Store(settings::kOptions, settings::kBitmap, "True");
  core.background = BackgroundLoad::Loaded;
  core.picture = nullptr;
  EXPECT_EQ(controller.Load(source).Code(), Outcome::kFailed);
}

TEST_F(Form3ControllerTest, ARefusedSongClosesAfterTheReadersMessage) {
  dir.Write("plain.kar", testing::ToBytes("This is not a MIDI file."));
  source.fileName = "plain.kar";
  EXPECT_EQ(controller.Load(source).Code(), Outcome::kRefused);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(messages.messages[0].title, "Cantalo Player 1.5");
  EXPECT_THAT(messages.messages[0].text,
              ::testing::StartsWith("Missing MIDI Header Track in "));
  // Nothing of the player ran on it.
  EXPECT_FALSE(state.songRead);
  EXPECT_EQ(view.caption, "Cantalo Player 1.5");
  EXPECT_THAT(device.calls,
              ElementsAre("DeviceType=Sequencer", "TimeFormat=16385"));
  EXPECT_TRUE(log.empty());
  controller.Resize();
  EXPECT_TRUE(log.empty());
  // The stored placement is kept.
  controller.Unload();
  EXPECT_TRUE(store.writes.empty());
}

TEST_F(Form3ControllerTest, ARefusedSongAfterAFailedStepReportsBoth) {
  Store(settings::kOptions, settings::kNumLines, "many");
  dir.Write("plain.kar", testing::ToBytes("This is not a MIDI file."));
  source.fileName = "plain.kar";
  EXPECT_EQ(controller.Load(source).Code(), Outcome::kRefused);
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_THAT(messages.messages[0].text,
              ::testing::StartsWith("Missing MIDI Header Track in "));
  EXPECT_EQ(messages.messages[1].text, "Error in Form3::Load.");
}

TEST_F(Form3ControllerTest, AnUnreadableSongIsAFailedStep) {
  source.fileName = "gone.kar";
  EXPECT_EQ(controller.Load(source).Code(), Outcome::kRefused);
  EXPECT_THAT(Messages(), ElementsAre("Error in Form3::Load."));
  EXPECT_FALSE(state.songRead);
  EXPECT_TRUE(log.empty());
}

TEST_F(Form3ControllerTest, TheHeightSpringsBackInANestedResize) {
  EXPECT_TRUE(controller.Load(source).Ok());
  log.clear();
  view.SetHeight(2000);
  EXPECT_EQ(view.height, kMinimumWindowHeight);
  // The inner Resize ran to its end inside the outer one, which then laid
  // the controls out for the height it springs back to.
  EXPECT_THAT(log,
              ElementsAre("Height=2000", "Resize", "StopForResize",
                          "Height=3015", "Resize", "StopForResize",
                          "Picture1=520x2", "ShowInterimPage", "Resize end",
                          "Picture1=520x2", "ShowInterimPage", "Resize end"));
}

TEST_F(Form3ControllerTest, MinimisingStopsPlaybackAndLaysNothingOut) {
  EXPECT_TRUE(controller.Load(source).Ok());
  struct Case {
    SequencerMode mode;
    std::vector<std::string> deviceCalls;
  };
  const Case cases[] = {
      {SequencerMode::Playing, {"Command=Stop", "UpdateInterval=0"}},
      {SequencerMode::Stopped, {}},
  };
  for (const Case &c : cases) {
    view.state = kWindowNormal;
    device.mode = c.mode;
    device.calls.clear();
    log.clear();
    view.SetWindowState(kWindowMinimised);
    EXPECT_EQ(device.calls, c.deviceCalls) << static_cast<int>(c.mode);
    EXPECT_THAT(log, ElementsAre("WindowState=1", "Resize", "StopForResize",
                                 "Resize end"));
  }
}

TEST_F(Form3ControllerTest, ResizeLaysTheControlsOut) {
  EXPECT_TRUE(controller.Load(source).Ok());
  // 8175 x 6000 twips: 537 x 370 pixels inside.
  ASSERT_EQ(view.ScaleWidth(), 537);
  ASSERT_EQ(view.ScaleHeight(), 370);
  EXPECT_EQ(picture1.ScaleWidth(), 537 - 17);
  EXPECT_EQ(picture1.ScaleHeight(), 370 - 169);
  EXPECT_EQ(view.vscrollLeft, 537 - 17);
  EXPECT_EQ(view.vscrollHeight, 370 - 169);
  // (537 - 225) / 2, and (537 - 114) / 2 halved toward zero.
  EXPECT_EQ(view.image1Left, 156);
  EXPECT_EQ(view.mmcontrolLeft, 211);
  EXPECT_EQ(log.back(), "SetStartingValues");
}

TEST_F(Form3ControllerTest, TheInterimLabelFollowsTheLineOptions) {
  // Four pixels a character and 13 a line: the indent is 20 pixels wide,
  // the top margin 26 and a block of three lines 39 high.
  struct Case {
    const char *numLines;
    const char *vertJust;
    double windowHeight; // twips
    double top, height;
  };
  const Case cases[] = {
      // Auto: from the top margin to the bottom of the lyric surface.
      {"-1", "0", 6000, 26, 370 - 169 - 26},
      // Three lines centred on a tall surface: (201 - 39) / 2.
      {"3", "1", 6000, 81, 39},
      // At the bottom: 201 - 39.
      {"3", "2", 6000, 162, 39},
      // Top: the top margin.
      {"3", "0", 6000, 26, 39},
      // A surface too short for the block, 3015 twips: 171 - 169 = 2 high.
      {"3", "1", 3015, 26, 39},
      {"3", "2", 3015, 26, 39},
      // A stored count of no meaning is taken as Auto, as the pages take it.
      {"12", "1", 6000, 26, 370 - 169 - 26},
  };
  for (const Case &c : cases) {
    Store(settings::kOptions, settings::kNumLines, c.numLines);
    Store(settings::kOptions, settings::kVertJust, c.vertJust);
    Store(settings::kWindow, settings::kHeight, FakeView::Text(c.windowHeight));
    view.height = 0;
    Form3Controller fresh(state, view, picture1, label1, device, MakeCore(),
                          store, messages);
    view.controller = &fresh;
    EXPECT_TRUE(fresh.Load(source).Ok());
    EXPECT_EQ(label1.left, 20) << c.numLines << " " << c.vertJust;
    EXPECT_EQ(label1.width, 537 - 17 - 40) << c.numLines;
    EXPECT_EQ(label1.top, c.top) << c.numLines << " " << c.vertJust;
    EXPECT_EQ(label1.height, c.height) << c.numLines << " " << c.vertJust;
    EXPECT_TRUE(label1.visible);
  }
  view.controller = &controller;
}

TEST_F(Form3ControllerTest, ATinyWindowGivesNoNegativeSizes) {
  EXPECT_TRUE(controller.Load(source).Ok());
  view.SetWidth(15 * 20);
  EXPECT_EQ(view.height, 6000);
  EXPECT_EQ(picture1.ScaleWidth(), 0);
  EXPECT_EQ(label1.width, 0);
  EXPECT_EQ(view.vscrollLeft, 12 - 17);
  // A font so large that the top margin is below the lyric surface.
  picture1.SetLineHeight(400);
  view.SetWidth(15 * 21);
  EXPECT_EQ(label1.height, 0);
  EXPECT_GE(view.vscrollHeight, 0);
}

TEST_F(Form3ControllerTest, UnloadWritesThePlacementInItsOrder) {
  EXPECT_TRUE(controller.Load(source).Ok());
  view.state = kWindowMaximised;
  view.top = -60;
  view.left = 7.5;
  controller.Unload();
  EXPECT_THAT(store.writes,
              ElementsAre("Window/WindowState", "Window/Top", "Window/Left",
                          "Window/Height", "Window/Width"));
  auto stored = [&](std::string_view key) {
    return store.values[{std::string(kAppName), "Window", std::string(key)}];
  };
  EXPECT_EQ(stored("WindowState"), "2");
  EXPECT_EQ(stored("Top"), "-60");
  EXPECT_EQ(stored("Left"), "7.5");
  // Maximised: the window's current size, the screen's.
  EXPECT_EQ(stored("Height"), "11520");
  EXPECT_EQ(stored("Width"), "15360");
  // Once only; a resize after it does nothing.
  log.clear();
  controller.Unload();
  controller.Resize();
  EXPECT_EQ(store.writes.size(), 5u);
  EXPECT_TRUE(log.empty());
}

// The browser's chosen encoding reaches the lyric surface, the label and the
// caption; Automatic is resolved from the song's own texts (plain ASCII here,
// so Windows-1252).
TEST_F(Form3ControllerTest, TheSongsTextsAreShownInTheChosenEncoding) {
  struct Case {
    TextEncoding chosen;
    TextEncoding shown;
  };
  const Case cases[] = {{TextEncoding::Windows1252, TextEncoding::Windows1252},
                        {TextEncoding::Windows1251, TextEncoding::Windows1251},
                        {TextEncoding::Automatic, TextEncoding::Windows1252}};
  for (const Case &c : cases) {
    Form3Source chosen = source;
    chosen.lyrics.encoding = c.chosen;
    Form3Controller fresh(state, view, picture1, label1, device, MakeCore(),
                          store, messages);
    view.controller = &fresh;
    view.encoding.reset();
    EXPECT_EQ(fresh.Load(chosen).Code(), Outcome::kDone);
    EXPECT_EQ(view.encoding, c.shown);
  }
}

TEST_F(Form3ControllerTest, UnloadThatCannotSaveSaysWhy) {
  EXPECT_TRUE(controller.Load(source).Ok());
  messages.messages.clear();
  store.failWrites = "the folder is read-only";
  controller.Unload();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            SaveFailureText(Outcome::Failed("the folder is read-only")));
  EXPECT_EQ(messages.messages[0].icon, MessageIcon::Exclamation);
}

// F11 or a double-click: full screen, and back. Each change of size is a
// resize like any other: the song stops and the lyrics are laid out again.
TEST_F(Form3ControllerTest,
       TheFullScreenToggleIsAResizeAndRestoresThePlacement) {
  Store(settings::kWindow, settings::kHeight, "7005");
  Store(settings::kWindow, settings::kWidth, "9000");
  Store(settings::kWindow, settings::kTop, "300");
  Store(settings::kWindow, settings::kLeft, "450");
  EXPECT_TRUE(controller.Load(source).Ok());
  log.clear();
  controller.ToggleFullScreen();
  EXPECT_TRUE(view.fullScreen);
  // The whole screen, 1024 x 768 pixels, less the bar and the reserve.
  EXPECT_THAT(log, ElementsAre("FullScreen=1", "Resize", "StopForResize",
                               "Picture1=1007x599", "ShowInterimPage",
                               "Resize end"));
  EXPECT_EQ(view.vscrollLeft, 1024 - 17);

  log.clear();
  controller.ToggleFullScreen();
  EXPECT_FALSE(view.fullScreen);
  // 9000 x 7005 twips: 600 x 467 pixels outside, 592 x 437 inside.
  EXPECT_THAT(log,
              ElementsAre("FullScreen=0", "Resize", "StopForResize",
                          "Picture1=575x268", "ShowInterimPage", "Resize end"));
  EXPECT_EQ(view.Top(), 300);
  EXPECT_EQ(view.Left(), 450);
  EXPECT_EQ(view.Width(), 9000);
  EXPECT_EQ(view.Height(), 7005);
  EXPECT_EQ(view.vscrollLeft, 592 - 17);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Form3ControllerTest, EscapeLeavesFullScreenAndOnlyThen) {
  EXPECT_TRUE(controller.Load(source).Ok());
  log.clear();
  // Not in full screen: Escape is the window's, to close it.
  EXPECT_FALSE(controller.LeaveFullScreen());
  EXPECT_TRUE(log.empty());
  controller.ToggleFullScreen();
  EXPECT_TRUE(controller.LeaveFullScreen());
  EXPECT_FALSE(view.fullScreen);
  EXPECT_EQ(view.Width(), 8175);
  EXPECT_FALSE(controller.LeaveFullScreen());
}

// Closed in full screen, the window stores the placement it had before, as
// it would have stored it then: never the screen's.
TEST_F(Form3ControllerTest, ClosingInFullScreenStoresThePlacementBefore) {
  struct Case {
    const char *state;
    const char *height;
    const char *width;
  };
  // Normal: its own size. Maximised: the screen's size, as a maximised
  // window stores it.
  const Case cases[] = {{"0", "7005", "9000"}, {"2", "11520", "15360"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    view.state = kWindowNormal;
    view.fullScreen = false;
    Store(settings::kWindow, settings::kWindowState, c.state);
    Store(settings::kWindow, settings::kHeight, "7005");
    Store(settings::kWindow, settings::kWidth, "9000");
    Store(settings::kWindow, settings::kTop, "300");
    Store(settings::kWindow, settings::kLeft, "450");
    Form3Controller fresh(state, view, picture1, label1, device, MakeCore(),
                          store, messages);
    view.controller = &fresh;
    ASSERT_EQ(fresh.Load(source).Code(), Outcome::kDone);
    fresh.ToggleFullScreen();
    ASSERT_TRUE(view.fullScreen);
    store.writes.clear();
    fresh.Unload();
    auto stored = [&](std::string_view key) {
      return store.values[{std::string(kAppName), "Window", std::string(key)}];
    };
    EXPECT_EQ(store.writes.size(), 5u);
    EXPECT_EQ(stored("WindowState"), c.state);
    EXPECT_EQ(stored("Top"), "300");
    EXPECT_EQ(stored("Left"), "450");
    EXPECT_EQ(stored("Height"), c.height);
    EXPECT_EQ(stored("Width"), c.width);
  }
  view.controller = &controller;
}

TEST_F(Form3ControllerTest, FullScreenLeftAgainStoresTheWindowAsItIs) {
  EXPECT_TRUE(controller.Load(source).Ok());
  controller.ToggleFullScreen();
  controller.ToggleFullScreen();
  view.SetWidth(9900);
  controller.Unload();
  EXPECT_EQ((store.values[{std::string(kAppName), "Window", "Width"}]), "9900");
}

TEST_F(Form3ControllerTest, AWindowWithoutASongHasNoFullScreen) {
  dir.Write("plain.kar", testing::ToBytes("This is not a MIDI file."));
  source.fileName = "plain.kar";
  ASSERT_EQ(controller.Load(source).Code(), Outcome::kRefused);
  controller.ToggleFullScreen();
  EXPECT_FALSE(view.fullScreen);
  EXPECT_TRUE(log.empty());
  // Once unloaded, neither.
  controller.Unload();
  Form3Controller loaded(state, view, picture1, label1, device, MakeCore(),
                         store, messages);
  source.fileName = "love.kar";
  ASSERT_EQ(loaded.Load(source).Code(), Outcome::kDone);
  loaded.Unload();
  loaded.ToggleFullScreen();
  EXPECT_FALSE(view.fullScreen);
}

// The controller over the real core, as the window runs them.
class Form3WithCoreTest : public Form3Parts {
protected:
  Form3WithCoreTest() { view.controller = &controller; }

  testing::FakeClock clock;
  testing::FakePositionBar vscroll1;
  // The real core and its steps, made once the song is read.
  std::optional<PlayerCore> core;
  std::optional<PlayerCoreSteps> steps;
  Form3Controller controller{state,
                             view,
                             picture1,
                             label1,
                             device,
                             [this]() -> Form3CoreSteps & {
                               core.emplace(state, picture1, label1, device,
                                            clock, vscroll1);
                               return steps.emplace(*core);
                             },
                             store,
                             messages};
};

TEST_F(Form3WithCoreTest, NothingRunsOnASongThatWasNotRead) {
  source.fileName = "gone.kar";
  ASSERT_EQ(controller.Load(source).Code(), Outcome::kRefused);
  // No core was made: the device's buttons and ticks, the bar and a resize
  // reach nothing of the player.
  EXPECT_EQ(device.listener, nullptr);
  EXPECT_EQ(vscroll1.Listener(), nullptr);
  picture1.ops.clear();
  device.calls.clear();
  device.mode = SequencerMode::Stopped;
  device.PressPlay();
  device.updateInterval = 1;
  device.Tick();
  device.PressPause();
  device.PressRewind();
  vscroll1.SetMax(5);
  vscroll1.SetValue(2);
  controller.Resize();
  EXPECT_TRUE(picture1.ops.empty());
  EXPECT_TRUE(device.calls.empty());
  EXPECT_EQ(label1.caption, "");
  EXPECT_FALSE(state.relayoutPending);
  EXPECT_EQ(state.syllableIndex, -1);
}

TEST_F(Form3WithCoreTest, TheBallStartsFromTheMeasuresOfTheSurface) {
  // An "A" 9 pixels wide gives a radius of 4 (4.5 rounds to even); a
  // five-space indent 20 pixels wide puts the ball at 10.
  picture1.SetCharWidth('A', 9);
  ASSERT_EQ(controller.Load(source).Code(), Outcome::kDone);
  EXPECT_EQ(state.ball.radius, 4);
  EXPECT_EQ(state.ball.anchorX, 10);
  EXPECT_EQ(state.ball.x, 10);
  // The top margin, two lines of 13, less the radius.
  EXPECT_EQ(state.ball.y, 26 - 4);
  EXPECT_EQ(state.ball.timeMark, 0);
  EXPECT_EQ(state.syllableIndex, -1);
  EXPECT_EQ(state.tempoIndex, 1);
  EXPECT_EQ(state.lineIndex, 0);
  // The bar over the syllables, 0 to N + 1.
  EXPECT_EQ(vscroll1.Min(), 0);
  EXPECT_EQ(vscroll1.Max(), 5);
}

TEST_F(Form3WithCoreTest, MinimisingAPlayingWindowStopsTheSong) {
  EXPECT_TRUE(controller.Load(source).Ok());
  device.PressPlay();
  ASSERT_EQ(device.Mode(), SequencerMode::Playing);
  device.calls.clear();
  view.SetWindowState(kWindowMinimised);
  EXPECT_NE(device.Mode(), SequencerMode::Playing);
  EXPECT_THAT(device.calls,
              ::testing::IsSupersetOf({"Command=Stop", "UpdateInterval=0"}));
  // The bar, which would step back below 0 before the first tick, stays
  // in its range.
  EXPECT_EQ(vscroll1.Value(), 0);
  // Minimised and stopped, a change of state does nothing to the device.
  device.calls.clear();
  view.SetWindowState(kWindowNormal);
  view.SetWindowState(kWindowMinimised);
  EXPECT_TRUE(device.calls.empty());
}

TEST_F(Form3WithCoreTest, FullScreenStopsTheSongAndShowsTheInterimPage) {
  EXPECT_TRUE(controller.Load(source).Ok());
  for (int toggle = 0; toggle < 2; ++toggle) {
    SCOPED_TRACE(toggle);
    device.PressPlay();
    ASSERT_EQ(device.Mode(), SequencerMode::Playing);
    state.relayoutPending = false;
    label1.caption.clear();
    controller.ToggleFullScreen();
    EXPECT_EQ(view.fullScreen, toggle == 0);
    EXPECT_NE(device.Mode(), SequencerMode::Playing);
    EXPECT_TRUE(state.relayoutPending);
    EXPECT_EQ(label1.caption, state.pageText);
    EXPECT_THAT(label1.caption, ::testing::HasSubstr("Love me"));
    // The label spans the lyric surface of the new width.
    EXPECT_EQ(label1.width, view.ScaleWidth() - 17 - 40);
  }
}

TEST_F(Form3WithCoreTest, AResizeShowsTheInterimPage) {
  EXPECT_TRUE(controller.Load(source).Ok());
  EXPECT_TRUE(state.relayoutPending);
  EXPECT_EQ(label1.caption, state.pageText);
  EXPECT_THAT(label1.caption, ::testing::HasSubstr("Love me"));
}

} // namespace
} // namespace cantalo
