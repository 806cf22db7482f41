// A dark desktop palette: the windows take it, and the lyrics keep the
// default lyric colours readable.
#include "platform/qt/qtcolour.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace cantalo {
namespace {

// The WCAG contrast ratio of two colours (1 to 21).
double Contrast(const QColor &a, const QColor &b) {
  auto luminance = [](const QColor &c) {
    auto channel = [](double v) {
      v /= 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) +
           0.0722 * channel(c.blue());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Puts a palette on the application for as long as it lives.
class ScopedPalette {
public:
  explicit ScopedPalette(const QPalette &palette)
      : before_(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~ScopedPalette() { QApplication::setPalette(before_); }
  ScopedPalette(const ScopedPalette &) = delete;
  ScopedPalette &operator=(const ScopedPalette &) = delete;

private:
  QPalette before_;
};

constexpr Colour kButtonFace = static_cast<Colour>(0x8000000F);
constexpr Colour kBlack = 0;

TEST(DarkPalette, EveryTextRoleStandsOutFromItsBackground) {
  const QPalette dark = DarkPalette();
  EXPECT_TRUE(IsDarkPalette(dark));
  EXPECT_FALSE(IsDarkPalette(QPalette(QColor(0xEF, 0xEF, 0xEF))));
  struct Pair {
    QPalette::ColorRole text, background;
  };
  for (const Pair pair : {Pair{QPalette::WindowText, QPalette::Window},
                          Pair{QPalette::Text, QPalette::Base},
                          Pair{QPalette::ButtonText, QPalette::Button},
                          Pair{QPalette::HighlightedText, QPalette::Highlight},
                          Pair{QPalette::ToolTipText, QPalette::ToolTipBase}}) {
    EXPECT_GE(Contrast(dark.color(pair.text), dark.color(pair.background)), 4.5)
        << pair.text;
  }
}

TEST(DarkPalette, TheDesignsDefaultLyricColoursStayReadable) {
  // In a light palette the button face is the desktop's own.
  {
    const QPalette light(QColor(0xD0, 0xE0, 0xF0));
    ScopedPalette scoped(light);
    EXPECT_EQ(ToQColor(kButtonFace), light.color(QPalette::Button));
  }
  // In a dark one the default background is the light standard button
  // face, under the default black text; chosen colours are as chosen.
  ScopedPalette scoped(DarkPalette());
  const QColor face = ToQColor(kButtonFace);
  EXPECT_GE(Contrast(face, ToQColor(kBlack)), 7.0);
  EXPECT_FALSE(IsDarkPalette(QPalette(face)));
  EXPECT_EQ(ToQColor(0x00FF0000), QColor(0, 0, 255));
}

} // namespace
} // namespace cantalo
