#include "layout/linesplitter.h"

#include <algorithm>

namespace cantalo {

std::string_view TrimSpaces(std::string_view text) {
  const auto begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) {
    return {};
  }
  const auto end = text.find_last_not_of(' ');
  return text.substr(begin, end - begin + 1);
}

std::string_view TrimTrailingSpaces(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) {
    return {};
  }
  return text.substr(0, end + 1);
}

std::string SplitAtWidth(const Surface &surface, std::string &rest,
                         std::int16_t wrapWidth) {
  LineSplitter splitter(surface, rest, wrapWidth);
  std::string head(splitter.Split());
  rest.erase(0, splitter.Start());
  return head;
}

double CharWidths::Sum(std::string_view text) {
  double sum = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!known_[byte]) {
      widths_[byte] = surface_.CharWidth(c);
      known_[byte] = true;
    }
    sum += widths_[byte];
  }
  return sum;
}

LineSplitter::LineSplitter(const TextMeasurer &surface, std::string_view line,
                           std::int16_t wrapWidth)
    : surface_(surface), ownWidths_(std::make_unique<CharWidths>(surface)),
      charWidths_(*ownWidths_), wrapWidth_(wrapWidth) {
  Reset(line);
}

LineSplitter::LineSplitter(const TextMeasurer &surface, std::string_view line,
                           std::int16_t wrapWidth, CharWidths &charWidths)
    : surface_(surface), charWidths_(charWidths), wrapWidth_(wrapWidth) {
  Reset(line);
}

void LineSplitter::Reset(std::string_view line) {
  line_ = line;
  bounds_.clear();
  sums_.clear();
  startBound_ = 0;
  foundValid_ = false;
  bounds_.push_back(0);
  for (std::size_t i = 0; i < line_.size(); ++i) {
    if (line_[i] == ' ') {
      bounds_.push_back(i + 1);
    }
  }
  if (bounds_.back() != line_.size()) {
    bounds_.push_back(line_.size());
  }
  sums_.push_back(0);
  firstBreak_ = 1;
  while (firstBreak_ < bounds_.size() && bounds_[firstBreak_] < 2) {
    ++firstBreak_;
  }
}

void LineSplitter::StartAt(std::size_t start) {
  // Split leaves the rest at the first bound at or after `start` and the
  // first break two characters on, whatever it split before.
  startBound_ = static_cast<std::size_t>(
      std::lower_bound(bounds_.begin(), bounds_.end(), start) -
      bounds_.begin());
  firstBreak_ = startBound_;
  while (firstBreak_ < bounds_.size() && bounds_[firstBreak_] < start + 2) {
    ++firstBreak_;
  }
  foundValid_ = false;
}

bool LineSplitter::HasBreak() const {
  // A break is a space after the rest's first character; the end of the
  // line counts only after one.
  if (firstBreak_ >= bounds_.size()) {
    return false;
  }
  const std::size_t at = bounds_[firstBreak_];
  return firstBreak_ + 1 < bounds_.size() || line_[at - 1] == ' ';
}

double LineSplitter::Sum(std::size_t bound) {
  // Summed as far as a head has needed.
  while (sums_.size() <= bound) {
    const std::size_t b = sums_.size();
    sums_.push_back(sums_.back() +
                    charWidths_.Sum(line_.substr(bounds_[b - 1],
                                                 bounds_[b] - bounds_[b - 1])));
  }
  return sums_[bound];
}

double LineSplitter::Exact(std::size_t bound) const {
  const std::size_t start = Start();
  return surface_.TextWidth(line_.substr(start, bounds_[bound] - start));
}

std::size_t LineSplitter::FirstTooWide() {
  if (foundValid_) {
    return found_;
  }
  // The plain way measures the heads at the break points in turn and stops
  // at the first that is too wide. The sums of the pieces tell where that is; the
  // exact widths of the heads there settle it, moving on or back where the
  // sums were wrong.
  const std::size_t count = bounds_.size();
  const double base = Sum(startBound_);
  std::size_t i = firstBreak_;
  while (i < count && Sum(i) - base <= wrapWidth_) {
    ++i;
  }
  foundValid_ = true;
  if (i == count) {
    i = count - 1; // the whole rest
    if (Exact(i) <= wrapWidth_) {
      found_ = count;
      return found_;
    }
  } else if (Exact(i) <= wrapWidth_) {
    do {
      ++i;
    } while (i < count && Exact(i) <= wrapWidth_);
    found_ = i; // the head before it was measured and fits
    return found_;
  }
  // Head i is too wide; the heads before it must fit.
  while (i > firstBreak_ && Exact(i - 1) > wrapWidth_) {
    --i;
  }
  found_ = i;
  return found_;
}

bool LineSplitter::RestTooWide() {
  if (!HasBreak()) {
    return surface_.TextWidth(Rest()) > wrapWidth_;
  }
  // A head wider than the room makes the whole rest wider too; when every
  // head fits, the last one was the whole rest.
  return FirstTooWide() < bounds_.size();
}

std::string_view LineSplitter::Split() {
  const std::size_t start = Start();
  std::size_t cut = line_.size();
  if (HasBreak()) {
    const std::size_t i = FirstTooWide();
    if (i < bounds_.size()) {
      // A first head that does not fit goes whole; else the last that fits.
      cut = bounds_[i == firstBreak_ ? i : i - 1];
    }
  }
  const std::string_view head = line_.substr(start, cut - start);
  // The rest begins after the spaces at the cut, where a piece begins.
  std::size_t next = cut;
  while (next < line_.size() && line_[next] == ' ') {
    ++next;
  }
  while (bounds_[startBound_] < next) {
    ++startBound_;
  }
  firstBreak_ = std::max(firstBreak_, startBound_);
  while (firstBreak_ < bounds_.size() && bounds_[firstBreak_] < next + 2) {
    ++firstBreak_;
  }
  foundValid_ = false;
  return head;
}

} // namespace cantalo
