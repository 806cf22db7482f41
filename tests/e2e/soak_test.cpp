// The transport soak: ten thousand seeded random operations of a user and of
// the music on the real player window (offscreen) with the real FluidSynth
// device on its manual clock and a fake millisecond clock for the ball: play,
// pause, rewind, clicks and drags of the position bar, resizes, minimise and
// restore, and ticks. After each, the window's invariants are checked.
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/qt/mmcontrol.h"
#include "platform/qt/qtcolour.h"
#include "platform/qt/qtpositionbar.h"
#include "platform/qt/qtsurface.h"
#include "player/ui/form3.h"

#include "e2e/bar.h"
#include "support/corpus.h"
#include "testkit/fakeclock.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>

namespace cantalo {
namespace {

using testing::FakeClock;
using testing::MemorySettingsBacking;
using testing::RecordingMessageBox;

enum Op {
  kPlay,
  kPause,
  kRewind,
  kClickBar,
  kDragBar,
  kResize,
  kMinimise,
  kTick,
  kOpCount
};
constexpr std::array<const char *, kOpCount> kOpNames = {
    "play",     "pause",  "rewind",           "click bar",
    "drag bar", "resize", "minimise/restore", "tick"};
// How often each operation is drawn, out of the sum: ticks are the most
// common, as they are in a song.
constexpr std::array<unsigned, kOpCount> kWeights = {8, 5, 3, 6, 5, 3, 2, 28};

// How many separate highlight boxes the lyric surface shows: runs of columns
// holding the highlight colour, gaps of a few pixels (a glyph's stroke over
// the box) closed up.
int HighlightBoxes(const QImage &image, QRgb highlight) {
  std::vector<bool> column(static_cast<std::size_t>(image.width()), false);
  const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < pixels.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      if ((line[x] & 0xFFFFFFu) == (highlight & 0xFFFFFFu)) {
        column[static_cast<std::size_t>(x)] = true;
      }
    }
  }
  int boxes = 0;
  int gap = 1000;
  for (bool marked : column) {
    if (marked) {
      if (gap > 3) {
        ++boxes;
      }
      gap = 0;
    } else {
      ++gap;
    }
  }
  return boxes;
}

TEST(HighlightBoxes, TellsOneBoxUnderItsTextFromTwo) {
  QImage image(200, 40, QImage::Format_RGB32);
  image.fill(Qt::lightGray);
  const QRgb yellow = qRgb(255, 255, 0);
  QPainter painter(&image);
  painter.fillRect(10, 5, 40, 20, QColor(yellow));
  // A glyph's stroke across the box leaves it one box.
  painter.fillRect(20, 5, 2, 20, Qt::black);
  painter.end();
  EXPECT_EQ(HighlightBoxes(image, yellow), 1);
  painter.begin(&image);
  painter.fillRect(80, 5, 30, 20, QColor(yellow));
  painter.end();
  EXPECT_EQ(HighlightBoxes(image, yellow), 2);
  image.fill(Qt::lightGray);
  EXPECT_EQ(HighlightBoxes(image, yellow), 0);
}

class TransportSoak : public ::testing::Test {
protected:
  MemorySettingsBacking store;
  RecordingMessageBox messages;
  FakeClock clock;
  SoundFontNotice notice;

  // Ten thousand operations on the song `fileName` in `folder`, drawn from
  // `kSeed`.
  void Soak(const std::string &folder, const std::string &fileName,
            std::uint32_t kSeed);
};

void TransportSoak::Soak(const std::string &folder, const std::string &fileName,
                         std::uint32_t kSeed) {
  constexpr int kOperations = 10000;
  ManualClockOutput manual;
  FluidSynthSequencer device(messages, notice, {}, manual);
  clock.Set(1000);
  Form3 player(store, messages, device, clock);
  const Form3Source source{folder, fileName, "", {}};
  ASSERT_EQ(player.Load(source).Code(), Outcome::kDone);
  player.show();
  QApplication::processEvents();

  const PlayerState &state = player.State();
  ASSERT_TRUE(state.songRead);
  auto *control = player.findChild<MMControl *>("MMControl1");
  auto *bar = player.findChild<QtPositionBar *>("VScroll1");
  auto *surface = player.findChild<QtSurface *>("Picture1");
  ASSERT_NE(control, nullptr);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(surface, nullptr);
  const int last = state.syllables.Upper(); // N + 1
  const QRgb highlight = ToQColor(state.options.highlightColor).rgb();

  std::mt19937 random(kSeed);
  const auto below = [&random](unsigned n) {
    return static_cast<int>(random() % n);
  };
  unsigned weightSum = 0;
  for (unsigned weight : kWeights) {
    weightSum += weight;
  }
  std::array<int, kOpCount> done{};
  long checks = 0;
  int highlightSeen = 0;
  bool minimised = false;

  for (int step = 0; step < kOperations; ++step) {
    // Drawn by weight; a minimised window only hears the music or is
    // restored.
    auto pick = static_cast<unsigned>(random() % weightSum);
    int op = 0;
    while (pick >= kWeights[static_cast<std::size_t>(op)]) {
      pick -= kWeights[static_cast<std::size_t>(op)];
      ++op;
    }
    if (minimised && op != kTick) {
      op = kMinimise;
    }
    bool ticked = false;
    switch (op) {
    case kPlay:
      control->PlayButton()->click();
      break;
    case kPause:
      control->PauseButton()->click();
      break;
    case kRewind:
      control->PrevButton()->click();
      break;
    case kClickBar: {
      static constexpr std::array<QStyle::SubControl, 4> kParts = {
          QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarSubPage,
          QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine};
      testing::ClickBar(*bar, kParts[static_cast<std::size_t>(below(4))]);
      break;
    }
    case kDragBar:
      testing::DragThumb(*bar, below(static_cast<unsigned>(bar->height())) -
                                   bar->height() / 2);
      break;
    case kResize:
      player.resize(300 + below(500), 250 + below(350));
      break;
    case kMinimise:
      if (minimised) {
        player.showNormal();
      } else {
        player.showMinimized();
      }
      minimised = !minimised;
      break;
    default: {
      const int ms = 1 + below(400);
      clock.Advance(ms);
      manual.Advance(ms);
      ticked = true;
      break;
    }
    }
    QApplication::processEvents();
    // The control refreshes its buttons from the device's mode on a timer
    // of its own; the soak refreshes them after each operation instead, so
    // that a run does not depend on how fast the machine is.
    control->RefreshButtons();
    ++done[static_cast<std::size_t>(op)];

    SCOPED_TRACE("operation " + std::to_string(step) + " (" +
                 kOpNames[static_cast<std::size_t>(op)] + "), seed " +
                 std::to_string(kSeed));
    // The invariants.
    ASSERT_GE(state.syllableIndex, -1);
    ASSERT_LE(state.syllableIndex, last + 1);
    ASSERT_EQ(bar->minimum(), 0);
    ASSERT_EQ(bar->maximum(), last);
    ASSERT_GE(bar->value(), 0);
    ASSERT_LE(bar->value(), last);
    ASSERT_GE(device.Position(), 0);
    ASSERT_LE(device.Position(), device.Length());
    ASSERT_GE(state.lineIndex, 0);
    ASSERT_LE(state.lineIndex, state.displayLines.Upper());
    const int boxes = HighlightBoxes(surface->Image(), highlight);
    ASSERT_LE(boxes, 1);
    highlightSeen += boxes;
    if (ticked && device.Mode() != SequencerMode::Playing) {
      ASSERT_EQ(device.UpdateInterval(), 0);
    }
    ASSERT_TRUE(messages.messages.empty()) << messages.messages[0].text;
    checks += 11;
  }

  std::cout << kOperations << " operations, " << checks
            << " invariant checks on " << fileName << ", seed " << kSeed << ":";
  for (int op = 0; op < kOpCount; ++op) {
    std::cout << " " << kOpNames[static_cast<std::size_t>(op)] << " "
              << done[static_cast<std::size_t>(op)] << ";";
  }
  std::cout << " a highlight shown after " << highlightSeen << "\n";
  // The soak reached the song's working states, not only its start.
  EXPECT_GT(done[kTick], kOperations / 3);
  EXPECT_GT(highlightSeen, kOperations / 10);
  player.close();
}

TEST_F(TransportSoak, TenThousandRandomOperationsOnTheDemoSong) {
  Soak(CANTALO_SOURCE_DIR "/demo", "twinkle.kar", 20261220);
}

TEST_F(TransportSoak, TenThousandRandomOperationsOnACorpusSong) {
  CANTALO_REQUIRE_CORPUS();
  Soak(testing::CorpusDir().string(), "bruce-springsteen-badlands.kar", 1215);
}

} // namespace
} // namespace cantalo
