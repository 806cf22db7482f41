#include "layout/remainderfinder.h"

#include <algorithm>

namespace cantalo {

RemainderFinder::RemainderFinder(const SyllableArray &syllables, int first,
                                 int last)
    : first_(std::max(first, syllables.Lower())),
      last_(std::min(last, syllables.Upper())), next_(first_) {
  if (first_ > last_) {
    return;
  }
  starts_.reserve(static_cast<std::size_t>(last_ - first_ + 1));
  for (int m = first_; m <= last_; ++m) {
    starts_.push_back(joined_.size());
    joined_ += syllables[m].text;
  }
  // The trailing spaces trimmed off every tail alike.
  const auto lastChar = joined_.find_last_not_of(' ');
  end_ = lastChar == std::string::npos ? 0 : lastChar + 1;
  // Where each tail begins once its leading spaces are trimmed (end_ for an
  // empty tail), from the last syllable back.
  firsts_.resize(starts_.size());
  std::size_t nonSpace = end_;
  std::size_t upTo = end_;
  for (std::size_t m = starts_.size(); m-- > 0;) {
    for (std::size_t i = upTo; i-- > starts_[m];) {
      if (joined_[i] != ' ') {
        nonSpace = i;
      }
    }
    upTo = std::min(upTo, starts_[m]);
    firsts_[m] = nonSpace;
  }
}

std::size_t RemainderFinder::TrimmedBegin() const {
  return std::min(joined_.find_first_not_of(' '), end_);
}

bool RemainderFinder::IsJoinedTrimmed(std::string_view line) const {
  const std::size_t begin = TrimmedBegin();
  return std::string_view(joined_).substr(begin, end_ - begin) == line;
}

int RemainderFinder::FindIn(std::size_t begin, std::size_t end) {
  if (begin >= end) {
    return kNoSyllable;
  }
  // A tail that begins inside the rest ends with it, so it occurs; one that
  // begins before it is longer than what the rest holds up to its last
  // character, so it cannot. An empty tail occurs in any non-empty rest.
  for (int m = next_; m <= last_; ++m) {
    const std::size_t at = firsts_[static_cast<std::size_t>(m - first_)];
    if (at >= end_ || at >= begin) {
      next_ = m;
      return m;
    }
  }
  next_ = last_ + 1;
  return kNoSyllable;
}

int RemainderFinder::Find(std::string_view rest) {
  if (rest.empty()) {
    return kNoSyllable;
  }
  // Each tail m..last is a suffix of the joined group, trimmed.
  for (int m = next_; m <= last_; ++m) {
    const std::size_t start = starts_[static_cast<std::size_t>(m - first_)];
    bool occurs = start >= end_; // an empty tail occurs in any non-empty rest
    if (!occurs) {
      const std::size_t begin = joined_.find_first_not_of(' ', start);
      const std::string_view tail(joined_.data() + begin, end_ - begin);
      // A tail longer than the rest cannot occur in it; one that ends the
      // rest (the usual case) is checked before a search of the whole rest.
      occurs =
          tail.size() <= rest.size() &&
          (rest.ends_with(tail) || rest.find(tail) != std::string_view::npos);
    }
    if (occurs) {
      next_ = m;
      return m;
    }
  }
  next_ = last_ + 1;
  return kNoSyllable;
}

int FindRemainderStart(const SyllableArray &syllables, int first, int last,
                       std::string_view rest) {
  return RemainderFinder(syllables, first, last).Find(rest);
}

} // namespace cantalo
