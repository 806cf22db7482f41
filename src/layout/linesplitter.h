#pragma once

#include "platform/surface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Where a line of lyrics breaks: the greedy split at a space, once or again
// and again over one line, on a surface or a measurer of it.
namespace cantalo {

// Greedy split of `rest` at a space: returns the head (as many whole words as
// fit `wrapWidth`, each with its following space; a first word that does not
// fit is taken whole with its space; a rest without a space after its first
// character is taken whole) and leaves in `rest` what follows, without its
// leading spaces. Positions are bytes. No word is ever broken.
std::string SplitAtWidth(const Surface &surface, std::string &rest,
                         std::int16_t wrapWidth);

// The widths of single characters on a surface (or a measurer of it), each
// measured once. Sums of them estimate the width of a longer text: kerning
// and shaping make the exact width differ a little.
class CharWidths {
public:
  explicit CharWidths(const TextMeasurer &surface) : surface_(surface) {}
  double Sum(std::string_view text);

private:
  const TextMeasurer &surface_;
  std::array<double, 256> widths_{};
  std::array<bool, 256> known_{};
};

// SplitAtWidth again and again over one line, in time linear in the line:
// the rest is a position in the line, not a copy; the characters' widths
// (measured once) are summed to find where the break falls, and exact
// measurements of the head there and of the head with the next word settle
// it. Exact as long as a text never gets narrower when more is appended to
// it, which holds for advance widths.
class LineSplitter {
public:
  // `line` must outlive the splitter; the first rest is all of it.
  // `charWidths` (of the same surface) may serve several lines. `surface`
  // may be a measurer of the surface.
  LineSplitter(const TextMeasurer &surface, std::string_view line,
               std::int16_t wrapWidth, CharWidths &charWidths);
  LineSplitter(const TextMeasurer &surface, std::string_view line,
               std::int16_t wrapWidth);

  // Starts again on another line, keeping the room the last one needed.
  void Reset(std::string_view line);
  // Lets the rest begin at `start`, a place where a rest can begin (the
  // line's start, its end, or a character other than a space after a
  // space), in the state a split ending there leaves.
  void StartAt(std::size_t start);

  // Splits the rest as SplitAtWidth does: gives the head, and the rest moves
  // past it and its following spaces.
  std::string_view Split();
  // What is left, and where it begins in the line.
  std::string_view Rest() const { return line_.substr(Start()); }
  std::size_t Start() const { return bounds_[startBound_]; }
  // Whether the TextWidth of the rest is greater than the wrap width.
  bool RestTooWide();

private:
  // The first break point (index into bounds_) whose head is wider than the
  // wrap width, or bounds_.size() when every head fits; kept for the rest it
  // was found for.
  std::size_t FirstTooWide();
  // Whether the rest can be split at all: it has a space after its first
  // character.
  bool HasBreak() const;
  // The sum of the characters' widths from the line's start to `bound`, and
  // the exact width of the head from the rest's start to `bound`.
  double Sum(std::size_t bound);
  double Exact(std::size_t bound) const;

  const TextMeasurer &surface_;
  std::unique_ptr<CharWidths> ownWidths_;
  CharWidths &charWidths_;
  std::string_view line_;
  std::int16_t wrapWidth_;
  // Where pieces end: 0, after each space, and the end of the line.
  std::vector<std::size_t> bounds_;
  // The sum of the characters' widths up to each bound, as far as needed.
  std::vector<double> sums_;
  std::size_t startBound_ = 0; // the bound at which the rest begins
  std::size_t firstBreak_ = 0; // the first bound a head may end at
  std::size_t found_ = 0;      // FirstTooWide's answer for the rest
  bool foundValid_ = false;
};

// Leading and trailing spaces removed (spaces only, as the lyrics use them).
std::string_view TrimSpaces(std::string_view text);
std::string_view TrimTrailingSpaces(std::string_view text);

} // namespace cantalo
