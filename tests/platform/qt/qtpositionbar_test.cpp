/*
 * Checks when a vertical scroll bar tells its listener of Scroll and Change, and how much of
 * itself it repaints. The listener writes each event as text with the bar's value and the nesting
 * depth at that moment, so comparing one list checks number, order, values and nesting together. A
 * test first brings the bar to a starting value and then clears the list, because that set can
 * record a Change of its own.
 */
#include "platform/qt/qtpositionbar.h"
#include "support/paintareas.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using ::testing::ElementsAre;

// Records each event with the bar's value and how deep inside other Change
// runs it came; a test may give Change work of its own.
class Events : public PositionBarListener {
public:
  explicit Events(const PositionBar &bar) : bar_(bar) {}

  void Scroll() override { seen.push_back("Scroll " + Now()); }
  void Change() override {
    seen.push_back("Change " + Now() + " depth " + std::to_string(depth_));
    // The entry is written before the depth goes up and before the test's own work runs, so an
    // outer Change stands in the list ahead of the ones it causes, each a level deeper.
    ++depth_;
    // Calling an empty std::function throws, and most tests leave this one unset.
    if (onChange) {
      onChange();
    }
    --depth_;
  }

  std::vector<std::string> seen;
  std::function<void()> onChange;

private:
  std::string Now() const { return std::to_string(bar_.Value()); }
  const PositionBar &bar_;
  int depth_ = 0;
};

class QtPositionBarTest : public ::testing::Test {
protected:
  QtPositionBarTest() : events(bar) {
    // The size is fixed here because the part rectangles, and so the points the tests click,
    // follow from it. The listener is set last, so the setup records nothing.
    bar.resize(17, 201);
    bar.SetMax(20);
    bar.SetListener(&events);
  }

  // Where a part of the bar is, as its style draws it.
  QRect Part(QStyle::SubControl part) const {
    // The option is filled by hand because QScrollBar keeps its own initStyleOption protected. It
    // is built afresh on each call, as the thumb and the track on either side of it move with the
    // slider position; a rectangle kept from before a move is out of date.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Vertical;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part,
                                       &bar);
  }

  QtPositionBar bar;
  // Declared after the bar, whose reference it keeps, so it is destroyed first.
  Events events;
};

TEST_F(QtPositionBarTest, ASetThatChangesTheValueRunsChangeBeforeItReturns) {
  bar.SetValue(5);
  // No events are processed between the set and this check, so a Change delivered through the
  // event queue would come too late.
  EXPECT_THAT(events.seen, ElementsAre("Change 5 depth 0"));
  EXPECT_EQ(bar.Value(), 5);
}

TEST_F(QtPositionBarTest, ASetToTheSameValueRunsNothing) {
  bar.SetValue(5);
  events.seen.clear();
  bar.SetValue(5);
  EXPECT_TRUE(events.seen.empty());
}

TEST_F(QtPositionBarTest, AValueOutsideTheRangeIsBroughtIntoIt) {
  struct Case {
    int set;
    int value;
  };
  const Case cases[] = {{-1, 0}, {-2, 0}, {21, 20}, {40000, 20}};
  for (const Case &c : cases) {
    // Starting from 10, inside the range 0 to 20, makes each row a real move, so exactly one event
    // is due: 40000 becomes 20 in one step, not a set followed by a correction.
    bar.SetValue(10);
    events.seen.clear();
    bar.SetValue(c.set);
    EXPECT_EQ(bar.Value(), c.value) << c.set;
    EXPECT_EQ(events.seen.size(), 1u) << c.set;
  }
  // Already at the bound: nothing runs.
  bar.SetValue(0);
  events.seen.clear();
  bar.SetValue(-1);
  EXPECT_TRUE(events.seen.empty());
}

TEST_F(QtPositionBarTest, ASetFromInsideChangeRunsChangeNested) {
  bar.SetValue(8);
  events.seen.clear();
  // The seek's step back: the first Change sets one less, once.
  bool stepped = false;
  events.onChange = [&] {
    if (!stepped) {
      // Set before the inner SetValue, which runs this same function again before it returns;
      // otherwise each nested Change would step one lower, down to 0.
      stepped = true;
      bar.SetValue(bar.Value() - 1);
      events.seen.push_back("back in outer at " + std::to_string(bar.Value()));
    }
  };
  bar.SetValue(9);
  // The set to 9 records depth 0, its step back to 8 records depth 1, and the outer run then
  // already reads 8.
  EXPECT_THAT(events.seen, ElementsAre("Change 9 depth 0", "Change 8 depth 1",
                                       "back in outer at 8"));
}

TEST_F(QtPositionBarTest, ARangeChangeThatMovesTheValueRunsChange) {
  bar.SetValue(15);
  events.seen.clear();
  // 15 lies above the new maximum, so the value drops to 10 and is reported.
  bar.SetMax(10);
  EXPECT_THAT(events.seen, ElementsAre("Change 10 depth 0"));
  events.seen.clear();
  // Widening the range leaves the value at 10; it does not go back to 15, so there is nothing to
  // tell.
  bar.SetMax(30);
  bar.SetMin(0);
  EXPECT_TRUE(events.seen.empty());
}

TEST_F(QtPositionBarTest, ArrowAndTrackClicksGiveChange) {
  bar.show();
  bar.SetValue(10);
  events.seen.clear();
  QTest::mouseClick(&bar, Qt::LeftButton, {},
                    Part(QStyle::SC_ScrollBarAddLine).center());
  QTest::mouseClick(&bar, Qt::LeftButton, {},
                    Part(QStyle::SC_ScrollBarSubLine).center());
  QTest::mouseClick(&bar, Qt::LeftButton, {},
                    Part(QStyle::SC_ScrollBarSubLine).center());
  // The track below the thumb: a page, which is one syllable.
  const QRect below = Part(QStyle::SC_ScrollBarAddPage);
  // The rectangle was asked for after the earlier clicks, with the value at 9, so its centre lies
  // below the thumb's present place. The page step takes 9 to 10.
  QTest::mouseClick(&bar, Qt::LeftButton, {}, below.center());
  EXPECT_THAT(events.seen,
              ElementsAre("Change 11 depth 0", "Change 10 depth 0",
                          "Change 9 depth 0", "Change 10 depth 0"));
}

TEST_F(QtPositionBarTest, DraggingTheThumbScrollsThenChangesOnceWhenDropped) {
  bar.show();
  bar.SetValue(2);
  events.seen.clear();
  const QRect thumb = Part(QStyle::SC_ScrollBarSlider);
  const QRect groove = Part(QStyle::SC_ScrollBarGroove);
  const QPoint start = thumb.center();
  QTest::mousePress(&bar, Qt::LeftButton, {}, start);
  // Four moves of a tenth of the groove each; the release below is at the point of the last move,
  // so the drop adds no distance.
  for (int step = 1; step <= 4; ++step) {
    QTest::mouseMove(&bar, start + QPoint(0, step * groove.height() / 10));
  }
  QTest::mouseRelease(&bar, Qt::LeftButton, {},
                      start + QPoint(0, 4 * groove.height() / 10));
  ASSERT_GE(events.seen.size(), 2u);
  // Where the thumb lands depends on the style's measures, so the test asks only for a value above
  // 2 and builds the expected text from what the bar reports.
  const int dropped = bar.Value();
  EXPECT_GT(dropped, 2);
  // Scroll while dragging, the value unchanged; one Change at the drop.
  for (std::size_t i = 0; i + 1 < events.seen.size(); ++i) {
    EXPECT_EQ(events.seen[i], "Scroll 2") << i;
  }
  EXPECT_EQ(events.seen.back(),
            "Change " + std::to_string(dropped) + " depth 0");
}

TEST_F(QtPositionBarTest, TakesTheFocusAndMovesWithTheArrowKeys) {
  bar.show();
  bar.activateWindow();
  bar.setFocus();
  EXPECT_EQ(bar.focusPolicy(), Qt::StrongFocus);
  bar.SetValue(5);
  events.seen.clear();
  QTest::keyClick(&bar, Qt::Key_Down);
  QTest::keyClick(&bar, Qt::Key_Down);
  QTest::keyClick(&bar, Qt::Key_Up);
  QTest::keyClick(&bar, Qt::Key_PageDown);
  // From 5 the keys give 6, 7, 6 and 7: Page Down moves by one, just as an arrow does.
  EXPECT_THAT(events.seen, ElementsAre("Change 6 depth 0", "Change 7 depth 0",
                                       "Change 6 depth 0", "Change 7 depth 0"));
}

TEST_F(QtPositionBarTest,
       AMoveOfTheValueRepaintsOnlyTheThumbsPlacesAndShowsWhatAWholePaintShows) {
  // With 1000 steps on a bar 201 pixels high, one step moves the thumb by less than a pixel, so
  // the old and new places nearly coincide and a small repaint is enough.
  bar.SetMax(1000);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  bar.SetValue(500);
  // Delivers the paint due for the jump to 500 before the filter is installed, so that it is not
  // counted among the small ones.
  QCoreApplication::processEvents();
  PaintAreas paints;
  bar.installEventFilter(&paints);
  for (int value = 501; value <= 510; ++value) {
    bar.SetValue(value);
    // Qt merges pending updates into one paint event, so each step is painted before the next is
    // made.
    QCoreApplication::processEvents();
  }
  ASSERT_FALSE(paints.areas.empty());
  for (const QRect &area : paints.areas) {
    EXPECT_LT(area.height(), bar.height() / 2);
  }
  EXPECT_TRUE(
      paints.areas.back().contains(Part(QStyle::SC_ScrollBarSlider)));
  // What the screen shows is what the bar painted whole shows.
  const QImage shown =
      bar.screen()->grabWindow(bar.winId()).toImage().convertToFormat(
          QImage::Format_RGB32);
  // grab draws the whole bar afresh, while grabWindow reads what the partial paints left on the
  // screen; a strip they missed shows as a difference. Both are brought to one format so that the
  // pixels can be compared.
  const QImage whole = bar.grab().toImage().convertToFormat(
      QImage::Format_RGB32);
  EXPECT_EQ(shown, whole);
  // An end reached: the whole bar.
  paints.areas.clear();
  bar.SetValue(1000);
  QCoreApplication::processEvents();
  ASSERT_FALSE(paints.areas.empty());
  EXPECT_EQ(paints.areas.back(), bar.rect());
}

} // namespace
} // namespace cantalo
