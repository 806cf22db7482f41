#pragma once

#include "layout/lyricline.h"
#include "platform/surface.h"
#include "song/song.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo {

// What FindRemainderStart gives when no syllable's tail lies in the rest.
inline constexpr int kNoSyllable = -1;

// Joins the syllables into source lines, one per syllable of kind LineStart or
// ParagraphStart, each trimmed of leading and trailing spaces; the last line
// takes the trailing sentinel. Replaces `sourceLines`.
void BuildSourceLines(const SyllableArray &syllables,
                      LyricLineArray &sourceLines);

// `indentWidth`: the width of the indent on `surface`, in pixels.
double IndentWidth(const Surface &surface);

// `wrapWidth`: the surface's ScaleWidth less two indents, rounded halves to
// even into 16 bits. Text as wide as this fits; only wider text is wrapped.
std::int16_t WrapWidth(const Surface &surface);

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

// The first syllable m of first..last whose texts m..last, joined and
// trimmed, occur in `rest`: the syllable at which `rest` begins, or the next
// one when `rest` begins inside a syllable. kNoSyllable when `rest` is empty
// or nothing occurs. An empty joined tail (the sentinel alone) occurs in every
// non-empty `rest`.
int FindRemainderStart(const SyllableArray &syllables, int first, int last,
                       std::string_view rest);

// FindRemainderStart over one group for the ever shorter rests of one wrapped
// line, each a part of the one before (the rest after each split). The group
// is joined once; and as a syllable whose tail is not in a rest is not in any
// part of it either, the syllable found never moves back, so each search
// starts where the last one ended. Gives what FindRemainderStart gives.
class RemainderFinder {
public:
  RemainderFinder(const SyllableArray &syllables, int first, int last);
  // `rest` must be a part of the rest given to the call before.
  int Find(std::string_view rest);
  // The same for the rest that is Joined() from `begin` to `end`, where
  // `end` is the end of Joined() or of its text without trailing spaces:
  // decided from positions alone, since every tail is a part of that same
  // text. `begin` never moves back between calls.
  int FindIn(std::size_t begin, std::size_t end);
  // Where Joined() ends without its trailing spaces.
  std::size_t TrimmedEnd() const { return end_; }
  // The texts of first..last, joined.
  const std::string &Joined() const { return joined_; }

private:
  std::string joined_;              // texts of first..last
  std::vector<std::size_t> starts_; // where each syllable's text begins
  std::vector<std::size_t> firsts_; // where each tail begins once trimmed
  std::size_t end_ = 0;             // joined_ without its trailing spaces
  int first_ = 0;
  int last_ = -1;
  int next_ = 0; // the first syllable still worth trying
};

// `lineIndex` for `syllablePos` (0..N+1): the number of display lines that
// begin before it, counted from the kinds after the last wrap. 0 for
// position 0.
std::int16_t LineIndex(const SyllableArray &syllables,
                       std::int16_t syllablePos);

// Wraps `sourceLines` to the width of `surface` (the lyric surface, in its
// current font) into `displayLines`, rewrites the WrapStart marks of
// `syllables` and sets `lineIndex` for `syllablePos`.
//
// When the surface is narrower than two indents (`wrapWidth` below zero) every
// word of a wrapped line gets a display line of its own.
//
// Each source line wraps on its own (its splits and marks depend only on its
// text, the width and its own syllables), so a large song on a surface that
// measures on threads (MeasureOnThreads) is wrapped on several at once, with
// the same result.
void WrapLines(const Surface &surface, SyllableArray &syllables,
               const LyricLineArray &sourceLines, LyricLineArray &displayLines,
               std::int16_t &lineIndex, std::int16_t syllablePos);

// How a source line too long for one thread is shared out: a line of at
// least `lineBytes` is cut into pieces of about `pieceBytes`, each split on
// a thread from its first word as if a display line began there; the
// pieces are joined where their display lines meet the ones before.
struct LongLines {
  std::size_t lineBytes = 32 * 1024;
  std::size_t pieceBytes = 8 * 1024;
};

// WrapLines on `threads` of the surface's threads when the surface measures
// on threads and `threads` is above 1; else on the caller's thread alone.
// The same result either way.
void WrapLinesOnThreads(const Surface &surface, SyllableArray &syllables,
                        const LyricLineArray &sourceLines,
                        LyricLineArray &displayLines, std::int16_t &lineIndex,
                        std::int16_t syllablePos, unsigned threads,
                        LongLines longLines = {});

// How many threads WrapLines uses for source lines holding `textBytes` bytes
// in all, `lines` of them, on a machine of `cores` cores (0 when unknown): 1
// (the caller's thread alone) below a size where threads pay.
unsigned WrapThreads(std::size_t textBytes, int lines, unsigned cores);

// Leading and trailing spaces removed (spaces only, as the lyrics use them).
std::string_view TrimSpaces(std::string_view text);
std::string_view TrimTrailingSpaces(std::string_view text);

} // namespace cantalo
