#pragma once

#include <algorithm>
#include <map>
#include <string_view>

namespace cantalo {

// Text measures with fixed metrics, so that layouts can be worked out by
// hand: every byte `charWidth` pixels wide unless given a width of its own,
// every line `lineHeight` pixels high. Shared by the test surface and the dump
// tool's layout.
class FixedMetrics {
public:
  explicit FixedMetrics(double charWidth = 4, double lineHeight = 13)
      : charWidth_(charWidth), lineHeight_(lineHeight) {}

  // The sum of the bytes' widths, spaces included.
  double TextWidth(std::string_view text) const {
    // Byte by byte, so that measuring costs what the text's length costs on
    // a real surface (the benchmarks rely on it).
    double width = 0;
    for (char c : text) {
      const auto own = charWidths_.find(c);
      width += own == charWidths_.end() ? charWidth_ : own->second;
    }
    return width;
  }

  // The line height times one more than the number of CR characters.
  double TextHeight(std::string_view text) const {
    return lineHeight_ *
           static_cast<double>(1 + std::count(text.begin(), text.end(), '\r'));
  }

  double CharWidth() const { return charWidth_; }
  double LineHeight() const { return lineHeight_; }
  void SetCharWidth(char c, double width) { charWidths_[c] = width; }
  void SetLineHeight(double height) { lineHeight_ = height; }

private:
  double charWidth_;
  double lineHeight_;
  std::map<char, double> charWidths_;
};

} // namespace cantalo
