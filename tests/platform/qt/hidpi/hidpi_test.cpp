// The lyric surface on high-DPI screens: its image has the screen's device
// pixels, text is drawn at that resolution, boxes, picture patches and the
// ball meet on whole device pixels, and the layout is the one of ratio 1.
#include "layout/composepage.h"
#include "layout/wraplines.h"
#include "platform/qt/qtcolour.h"
#include "platform/qt/qtpicture.h"
#include "platform/qt/qtsurface.h"

#include "testkit/syntheticsong.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace cantalo {
namespace {

// The screens' device-pixel ratios, set before the application starts: 1, 1.5
// and 2 on three screens, or one screen scaled as a whole.
const bool kRatiosSet = [] {
#ifdef CANTALO_TEST_SCALE_FACTOR
  qputenv("QT_SCALE_FACTOR", CANTALO_TEST_SCALE_FACTOR);
#else
  qputenv("QT_SCREEN_SCALE_FACTORS", "One=1;OneAndAHalf=1.5;Two=2");
#endif
  return true;
}();

constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kBlack = 0x00000000;
constexpr Colour kYellow = 0x0000FFFF;
constexpr Colour kRed = 0x000000FF;

QRgb Rgb(Colour colour) { return ToQColor(colour).rgb(); }

// A surface of `width` by `height` logical pixels, shown on `screen`.
std::unique_ptr<QtSurface> SurfaceOn(QScreen *screen, int width, int height) {
  auto surface = std::make_unique<QtSurface>();
  surface->winId();
  surface->windowHandle()->setScreen(screen);
  surface->move(screen->geometry().topLeft());
  surface->show();
  QCoreApplication::processEvents();
  // A move to another screen keeps the device size; the logical one is set
  // again.
  surface->resize(width, height);
  QCoreApplication::processEvents();
  surface->SetFont({"DejaVu Sans", 16, false, false});
  surface->SetBackColor(kWhite);
  surface->SetForeColor(kBlack);
  return surface;
}

// A picture of stripes one pixel wide, so any scaling or shift shows.
PictureHandle Stripes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(x, y,
                     (x + y) % 2 == 0 ? qRgb(200, 40, 40) : qRgb(40, 40, 200));
    }
  }
  return std::make_shared<QtPicture>(image, 96, 96);
}

// The widths, in device pixels, of the runs of ink along row `y` of `image`
// and the number of pixels between ground and full ink at their edges.
struct Runs {
  std::vector<int> widths;
  int partial = 0;
};

Runs InkRuns(const QImage &image, int y, QRgb ground) {
  Runs runs;
  int run = 0;
  for (int x = 0; x < image.width(); ++x) {
    const QRgb pixel = image.pixel(x, y);
    if (pixel != ground) {
      ++run;
      if (qGray(pixel) > 40) {
        ++runs.partial;
      }
    } else if (run > 0) {
      runs.widths.push_back(run);
      run = 0;
    }
  }
  return runs;
}

class HighDpi : public ::testing::Test {
protected:
  static QList<QScreen *> Screens() { return QGuiApplication::screens(); }
};

// On each screen the image is the surface's size in the screen's device
// pixels, and what the widget paints is that image, device pixel for device
// pixel.
TEST_F(HighDpi, TheImageHasTheScreensDevicePixels) {
  ASSERT_TRUE(kRatiosSet);
  for (QScreen *screen : Screens()) {
    const double ratio = screen->devicePixelRatio();
    SCOPED_TRACE(ratio);
    auto surface = SurfaceOn(screen, 301, 121);
    EXPECT_EQ(surface->devicePixelRatioF(), ratio);
    surface->SetCurrentX(10);
    surface->SetCurrentY(10);
    surface->Print("Twinkle");
    surface->Line(20, 60, 80, 90, kYellow);
    const QImage &image = surface->Image();
    EXPECT_EQ(image.devicePixelRatio(), ratio);
    EXPECT_EQ(image.width(), static_cast<int>(std::ceil(301 * ratio)));
    EXPECT_EQ(image.height(), static_cast<int>(std::ceil(121 * ratio)));
    // The measures stay logical.
    EXPECT_EQ(surface->ScaleWidth(), 301);
    EXPECT_EQ(surface->ScaleHeight(), 121);
    const QImage shown =
        surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), image.size());
    EXPECT_TRUE(shown == image.copy()) << "painted as drawn";
  }
}

// A glyph's stem is drawn at the screen's resolution: about `ratio` times as
// many device pixels wide as at ratio 1, with at most one pixel between
// ground and ink at each edge (an image scaled up would double those).
TEST_F(HighDpi, TextEdgesAreSharpAtEveryRatio) {
  for (QScreen *screen : Screens()) {
    const double ratio = screen->devicePixelRatio();
    SCOPED_TRACE(ratio);
    auto surface = SurfaceOn(screen, 200, 80);
    surface->SetFont({"DejaVu Sans", 40, false, false});
    surface->SetCurrentX(20);
    surface->SetCurrentY(0);
    surface->Print("l");
    const QImage &image = surface->Image();
    // A row through the middle of the stem.
    const int row = static_cast<int>(surface->TextHeight("") * 0.5 * ratio);
    const Runs runs = InkRuns(image, row, Rgb(kWhite));
    ASSERT_EQ(runs.widths.size(), 1u);
    // DejaVu Sans 40 pt: a stem of about 7.4 logical pixels.
    const QFontMetricsF metrics(ToQFont(surface->Font()), &image);
    const double stem = metrics.boundingRect(QStringLiteral("l")).width();
    EXPECT_NEAR(runs.widths[0], stem * ratio, 2.0);
    EXPECT_LE(runs.partial, 2);
  }
}

// Boxes, picture patches and the ball cover whole device pixels: a box and
// the patch that erases it meet exactly, so the ground comes back pixel for
// pixel, and a ball erased with its square of the picture leaves no trace.
TEST_F(HighDpi, BoxesPatchesAndTheBallMeetOnWholeDevicePixels) {
  for (QScreen *screen : Screens()) {
    const double ratio = screen->devicePixelRatio();
    SCOPED_TRACE(ratio);
    auto surface = SurfaceOn(screen, 160, 100);
    const PictureHandle picture = Stripes(120, 80);
    surface->SetPicture(picture);
    surface->Cls();
    const QImage ground = surface->Image().copy();
    if (ratio == std::floor(ratio)) {
      // At a whole ratio a pixel of the picture is a square of `ratio`
      // device pixels, its colour kept.
      const int side = static_cast<int>(ratio);
      EXPECT_EQ(ground.pixel(0, 0), qRgb(200, 40, 40));
      EXPECT_EQ(ground.pixel(side - 1, side - 1), qRgb(200, 40, 40));
      EXPECT_EQ(ground.pixel(side, 0), qRgb(40, 40, 200));
    }

    // A box from (3, 5) to (10, 20), both corners included.
    surface->Line(3, 5, 10, 20, kYellow);
    const QImage boxed = surface->Image();
    const auto device = [ratio](int logical) {
      return static_cast<int>(std::floor(logical * ratio + 0.5));
    };
    const int top = device(5) + 1;
    EXPECT_EQ(boxed.pixel(device(3), top), Rgb(kYellow));
    EXPECT_EQ(boxed.pixel(device(11) - 1, top), Rgb(kYellow));
    EXPECT_EQ(boxed.pixel(device(3) - 1, top),
              ground.pixel(device(3) - 1, top));
    EXPECT_EQ(boxed.pixel(device(11), top), ground.pixel(device(11), top));
    // Erased as the highlight is: a box in the back colour, then the
    // picture's patch over the same rectangle.
    surface->Line(3, 5, 10, 20, kWhite);
    surface->PaintPicture(picture, 3, 5, 8, 16, 3, 5, 8, 16);
    EXPECT_TRUE(surface->Image() == ground) << "the box leaves no trace";

    // The ball, erased as the ball is: a disc in the back colour and the
    // picture under its square of side 2r + 1.
    surface->SetFillColor(kRed);
    surface->Circle(40, 30, 6, kRed);
    EXPECT_FALSE(surface->Image() == ground);
    surface->SetFillColor(kWhite);
    surface->Circle(40, 30, 6, kWhite);
    surface->PaintPicture(picture, 34, 24, 13, 13, 34, 24, 13, 13);
    EXPECT_TRUE(surface->Image() == ground) << "the ball leaves no trace";
  }
}

// The layout does not change with the ratio: the same widths, the same
// display lines and marks, the same pages and page top as on the screen of
// ratio 1.
TEST_F(HighDpi, LinesAndPagesAreTheSameAsAtRatioOne) {
  QScreen *plain = nullptr;
  for (QScreen *screen : Screens()) {
    if (screen->devicePixelRatio() == 1) {
      plain = screen;
    }
  }
  if (plain == nullptr) {
    GTEST_SKIP() << "no screen of ratio 1 to compare with";
  }
  struct Layout {
    std::vector<std::string> lines;
    std::vector<std::int16_t> kinds;
    std::vector<std::string> pages;
    std::int16_t top = 0;
    double width = 0;
  };
  const auto layOut = [](QtSurface &surface) {
    SyllableArray syllables = testing::MakeSyntheticSong(600, 9);
    LyricLineArray sourceLines;
    LyricLineArray displayLines;
    BuildSourceLines(syllables, sourceLines);
    std::int16_t lineIndex = 0;
    WrapLines(surface, syllables, sourceLines, displayLines, lineIndex, 0);
    Layout layout;
    for (int k = 1; k <= displayLines.Upper(); ++k) {
      layout.lines.push_back(displayLines[k].text);
      layout.pages.push_back(ComposePage(surface, displayLines, k, -1));
    }
    for (int s = 0; s <= syllables.Upper(); ++s) {
      layout.kinds.push_back(syllables[s].kind);
    }
    layout.top = PageTop(surface, 3, 1);
    layout.width = surface.TextWidth("Twinkle, twinkle, little star,");
    return layout;
  };
  auto reference = SurfaceOn(plain, 420, 300);
  const Layout expected = layOut(*reference);
  ASSERT_GT(expected.lines.size(), 80u) << "lines were wrapped";
  for (QScreen *screen : Screens()) {
    SCOPED_TRACE(screen->devicePixelRatio());
    auto surface = SurfaceOn(screen, 420, 300);
    const Layout got = layOut(*surface);
    EXPECT_EQ(got.width, expected.width);
    EXPECT_EQ(got.lines, expected.lines);
    EXPECT_EQ(got.kinds, expected.kinds);
    EXPECT_EQ(got.pages, expected.pages);
    EXPECT_EQ(got.top, expected.top);
  }
}

} // namespace
} // namespace cantalo
