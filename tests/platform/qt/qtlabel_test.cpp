/*
 * Checks how captions wrap, first through WrapLabelText with a given width and metrics, then
 * through a QtLabel that uses its own width and font. One test puts a label on a QtSurface and
 * reads pixels back from a grab, which covers placement, transparency and colour together. Widths
 * are measured at run time, so the wrapping cases don't depend on fixed pixel sizes.
 */
#include "platform/qt/qtcolour.h"
#include "platform/qt/qtlabel.h"
#include "platform/qt/qtsurface.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace cantalo {
namespace {

// Red is the lowest byte and blue the third, so ToQColor must convert before a comparison with a
// pixel.
constexpr Colour kRed = 0x000000FF;
constexpr Colour kBlue = 0x00FF0000;

TEST(WrapLabelText, BreaksAtCarriageReturnsAndWrapsAtSpaces) {
  const QFont font = ToQFont({"DejaVu Sans", 12, false, false});
  const QFontMetricsF metrics(font);
  // Exactly the width of "one two": a line that just fills the room must not wrap, while a further
  // word must.
  const double room = metrics.horizontalAdvance("one two");
  struct Case {
    QString caption;
    QStringList lines;
  };
  const Case cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"one\rtwo", {"one", "two"}},
      {"one two", {"one two"}},
      {"one two three", {"one two", "three"}},
      {"one two three four", {"one two", "three", "four"}},
      {"one   two three", {"one", "two", "three"}},
      {"unbreakableword two", {"unbreakableword", "two"}},
      {"a\r\rb", {"a", "", "b"}},
      {"     one two", {"     one", "two"}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(WrapLabelText(c.caption, room, metrics), c.lines)
        << c.caption.toStdString();
  }
}

TEST(QtLabel, ShowsItsCaptionTransparentlyOverTheSurface) {
  QtSurface surface;
  surface.resize(300, 200);
  surface.SetBackColor(kRed);
  QtLabel label(&surface);
  EXPECT_EQ(label.objectName(), "Label1");
  label.SetFont({"DejaVu Sans", 14, false, false});
  label.SetForeColor(kBlue);
  label.SetLeft(10);
  label.SetTop(20);
  label.SetWidth(200);
  label.SetHeight(100);
  label.SetCaption("\xC9t\xE9\rsecond line");
  label.SetVisible(true);
  surface.show();
  label.Refresh();
  EXPECT_EQ(label.Left(), 10);
  EXPECT_EQ(label.Top(), 20);
  EXPECT_EQ(label.Width(), 200);
  EXPECT_EQ(label.Height(), 100);
  EXPECT_TRUE(label.Visible());
  EXPECT_EQ(label.ShownLines(),
            QStringList({QString::fromUtf8("\u00C9t\u00E9"), "second line"}));

  const QImage shown = surface.grab().toImage();
  // Between the glyphs the surface shows; the glyphs are in the label's
  // colour.
  EXPECT_EQ(shown.pixel(12, 22), ToQColor(kRed).rgb());
  EXPECT_EQ(shown.pixel(205, 110), ToQColor(kRed).rgb());
  // Antialiased glyph edges blend with the red, so one pixel of pure blue is enough.
  bool blue = false;
  for (int y = 20; y < 120 && !blue; ++y) {
    for (int x = 10; x < 210 && !blue; ++x) {
      blue = shown.pixel(x, y) == ToQColor(kBlue).rgb();
    }
  }
  EXPECT_TRUE(blue);

  label.SetVisible(false);
  EXPECT_FALSE(label.Visible());
}

TEST(QtLabel, VisibleReadsWhatWasSetBeforeTheSurfaceIsShown) {
  QtSurface surface;
  QtLabel label(&surface);
  // The parent stays hidden, where QWidget::isVisible() would be false throughout; Visible() has
  // to report the setting itself.
  for (const bool visible : {true, false, true}) {
    label.SetVisible(visible);
    EXPECT_EQ(label.Visible(), visible);
  }
}

TEST(QtLabel, WrapsToItsWidth) {
  QtLabel label;
  label.SetFont({"DejaVu Sans", 12, false, false});
  const QFontMetricsF metrics(ToQFont(label.Font()), &label);
  // One pixel of slack keeps "la la" on a line if the fraction is lost.
  label.SetWidth(metrics.horizontalAdvance("la la") + 1);
  label.SetCaption("la la la");
  EXPECT_EQ(label.ShownLines(), QStringList({"la la", "la"}));
  EXPECT_EQ(label.Caption(), "la la la");
}

} // namespace
} // namespace cantalo
