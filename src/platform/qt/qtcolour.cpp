#include "platform/qt/qtcolour.h"

#include "platform/qt/qttext.h"

#include <QApplication>
#include <QPalette>

#include <array>
#include <cstdint>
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

} // namespace

QColor ToQColor(Colour colour) {
  const auto bits = static_cast<std::uint32_t>(colour);
  if ((bits & 0x80000000u) == 0) {
    return QColor(static_cast<int>(bits & 0xFF),
                  static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
  }
  const QPalette palette = QApplication::palette();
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
