#include "platform/qt/qtcolour.h"

#include "platform/qt/qttext.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace cantalo {

namespace {

struct SystemColour {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// The system colour indices 0 to 24 and the palette entries that play their
// part here.
constexpr std::array<SystemColour, 25> kSystemColours = {{
    {QPalette::Active, QPalette::Button},            // 0 scroll bars
    {QPalette::Active, QPalette::Window},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},         // 2 active title bar
    {QPalette::Inactive, QPalette::Highlight},       // 3 inactive title bar
    {QPalette::Active, QPalette::Window},            // 4 menu bar
    {QPalette::Active, QPalette::Base},              // 5 window background
    {QPalette::Active, QPalette::Shadow},            // 6 window frame
    {QPalette::Active, QPalette::WindowText},        // 7 menu text
    {QPalette::Active, QPalette::Text},              // 8 window text
    {QPalette::Active, QPalette::HighlightedText},   // 9 title bar text
    {QPalette::Active, QPalette::Window},            // 10 active border
    {QPalette::Inactive, QPalette::Window},          // 11 inactive border
    {QPalette::Active, QPalette::Dark},              // 12 application workspace
    {QPalette::Active, QPalette::Highlight},         // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},   // 14 highlighted text
    {QPalette::Active, QPalette::Button},            // 15 button face
    {QPalette::Active, QPalette::Dark},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text},            // 17 grey text
    {QPalette::Active, QPalette::ButtonText},        // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive title text
    {QPalette::Active, QPalette::Light},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow},            // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},       // 23 tool tip text
    {QPalette::Active, QPalette::ToolTipBase},       // 24 tool tip background
}};

// The palette system colours are read from. A dark palette (a dark desktop
// theme) would put the default black lyric text on a dark button face, so
// the lyric colours then come from the toolkit's light standard palette; a
// light palette is the desktop's own.
QPalette LyricPalette() {
  const QPalette palette = QApplication::palette();
  if (!IsDarkPalette(palette)) {
    return palette;
  }
  static const QPalette light = [] {
    const std::unique_ptr<QStyle> fusion(
        QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion ? fusion->standardPalette()
                  : QPalette(QColor(0xEF, 0xEF, 0xEF));
  }();
  return light;
}

} // namespace

bool IsDarkPalette(const QPalette &palette) {
  return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

QPalette DarkPalette() {
  QPalette dark;
  const QColor window(0x35, 0x35, 0x35);
  const QColor base(0x2A, 0x2A, 0x2A);
  const QColor text(0xEE, 0xEE, 0xEE);
  const QColor disabled(0x80, 0x80, 0x80);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::ToolTipBase, window);
  dark.setColor(QPalette::ToolTipText, text);
  dark.setColor(QPalette::PlaceholderText, disabled);
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, window);
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::BrightText, QColor(0xFF, 0x55, 0x55));
  dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
  dark.setColor(QPalette::Mid, QColor(0x2F, 0x2F, 0x2F));
  dark.setColor(QPalette::Dark, QColor(0x23, 0x23, 0x23));
  dark.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
  dark.setColor(QPalette::Link, QColor(0x6A, 0xB0, 0xFF));
  dark.setColor(QPalette::Highlight, QColor(0x1E, 0x64, 0xB4));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  for (const auto role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, disabled);
  }
  return dark;
}

QColor ToQColor(Colour colour) {
  const auto bits = static_cast<std::uint32_t>(colour);
  if ((bits & 0x80000000u) == 0) {
    return QColor(static_cast<int>(bits & 0xFF),
                  static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
  }
  const QPalette palette = LyricPalette();
  const auto index = bits & 0xFF;
  if (index < kSystemColours.size()) {
    const auto &entry = kSystemColours[index];
    return palette.color(entry.group, entry.role);
  }
  return palette.color(QPalette::Active, QPalette::Window);
}

QFont ToQFont(const SurfaceFont &font) {
  QFont result(ToQString(font.name));
  if (font.size > 0) {
    result.setPointSizeF(font.size);
  }
  result.setBold(font.bold);
  result.setItalic(font.italic);
  // Lyrics are measured a syllable at a time and printed a line at a time:
  // without kerning (and without the shaping that joins letters) the widths
  // of a line's syllables add up to the line's, so a syllable printed again
  // over its box stands exactly on the page's glyphs.
  result.setKerning(false);
  result.setStyleStrategy(QFont::PreferNoShaping);
  return result;
}

} // namespace cantalo
