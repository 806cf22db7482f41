// The count-in on the real player window: through a long instrumental gap
// the first words of the next line stand over the page, and the page turn
// takes them away.
#include "player/ui/form3.h"

#include "layout/composepage.h"
#include "platform/qt/qtcolour.h"
#include "platform/qt/qtsurface.h"
#include "settings/settingskeys.h"

#include "support/tempdir.h"
#include "testkit/fakeclock.h"
#include "testkit/fakesequencer.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <memory>
#include <string>

namespace cantalo {
namespace {

using testing::FakeClock;
using testing::FakeSequencer;
using testing::KaraokeFile;
using testing::KaraokeSong;
using testing::MemorySettingsBacking;
using testing::RecordingMessageBox;
using testing::TempDir;

// "Twinkle" and, twelve beats later, "Up above the world so high".
KaraokeSong LongGapSong() {
  KaraokeSong song;
  song.titleTexts = {"@TTwinkle"};
  song.lyrics = {{0, "\\Twin"},
                 {480, "kle"},
                 {12 * 480, "/Up above the world so high"},
                 {960, "/end"}};
  return song;
}

class CountInWindowTest : public ::testing::Test {
protected:
  CountInWindowTest() { dir.Write("gap.kar", KaraokeFile(LongGapSong())); }

  void Store(std::string_view section, std::string_view key,
             std::string_view text) {
    store.values[{std::string(kAppName), std::string(section),
                  std::string(key)}] = std::string(text);
  }

  std::unique_ptr<Form3> Open() {
    auto form = std::make_unique<Form3>(store, messages, device, clock);
    EXPECT_EQ(form->Load({dir.Path().string(), "gap.kar", "", {}}).Code(),
              Outcome::kDone);
    form->show();
    QCoreApplication::processEvents();
    form->findChild<QPushButton *>("PlayButton")->click();
    return form;
  }

  // A status tick at device position `position` (sixteenths), 125 ms a
  // sixteenth at the song's 120 beats a minute.
  void TickAt(std::int32_t position) {
    clock.Set(1000 + position * 125);
    device.position = position;
    device.Tick();
  }

  // Pixels of the highlight colour in the room above the page, from the
  // rows under the progress line down to the line the words take.
  static int HighlightAbove(Form3 &form) {
    auto &picture = *form.findChild<QtSurface *>("Picture1");
    const PlayerState &state = form.State();
    const QImage &image = picture.Image();
    const QRgb high = ToQColor(state.options.highlightColor).rgb();
    const int from = 4;
    const int to = from + static_cast<int>(picture.TextHeight(""));
    int count = 0;
    for (int y = from; y < to; ++y) {
      for (int x = 0; x < image.width(); ++x) {
        count += image.pixel(x, y) == high ? 1 : 0;
      }
    }
    return count;
  }

  TempDir dir;
  FakeSequencer device;
  FakeClock clock;
  MemorySettingsBacking store;
  RecordingMessageBox messages;
};

// A page of one line: the next line is not on it, and through the gap its
// first words are shown over the page, then go when it comes.
TEST_F(CountInWindowTest, CountInShowsTheNextLinesFirstWordsThroughALongGap) {
  Store(settings::kOptions, settings::kNumLines, "1");
  Store(settings::kPlayer, settings::kCountIn, "True");
  auto form = Open();
  const PlayerState &state = form->State();
  TickAt(0);
  TickAt(4); // "kle", then twelve beats of music
  TickAt(8);
  EXPECT_EQ(state.pageText.find("Up above"), std::string::npos);
  EXPECT_GT(HighlightAbove(*form), 10) << "the words are shown";
  EXPECT_EQ(state.countIn.words.rfind("Up", 0), 0u) << state.countIn.words;
  for (std::int32_t position = 9; position <= 53; ++position) {
    TickAt(position);
  }
  // The line has come: the page shows it, the room above holds no words.
  EXPECT_NE(state.pageText.find("Up above"), std::string::npos);
  EXPECT_EQ(HighlightAbove(*form), 0);
}

// Without the count-in the gap shows the plain page alone.
TEST_F(CountInWindowTest, WithoutTheCountInNoWordsAreShown) {
  Store(settings::kOptions, settings::kNumLines, "1");
  Store(settings::kPlayer, settings::kCountIn, "False");
  auto form = Open();
  TickAt(0);
  TickAt(4);
  TickAt(8);
  EXPECT_EQ(HighlightAbove(*form), 0);
  EXPECT_TRUE(form->State().countIn.words.empty());
}

} // namespace
} // namespace cantalo
