#include "platform/qt/qtcolour.h"
#include "platform/qt/qtsurface.h"
#include "support/paintareas.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace cantalo {
namespace {

// What LoadPicture gave: the picture and the outcome's code.
struct Loaded {
  PictureHandle picture;
  int error = 0;
};

Loaded Load(Surface &surface, const std::string &file) {
  Loaded loaded;
  loaded.error = surface.LoadPicture(file, loaded.picture).Code();
  return loaded;
}

// The bytes run blue, green, red from high to low, so 0x000000FF is pure red. Magenta reads the
// same either way round.
constexpr Colour kRed = 0x000000FF;
constexpr Colour kGreen = 0x0000FF00;
constexpr Colour kBlue = 0x00FF0000;
constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kMagenta = 0x00FF00FF;

// QColor::rgb() gives an alpha of 255, so a match with an image pixel also means that the pixel is
// opaque.
QRgb Rgb(Colour colour) { return ToQColor(colour).rgb(); }

class QtSurfaceTest : public ::testing::Test {
protected:
  QtSurfaceTest() {
    surface.resize(200, 120);
    surface.SetFont({"DejaVu Sans", 16, false, false});
    surface.SetBackColor(kWhite);
  }

  // Reads the image behind the widget, so no window has to be shown and no paint event has to run
  // first.
  QRgb PixelAt(int x, int y) const { return surface.Image().pixel(x, y); }

  // Whether any pixel of the rectangle differs from the background.
  bool InkIn(QRect area) const {
    // QRect's bottom() and right() are the last row and column inside it, hence the <=. A
    // rectangle at x = 0 with width 95 is searched from 0 to 94.
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (PixelAt(x, y) != Rgb(kWhite)) {
          return true;
        }
      }
    }
    return false;
  }

  // The file name is fixed, so a second call in one test overwrites the first picture. BMP stores
  // the pixels without loss, which the exact colour comparisons need.
  std::string SavePicture(const QImage &image) {
    const QString path = dir.filePath("picture.bmp");
    // EXPECT rather than ASSERT, since ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(image.save(path, "BMP"));
    return path.toStdString();
  }

  // A saved 40 x 40 picture: magenta on the left half, blue on the right.
  std::string TwoColourPicture() {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(ToQColor(kMagenta));
    // The temporary painter ends with this statement, so the image is complete before it is saved.
    // Columns 0 to 19 stay magenta, 20 to 39 become blue.
    QPainter(&image).fillRect(20, 0, 20, 40, ToQColor(kBlue));
    return SavePicture(image);
  }

  // Removes the folder and the pictures in it when the test is over.
  QTemporaryDir dir;
  QtSurface surface;
};

TEST_F(QtSurfaceTest, TextHeightIsOneLineMoreThanTheCarriageReturns) {
  // The metrics are taken for the surface's image, so that both sides work at the same resolution.
  const double line =
      QFontMetricsF(surface.DrawingFont(), &surface.Image()).height();
  ASSERT_GT(line, 0);
  struct Case {
    const char *text;
    double lines;
  };
  // An empty text still has one line, and a return at the end opens another: "one\rtwo\rthree\r"
  // has three returns and so four lines.
  const Case cases[] = {{"", 1},
                        {"Sam", 1},
                        {"a\rb", 2},
                        {"\r\r\r", 4},
                        {"one\rtwo\rthree\r", 4}};
  for (const auto &c : cases) {
    EXPECT_DOUBLE_EQ(surface.TextHeight(c.text), c.lines * line) << c.text;
  }
}

TEST_F(QtSurfaceTest, TextWidthCountsTrailingSpaces) {
  const double word = surface.TextWidth("Sam");
  const double space = surface.TextWidth(" ");
  ASSERT_GT(space, 0);
  // The sum of separately measured advances may differ from the whole in the last digits, hence
  // the tolerance.
  EXPECT_NEAR(surface.TextWidth("Sam  "), word + 2 * space, 0.01);
  EXPECT_NEAR(surface.TextWidth("     "), 5 * space, 0.01);
  EXPECT_EQ(surface.TextWidth(""), 0);
}

TEST_F(QtSurfaceTest, TextWidthMeasuredAgainOrAfterAFontChangeIsTheFonts) {
  // Widths are kept per font: the same text measured again gives the font's
  // width, and after a change of font the new font's.
  const QFontMetricsF small(surface.DrawingFont(), &surface.Image());
  const std::string text = "Hello world ";
  EXPECT_EQ(surface.TextWidth(text), small.horizontalAdvance("Hello world "));
  EXPECT_EQ(surface.TextWidth(text), small.horizontalAdvance("Hello world "));
  surface.SetFont({"DejaVu Sans", 32, true, false});
  const QFontMetricsF large(surface.DrawingFont(), &surface.Image());
  EXPECT_EQ(surface.TextWidth(text), large.horizontalAdvance("Hello world "));
  EXPECT_GT(surface.TextWidth(text), small.horizontalAdvance("Hello world "));
  // The resize gives the surface an image of another size; the font and the widths measured with
  // it must carry over.
  surface.resize(400, 120);
  EXPECT_EQ(surface.TextWidth(text), large.horizontalAdvance("Hello world "));
}

TEST_F(QtSurfaceTest, WidthsStayTheFontsWhenMoreIsMeasuredThanIsKept) {
  // More distinct texts than the kept widths hold (several megabytes): the
  // oldest are forgotten, the latest kept, and every width measured again,
  // early or late, is still the font's.
  const QFontMetricsF metrics(surface.DrawingFont(), &surface.Image());
  // The number makes the texts distinct, and zero to six letters after it vary the length: 9 gives
  // "w9aa", 14 gives "w14".
  const auto text = [](int i) {
    return "w" + std::to_string(i) +
           std::string(static_cast<std::size_t>(i % 7), 'a');
  };
  constexpr int kTexts = 150000;
  for (int i = 0; i < kTexts; ++i) {
    surface.TextWidth(text(i));
  }
  // The first two are the oldest texts, the last two the latest, with two from between. Each is
  // asked for twice, so that a width measured anew and the one then kept from it are both
  // compared.
  for (const int i : {0, 1, kTexts / 3, kTexts / 2, kTexts - 2, kTexts - 1}) {
    const std::string t = text(i);
    const QString shown = QString::fromStdString(t);
    EXPECT_EQ(surface.TextWidth(t), metrics.horizontalAdvance(shown)) << t;
    EXPECT_EQ(surface.TextWidth(t), metrics.horizontalAdvance(shown)) << t;
  }
}

TEST_F(QtSurfaceTest, CharWidthIsTheGlyphsAdvance) {
  const QFontMetricsF metrics(surface.DrawingFont(), &surface.Image());
  EXPECT_EQ(surface.CharWidth('W'), metrics.horizontalAdvance(QChar('W')));
  // Song bytes are Windows-1252: 0x80 is the euro sign.
  EXPECT_EQ(surface.CharWidth('\x80'),
            metrics.horizontalAdvance(QChar(0x20AC)));
}

TEST_F(QtSurfaceTest, PrintStartsEachLineAfterACarriageReturnAtTheLeftEdge) {
  // The cast drops any fraction of the line height, so the rectangles below stop a pixel or more
  // short of the line's edge and don't catch ink from the neighbouring line.
  const int line = static_cast<int>(surface.TextHeight("A"));
  surface.SetCurrentX(100);
  surface.SetCurrentY(0);
  surface.Print("W\rW");
  // The first line stands at x = 100, the second at x = 0, one line lower.
  EXPECT_FALSE(InkIn(QRect(0, 0, 95, line - 1)));
  EXPECT_TRUE(InkIn(QRect(100, 0, 40, line - 1)));
  EXPECT_TRUE(InkIn(QRect(0, line, 40, line - 1)));
  EXPECT_FALSE(InkIn(QRect(100, line + 1, 60, line - 2)));
  // Without a return at the end, the current point stays behind the last glyph, at the top of the
  // second line.
  EXPECT_DOUBLE_EQ(surface.CurrentX(), surface.TextWidth("W"));
  EXPECT_DOUBLE_EQ(surface.CurrentY(), surface.TextHeight("W"));
}

// Syllables are measured one by one and the line is printed whole: without
// kerning the widths add up to the line's, and a syllable printed again at
// the sum of the widths before it lands on the line's own glyphs.
TEST_F(QtSurfaceTest, SyllableWidthsAddUpToThePrintedLine) {
  const std::pair<const char *, const char *> pairs[] = {
      {"A", "V"}, {"T", "o"}, {"W", "a"}, {"Y", "ou "}, {"f", "i"}};
  for (const auto &[first, second] : pairs) {
    SCOPED_TRACE(std::string(first) + second);
    const std::string whole = std::string(first) + second;
    EXPECT_NEAR(surface.TextWidth(first) + surface.TextWidth(second),
                surface.TextWidth(whole), 1e-9);
    surface.Cls();
    surface.SetCurrentX(10);
    surface.SetCurrentY(10);
    surface.Print(whole);
    const QImage line = surface.Image().copy();
    surface.Cls();
    surface.SetCurrentX(10);
    surface.SetCurrentY(10);
    surface.Print(first);
    surface.SetCurrentX(10 + surface.TextWidth(first));
    surface.SetCurrentY(10);
    surface.Print(second);
    EXPECT_EQ(surface.Image(), line);
  }
}

TEST_F(QtSurfaceTest, PrintDrawsGlyphsOnlyOverABox) {
  // The box spans the full width and rows 0 to 40, so the text at (10, 5) lies wholly on red.
  surface.Line(0, 0, 199, 40, kRed);
  surface.SetForeColor(kBlue);
  surface.SetCurrentX(10);
  surface.SetCurrentY(5);
  surface.Print("ii");
  // The box shows between and around the glyphs.
  EXPECT_EQ(PixelAt(5, 5), Rgb(kRed));
  EXPECT_EQ(PixelAt(150, 20), Rgb(kRed));
}

TEST_F(QtSurfaceTest, BoxCoversBothCornersAndSetsFillColour) {
  // The corners are given lower right first. The box still covers columns 10 to 20 and rows 10 to
  // 15, both ends included, and the pixels just outside stay white.
  surface.Line(20, 15, 10, 10, kRed);
  EXPECT_EQ(PixelAt(10, 10), Rgb(kRed));
  EXPECT_EQ(PixelAt(20, 15), Rgb(kRed));
  EXPECT_EQ(PixelAt(15, 12), Rgb(kRed));
  EXPECT_EQ(PixelAt(21, 15), Rgb(kWhite));
  EXPECT_EQ(PixelAt(9, 10), Rgb(kWhite));
  EXPECT_EQ(PixelAt(10, 16), Rgb(kWhite));
  EXPECT_EQ(PixelAt(10, 9), Rgb(kWhite));
  // The box leaves two things behind for later calls: its colour as the fill colour, and the
  // second corner as it was passed, here (10, 10), as the current point.
  EXPECT_EQ(surface.FillColor(), kRed);
  EXPECT_EQ(surface.CurrentX(), 10);
  EXPECT_EQ(surface.CurrentY(), 10);
}

TEST_F(QtSurfaceTest, DiscIsFilledAndOutlinedWithinItsSquare) {
  surface.SetFillColor(kBlue);
  // The inside takes the fill colour set before, the outline the colour passed here. Radius 10
  // around (50, 60) reaches columns 40 to 60 and rows 50 to 70.
  surface.Circle(50, 60, 10, kRed);
  EXPECT_EQ(PixelAt(50, 60), Rgb(kBlue));
  EXPECT_EQ(PixelAt(55, 60), Rgb(kBlue));
  // The outline on the square's sides, nothing outside the square of 21.
  EXPECT_EQ(PixelAt(60, 60), Rgb(kRed));
  EXPECT_EQ(PixelAt(40, 60), Rgb(kRed));
  EXPECT_EQ(PixelAt(50, 50), Rgb(kRed));
  EXPECT_EQ(PixelAt(50, 70), Rgb(kRed));
  EXPECT_EQ(PixelAt(61, 60), Rgb(kWhite));
  EXPECT_EQ(PixelAt(39, 60), Rgb(kWhite));
  EXPECT_EQ(PixelAt(50, 71), Rgb(kWhite));
  EXPECT_EQ(PixelAt(50, 49), Rgb(kWhite));
  // The square's corners lie outside the disc.
  EXPECT_EQ(PixelAt(41, 51), Rgb(kWhite));
  EXPECT_EQ(surface.CurrentX(), 50);
  EXPECT_EQ(surface.CurrentY(), 60);
}

// The ball is erased and drawn again at every tick: whatever the surface
// leaves undrawn for a while, the picture it shows is the one every circle
// drawn in turn gives.
TEST_F(QtSurfaceTest, CirclesDrawnAgainInPlaceShowWhatEachDrawingGives) {
  // One circle with the fill colour to set before it.
  struct Step {
    double x, y, radius;
    Colour fill, pen;
  };
  struct Case {
    const char *what;
    std::vector<Step> steps;
    // A line drawn over the circles after this many steps; -1: none.
    int lineAfter = -1;
    // The surface resized to 30 x 30 and back after this many; -1: none.
    int shrinkAfter = -1;
  };
  // Erasing is the same circle in the background colour, so that a ball and its erasure cover the
  // same pixels.
  const Step ball{50, 40, 6, kBlue, kBlue};
  const Step erase{50, 40, 6, kWhite, kWhite};
  const Step moved{53, 40, 6, kBlue, kBlue};
  const Step eraseMoved{53, 40, 6, kWhite, kWhite};
  // With radius 0 a single pixel in the pen colour is expected; the white fill must not show.
  const Step dot{50, 40, 0, kWhite, kRed};
  // The line case checks that erasing takes away just the disc: the ball reaches from column 44 to
  // 56, the line from 40 to 60, so its ends must remain. In the resize case the second ball equals
  // the first but must be drawn all the same, since the first was cut off.
  const std::vector<Case> cases = {
      {"the ball in place", {ball, erase, ball, erase, ball}},
      {"erased at the end", {ball, erase, ball, erase}},
      {"moved", {ball, erase, moved, eraseMoved, moved}},
      {"a line over it, then erased", {ball, erase, ball, erase}, 3},
      {"cut off by a resize, drawn again", {ball, ball}, -1, 1},
      {"a dot, then the ball", {dot, ball, erase, dot}},
  };
  for (const Case &c : cases) {
    QtSurface drawn;
    drawn.resize(100, 80);
    drawn.SetBackColor(kWhite);
    // The reference: the same steps drawn at once with plain QPainter calls, none of them put off
    // or left out.
    QImage expected(100, 80, QImage::Format_RGB32);
    expected.fill(ToQColor(kWhite));
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step &step = c.steps[i];
      drawn.SetFillColor(step.fill);
      drawn.Circle(step.x, step.y, step.radius, step.pen);
      QPainter painter(&expected);
      const int r = static_cast<int>(step.radius);
      // drawEllipse would get an empty rectangle for radius 0, so the dot is drawn as a point.
      if (r == 0) {
        painter.setPen(ToQColor(step.pen));
        painter.drawPoint(static_cast<int>(step.x), static_cast<int>(step.y));
      } else {
        // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
        painter.setPen(QPen(ToQColor(step.pen), 0));
        painter.setBrush(ToQColor(step.fill));
        // The outline adds a pixel to the right and below, so a rectangle 2 * r wide covers 2 * r
        // + 1 pixels: for x = 50 and r = 6, columns 44 to 56.
        painter.drawEllipse(QRect(static_cast<int>(step.x) - r,
                                  static_cast<int>(step.y) - r, 2 * r, 2 * r));
      }
      // Ended here because an image takes one painter at a time and the fills below open their
      // own.
      painter.end();
      // The count of steps done is at least 1 here, so -1 never matches.
      if (static_cast<int>(i) + 1 == c.lineAfter) {
        drawn.Line(40, 38, 60, 42, kRed);
        QPainter(&expected).fillRect(QRect(QPoint(40, 38), QPoint(60, 42)),
                                     ToQColor(kRed));
      }
      if (static_cast<int>(i) + 1 == c.shrinkAfter) {
        drawn.resize(30, 30);
        EXPECT_EQ(drawn.Image().size(), QSize(30, 30)) << c.what;
        drawn.resize(100, 80);
        // After the shrink just the top left 30 x 30 survives. These two strips, right of column
        // 29 and below row 29, are what comes back in the background colour.
        QPainter(&expected).fillRect(QRect(30, 0, 70, 80), ToQColor(kWhite));
        QPainter(&expected).fillRect(QRect(0, 30, 100, 50), ToQColor(kWhite));
      }
    }
    // Compared after the last step, so that anything the surface put off must have been made good
    // by the time its image is read.
    EXPECT_EQ(drawn.Image(), expected) << c.what;
    EXPECT_EQ(drawn.CurrentX(), c.steps.back().x) << c.what;
  }
}

TEST_F(QtSurfaceTest, ClsShowsTheBackColourAndThePictureAgain) {
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(ToQColor(kMagenta));
  const Loaded loaded = Load(surface, SavePicture(image));
  ASSERT_EQ(loaded.error, 0);
  surface.SetBackColor(kGreen);
  surface.SetPicture(loaded.picture);
  surface.Line(0, 0, 199, 119, kRed);
  surface.SetCurrentX(7);
  surface.Cls();
  EXPECT_EQ(PixelAt(5, 5), Rgb(kMagenta));
  EXPECT_EQ(PixelAt(29, 19), Rgb(kMagenta));
  EXPECT_EQ(PixelAt(30, 19), Rgb(kGreen));
  EXPECT_EQ(PixelAt(150, 100), Rgb(kGreen));
  EXPECT_EQ(surface.CurrentX(), 0);
  EXPECT_EQ(surface.CurrentY(), 0);
}

TEST_F(QtSurfaceTest, PaintPictureRestoresAPatchOfThePicture) {
  const Loaded loaded = Load(surface, TwoColourPicture());
  ASSERT_EQ(loaded.error, 0);
  surface.SetPicture(loaded.picture);
  surface.Line(0, 0, 39, 39, kRed);
  surface.PaintPicture(loaded.picture, 15, 10, 10, 5, 15, 10, 10, 5);
  EXPECT_EQ(PixelAt(15, 10), Rgb(kMagenta));
  EXPECT_EQ(PixelAt(19, 14), Rgb(kMagenta));
  EXPECT_EQ(PixelAt(20, 10), Rgb(kBlue));
  EXPECT_EQ(PixelAt(24, 14), Rgb(kBlue));
  EXPECT_EQ(PixelAt(14, 10), Rgb(kRed));
  EXPECT_EQ(PixelAt(25, 10), Rgb(kRed));
  EXPECT_EQ(PixelAt(15, 15), Rgb(kRed));
}

TEST_F(QtSurfaceTest, PaintPictureCopiesTheSourceUnscaled) {
  const Loaded loaded = Load(surface, TwoColourPicture());
  ASSERT_EQ(loaded.error, 0);
  surface.Line(0, 0, 79, 39, kRed);
  // A destination twice the source's size takes the source at its own size.
  surface.PaintPicture(loaded.picture, 50, 10, 20, 10, 15, 10, 10, 5);
  EXPECT_EQ(PixelAt(50, 10), Rgb(kMagenta));
  EXPECT_EQ(PixelAt(54, 14), Rgb(kMagenta));
  EXPECT_EQ(PixelAt(55, 10), Rgb(kBlue));
  EXPECT_EQ(PixelAt(59, 14), Rgb(kBlue));
  EXPECT_EQ(PixelAt(60, 10), Rgb(kRed));
  EXPECT_EQ(PixelAt(50, 15), Rgb(kRed));
  // A source reaching past the picture copies what the picture has.
  surface.PaintPicture(loaded.picture, 0, 30, 10, 5, 35, 30, 10, 5);
  EXPECT_EQ(PixelAt(0, 30), Rgb(kBlue));
  EXPECT_EQ(PixelAt(4, 34), Rgb(kBlue));
  EXPECT_EQ(PixelAt(5, 30), Rgb(kRed));
  // An empty rectangle copies nothing.
  surface.PaintPicture(loaded.picture, 0, 0, 0, 5, 0, 0, 0, 5);
  EXPECT_EQ(PixelAt(0, 0), Rgb(kRed));
  EXPECT_EQ(PixelAt(20, 2), Rgb(kRed));
}

TEST_F(QtSurfaceTest, SongBytesAreDrawnAsWindows1252) {
  // The literal is split because a hex escape takes in every hex digit that follows: the c and a
  // of "caf" would become part of \x93.
  const std::string bytes = "\x93"
                            "caf\xE9"
                            "\x94";
  const QString shown = QString::fromUtf8("\u201Ccaf\u00E9\u201D");
  const QFontMetricsF metrics(surface.DrawingFont(), &surface.Image());
  EXPECT_DOUBLE_EQ(surface.TextWidth(bytes), metrics.horizontalAdvance(shown));

  surface.SetCurrentX(4);
  surface.SetCurrentY(6);
  surface.Print(bytes);
  // A copy of the surface's own image, so that size, format and resolution agree; its content is
  // then replaced by text drawn with Qt.
  QImage expected = surface.Image();
  expected.fill(ToQColor(kWhite));
  QPainter painter(&expected);
  painter.setFont(surface.DrawingFont());
  painter.setPen(ToQColor(kBlack));
  // drawText takes the baseline while the surface's current point is the top of the line, hence
  // the ascent added to 6.
  painter.drawText(QPointF(4, 6 + metrics.ascent()), shown);
  painter.end();
  EXPECT_TRUE(surface.Image() == expected);
}

TEST_F(QtSurfaceTest, LoadPictureTellsMissingFileMissingFolderAndNoPicture) {
  QImage image(12, 8, QImage::Format_RGB32);
  image.fill(Qt::gray);
  const std::string picture = SavePicture(image);
  const std::string text = dir.filePath("notes.bmp").toStdString();
  std::ofstream(text) << "not a picture";
  struct Case {
    std::string file;
    int error;
  };
  const Case cases[] = {
      {dir.filePath("missing.bmp").toStdString(), kErrFileNotFound},
      {dir.filePath("nowhere/missing.bmp").toStdString(), kErrPathNotFound},
      {text, kErrInvalidPicture},
      {picture, 0},
      {"", 0},
  };
  for (const auto &c : cases) {
    const Loaded result = Load(surface, c.file);
    EXPECT_EQ(result.error, c.error) << c.file;
    EXPECT_EQ(result.picture != nullptr, c.file == picture) << c.file;
  }
}

// A pipe (or a link to one) named as the background would hold open() for
// good; it is a picture that cannot be read, told at once.
TEST_F(QtSurfaceTest, LoadPictureReadsOnlyRegularFiles) {
  QImage image(12, 8, QImage::Format_RGB32);
  image.fill(Qt::gray);
  const std::string picture = SavePicture(image);
  const std::string fifo = dir.filePath("stage.bmp").toStdString();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string fifoLink = dir.filePath("link.bmp").toStdString();
  const std::string pictureLink =
      dir.filePath("picture-link.bmp").toStdString();
  std::filesystem::create_symlink(fifo, fifoLink);
  std::filesystem::create_symlink(picture, pictureLink);
  for (const std::string &file : {fifo, fifoLink, dir.path().toStdString()}) {
    const Loaded result = Load(surface, file);
    EXPECT_EQ(result.error, kErrInvalidPicture) << file;
    EXPECT_EQ(result.picture, nullptr) << file;
  }
  const Loaded linked = Load(surface, pictureLink);
  EXPECT_EQ(linked.error, 0);
  EXPECT_NE(linked.picture, nullptr);
}

TEST_F(QtSurfaceTest, PictureSizeIsHimetricOfItsPixels) {
  QImage image(96, 48, QImage::Format_RGB32);
  image.fill(Qt::gray);
  const Loaded loaded = Load(surface, SavePicture(image));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_NEAR(surface.ScaleX(loaded.picture->Width(), ScaleUnit::Himetric,
                             ScaleUnit::Pixels),
              96, 1e-9);
  EXPECT_NEAR(surface.ScaleY(loaded.picture->Height(), ScaleUnit::Himetric,
                             ScaleUnit::Pixels),
              48, 1e-9);
}

TEST_F(QtSurfaceTest, ScaleConvertsByTheLogicalDpi) {
  // An inch is 1440 twips, so at 96 dpi a pixel is 15 twips. Himetric to twips needs no dpi, as
  // both are physical lengths.
  const double dpi = surface.logicalDpiX();
  EXPECT_DOUBLE_EQ(surface.ScaleX(1, ScaleUnit::Pixels, ScaleUnit::Twips),
                   1440 / dpi);
  EXPECT_DOUBLE_EQ(surface.ScaleX(1440, ScaleUnit::Twips, ScaleUnit::Pixels),
                   dpi);
  EXPECT_DOUBLE_EQ(surface.ScaleX(2540, ScaleUnit::Himetric, ScaleUnit::Twips),
                   1440);
  EXPECT_DOUBLE_EQ(surface.ScaleWidth(), 200);
  EXPECT_DOUBLE_EQ(surface.ScaleHeight(), 120);
}

TEST_F(QtSurfaceTest, ResizeKeepsTheDrawingAndTheNewSize) {
  surface.Line(0, 0, 9, 9, kRed);
  // Qt holds back the resize event of a hidden widget until it is shown, and this surface never
  // is. The image must have the new size, the old drawing and background in the added part without
  // waiting for that event.
  surface.resize(300, 150);
  EXPECT_EQ(surface.Image().size(), QSize(300, 150));
  EXPECT_DOUBLE_EQ(surface.ScaleWidth(), 300);
  EXPECT_EQ(PixelAt(5, 5), Rgb(kRed));
  EXPECT_EQ(PixelAt(250, 140), Rgb(kWhite));
}

TEST_F(QtSurfaceTest, RepaintsTheScreenAtMostOncePerFrame) {
  // A clock moved by hand, so the delays below are exact and don't depend on how fast the test
  // runs.
  qint64 now = 1000;
  surface.SetRepaintClock([&now] { return now; });
  surface.Line(0, 0, 5, 5, kRed);
  // Nothing was repainted lately: at once.
  EXPECT_EQ(surface.PendingRepaintDelay(), 0);
  // Lets the due repaint run; -1 then means that none is pending, while 0 meant one due at once.
  QCoreApplication::processEvents();
  EXPECT_EQ(surface.PendingRepaintDelay(), -1);
  // Drawn again 5 ms later, and then every ms: one repaint, when the frame
  // is over.
  now += 5;
  surface.Line(0, 0, 6, 6, kRed);
  // Five milliseconds of the frame have passed since the last repaint, so the rest of it is the
  // wait.
  EXPECT_EQ(surface.PendingRepaintDelay(), QtSurface::kFrameMilliseconds - 5);
  // The clock goes on from 1006 to 1010, yet the delay stays the one set by the first drawing:
  // later drawings join the pending repaint. If each started the wait afresh, steady drawing could
  // put the repaint off for good.
  for (int i = 0; i < 5; ++i) {
    ++now;
    surface.Circle(20, 20, 3, kBlue);
    EXPECT_EQ(surface.PendingRepaintDelay(), QtSurface::kFrameMilliseconds - 5);
  }
  // The drawing itself is in the image at once.
  EXPECT_EQ(PixelAt(6, 6), Rgb(kRed));
}

TEST_F(QtSurfaceTest, ShowNowPaintsWhatChangedBeforeItReturns) {
  surface.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return surface.PendingRepaintDelay() < 0; }));
  qint64 now = 1000;
  surface.SetRepaintClock([&now] { return now; });
  surface.Line(0, 0, 5, 5, kRed);
  QCoreApplication::processEvents();
  // Drawn again within the frame: the repaint would wait for its end.
  now += 2;
  surface.Line(10, 10, 20, 15, kRed);
  ASSERT_GT(surface.PendingRepaintDelay(), 0);
  PaintAreas paints;
  surface.installEventFilter(&paints);
  surface.ShowNow();
  ASSERT_FALSE(paints.areas.empty());
  EXPECT_TRUE(paints.areas.back().contains(QRect(10, 10, 11, 6)));
  EXPECT_EQ(surface.PendingRepaintDelay(), -1);
  // Nothing changed since: nothing painted.
  paints.areas.clear();
  surface.ShowNow();
  EXPECT_TRUE(paints.areas.empty());
}

TEST_F(QtSurfaceTest, RepaintsOnlyWhatChangedAndNothingWhenNothingDid) {
  surface.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
  // Showing the window brings a paint of its own. It has to be over before the filter goes in, or
  // its area would be recorded as well.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return surface.PendingRepaintDelay() < 0; }));
  QCoreApplication::processEvents();
  PaintAreas paints;
  surface.installEventFilter(&paints);
  surface.Line(10, 10, 20, 15, kRed);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.areas.empty(); }));
  // Both corners count, so the box is 11 x 6 pixels. The repaint may be somewhat larger, but not
  // the whole surface.
  EXPECT_TRUE(paints.areas.back().contains(QRect(10, 10, 11, 6)));
  EXPECT_FALSE(paints.areas.back().contains(QRect(0, 0, 200, 120)));
  // The ball erased and drawn again in its place: no repaint asked for.
  surface.SetFillColor(kBlue);
  surface.Circle(50, 60, 5, kBlue);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return surface.PendingRepaintDelay() < 0; }));
  QCoreApplication::processEvents();
  // Taken once the first ball has reached the screen; from here on the picture ends up as it was,
  // so the count must not grow.
  const std::size_t painted = paints.areas.size();
  surface.SetFillColor(kWhite);
  surface.Circle(50, 60, 5, kWhite);
  surface.SetFillColor(kBlue);
  surface.Circle(50, 60, 5, kBlue);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return surface.PendingRepaintDelay() < 0; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(paints.areas.size(), painted);
  EXPECT_EQ(PixelAt(50, 60), Rgb(kBlue));
  surface.removeEventFilter(&paints);
}

// A palette in which every role of every group has a colour of its own, so a
// system colour read from the wrong entry shows; the program's palette comes
// back at the end.
class DistinctPalette {
public:
  DistinctPalette() : saved_(QApplication::palette()) {
    QPalette palette;
    int next = 1;
    for (const auto group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        // Light colours: a dark palette reads the lyric colours from the
        // light standard one instead (see the dark palette's tests).
        palette.setColor(group, static_cast<QPalette::ColorRole>(role),
                         QColor(128 + next % 128, 128 + (next * 7) % 128, 230));
        ++next;
      }
    }
    QApplication::setPalette(palette);
  }
  ~DistinctPalette() { QApplication::setPalette(saved_); }
  DistinctPalette(const DistinctPalette &) = delete;
  DistinctPalette &operator=(const DistinctPalette &) = delete;

private:
  QPalette saved_;
};

TEST(QtColour, ReadsRgbAndSystemColours) {
  const DistinctPalette distinct;
  const QPalette palette = QApplication::palette();
  // Makes sure the palette does tell roles apart; with equal colours a wrong entry would go
  // unnoticed.
  ASSERT_NE(palette.color(QPalette::Button), palette.color(QPalette::Window));
  EXPECT_EQ(ToQColor(0x000000FF), QColor(255, 0, 0));
  // The lowest byte is red: 0x99, then green 0x66 and blue 0x33.
  EXPECT_EQ(ToQColor(0x00336699), QColor(0x99, 0x66, 0x33));
  struct Case {
    std::uint32_t colour;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
  };
  // The top bit marks a system colour and the low byte is its index. The group matters as much as
  // the role: grey text is the Text role in the Disabled group. An index without an entry falls
  // back to the window colour.
  const Case cases[] = {
      {0x8000000Fu, QPalette::Active, QPalette::Button},      // button face
      {0x80000008u, QPalette::Active, QPalette::Text},        // window text
      {0x80000005u, QPalette::Active, QPalette::Base},        // window
      {0x80000003u, QPalette::Inactive, QPalette::Highlight}, // inactive title
      {0x80000011u, QPalette::Disabled, QPalette::Text},      // grey text
      {0x80000018u, QPalette::Active, QPalette::ToolTipBase}, // tool tip
      {0x800000FFu, QPalette::Active, QPalette::Window},      // unknown index
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ToQColor(static_cast<Colour>(c.colour)),
              palette.color(c.group, c.role))
        << std::hex << c.colour;
  }
  EXPECT_EQ(ToQColor(kButtonFace), palette.color(QPalette::Button));
}

TEST(QtColour, KeepsTheFontNameAsWritten) {
  // family() returns the name asked for, not that of the font Qt finds for it, so "System" need
  // not be installed.
  const QFont font = ToQFont({"System", 12, true, true});
  EXPECT_EQ(font.family(), "System");
  EXPECT_DOUBLE_EQ(font.pointSizeF(), 12);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.italic());
}

} // namespace
} // namespace cantalo
