#include "layout/wraplines.h"

#include "platform/rounding.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace cantalo {

namespace {

// The last syllable of the group that opens at `first`: the syllables after
// it up to the next one of non-zero kind, or up to the trailing sentinel.
int GroupLast(const SyllableArray &syllables, int first) {
  const int upper = syllables.Upper();
  int last = first;
  if (first < upper) {
    while (last < upper && syllables[last + 1].kind == Joined) {
      ++last;
    }
  }
  return last;
}

} // namespace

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

void BuildSourceLines(const SyllableArray &syllables,
                      LyricLineArray &sourceLines) {
  sourceLines.Clear();
  for (int i = 1; i <= syllables.Upper(); ++i) {
    const Syllable &syllable = syllables[i];
    if (OpensLine(syllable.kind)) {
      sourceLines.Append({syllable.text, syllable.kind});
    } else if (!sourceLines.Empty()) {
      // Syllable 1 always opens a line, so there is a line to append to.
      sourceLines[sourceLines.Upper()].text += syllable.text;
    }
  }
  for (LyricLine &line : sourceLines) {
    line.text = std::string(TrimSpaces(line.text));
  }
}

double IndentWidth(const Surface &surface) {
  return surface.TextWidth(kIndent);
}

std::int16_t WrapWidth(const Surface &surface) {
  return RoundToInt16(surface.ScaleWidth() - 2 * IndentWidth(surface));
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
  // The steps measure the heads at the break points in turn and stop at the
  // first that is too wide. The sums of the pieces tell where that is; the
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

std::int16_t LineIndex(const SyllableArray &syllables,
                       std::int16_t syllablePos) {
  if (syllablePos <= 0) {
    return 0;
  }
  const int pos = std::min<int>(syllablePos, syllables.Upper());
  int count = 0;
  for (int i = syllables.Lower(); i <= pos; ++i) {
    if (syllables[i].kind != Joined) {
      ++count;
    }
  }
  if (pos == syllablePos && syllables[pos].kind != Joined) {
    --count;
  }
  // Syllables 1..N+1 (at most 32,767) can carry a kind, so 16 bits hold the
  // count; a longer array is held at the bound.
  return static_cast<std::int16_t>(std::min(count, 32767));
}

namespace {

// One source line wrapped with `splitter` (reset to it here), its group
// first..last: false when the line fits as it is; else each display line
// goes to `emit` (text, kind) and each syllable a display line begins at to
// `mark`, in order.
template <class Emit, class Mark>
bool WrapSourceLine(LineSplitter &splitter, const SyllableArray &syllables,
                    int first, int last, const LyricLine &source, Emit &&emit,
                    Mark &&mark) {
  // A line that is too wide is known so from its first head that does not
  // fit; only a line that fits is measured whole.
  splitter.Reset(source.text);
  if (!splitter.RestTooWide()) {
    return false;
  }
  std::int16_t kind = source.kind;
  RemainderFinder finder(syllables, first, last);
  // The line is its group's texts joined and trimmed (unless the caller
  // built it otherwise): then each rest is a known part of the joined
  // texts, and the syllable it begins at follows from positions.
  const std::string &joined = finder.Joined();
  const std::size_t lead =
      std::min(joined.find_first_not_of(' '), finder.TrimmedEnd());
  const bool sameText = std::string_view(joined).substr(
                            lead, finder.TrimmedEnd() - lead) == source.text;
  for (;;) {
    emit(splitter.Split(), kind);
    const int start =
        sameText ? finder.FindIn(lead + splitter.Start(), finder.TrimmedEnd())
                 : finder.Find(splitter.Rest());
    if (start != kNoSyllable) {
      mark(start);
    }
    // An empty rest ends the wrap too: below a zero wrap width even ""
    // counts as too wide, and each word has had its own line.
    if (splitter.Rest().empty() || !splitter.RestTooWide()) {
      break;
    }
    kind = WrapStart;
  }
  if (!splitter.Rest().empty()) {
    emit(splitter.Rest(), WrapStart);
  }
  return true;
}

// The syllables of each source line: group k opens where group k - 1 ended.
struct Group {
  int first = 0;
  int last = 0;
};

// What a worker made of one source line.
struct WrappedLine {
  bool wrapped = false;
  std::vector<LyricLine> lines;
  std::vector<int> marks;
};

// The source lines shared out among `threads` threads of the surface's, a
// line at a time as each thread is free; then merged in source order as the
// single thread would have made them. False, with nothing changed, when the
// surface has no threads.
bool WrapInParallel(const Surface &surface, unsigned threads,
                    std::int16_t wrapWidth, SyllableArray &syllables,
                    const LyricLineArray &sourceLines,
                    const std::vector<Group> &groups,
                    LyricLineArray &displayLines) {
  const int count = sourceLines.Count();
  std::vector<WrappedLine> wrapped(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  const SyllableArray &readOnly = syllables;
  // The lines the caller's thread takes in order before any other thread
  // takes one go straight to `displayLines` and the marks, as on one thread:
  // when every width is kept the others are not even woken, and nothing is
  // held and merged.
  const std::thread::id caller = std::this_thread::get_id();
  int inOrder = 0;
  const auto work = [&](const TextMeasurer &measurer) {
    try {
      CharWidths charWidths(measurer);
      LineSplitter splitter(measurer, {}, wrapWidth, charWidths);
      bool direct = std::this_thread::get_id() == caller;
      for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
        const auto at = static_cast<std::size_t>(i);
        direct = direct && i == inOrder;
        if (direct) {
          // Only this thread writes the lines, and the marks of this line's
          // syllables, which no other thread reads.
          const bool split = WrapSourceLine(
              splitter, readOnly, groups[at].first, groups[at].last,
              sourceLines[i + 1],
              [&displayLines](std::string_view text, std::int16_t kind) {
                displayLines.Append({std::string(text), kind});
              },
              [&syllables](int start) { syllables[start].kind = WrapStart; });
          if (!split) {
            displayLines.Append(sourceLines[i + 1]);
          }
          ++inOrder;
          continue;
        }
        WrappedLine &out = wrapped[at];
        out.wrapped = WrapSourceLine(
            splitter, readOnly, groups[at].first, groups[at].last,
            sourceLines[i + 1],
            [&out](std::string_view text, std::int16_t kind) {
              out.lines.push_back({std::string(text), kind});
            },
            [&out](int start) { out.marks.push_back(start); });
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure) {
        failure = std::current_exception();
      }
      // The others stop at their next line.
      next.store(count);
    }
  };
  if (!surface.MeasureOnThreads(threads, work)) {
    return false;
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
  for (int k = inOrder + 1; k <= count; ++k) {
    WrappedLine &out = wrapped[static_cast<std::size_t>(k - 1)];
    if (!out.wrapped) {
      displayLines.Append(sourceLines[k]);
      continue;
    }
    for (LyricLine &line : out.lines) {
      displayLines.Append(std::move(line));
    }
    for (const int start : out.marks) {
      syllables[start].kind = WrapStart;
    }
  }
  return true;
}

// One rest in the wrap of a long line: it begins at `start` and is the last
// (what is left fits, or nothing is left), or its head of `head` bytes is
// split off and the next rest begins after it; `open` when the thread that
// reached it stopped there without looking.
struct RestStep {
  std::size_t start = 0;
  std::size_t head = 0;
  bool last = false;
  bool open = false;
};

// The rests from `start` on, each as the splitter finds it, up to the last
// or to the first that begins at or after `until` (left open).
void StepRests(LineSplitter &splitter, std::size_t start, std::size_t until,
               std::vector<RestStep> &steps) {
  splitter.StartAt(start);
  for (;;) {
    RestStep step;
    step.start = splitter.Start();
    if (step.start >= until) {
      step.open = true;
    } else if (splitter.Rest().empty() || !splitter.RestTooWide()) {
      step.last = true;
    } else {
      step.head = splitter.Split().size();
    }
    steps.push_back(step);
    if (step.open || step.last) {
      return;
    }
  }
}

// The rests of one long line that is too wide, worked out on the surface's
// threads: the line is cut into pieces at words, each piece's rests found on
// a thread as if a rest began at its first word, and the pieces joined where
// the rests from the line's start meet a rest of the next piece (from there
// on they are the same, as a rest's splits depend only on where it begins).
// Where they have not met yet, the caller's thread goes on from the line's
// own rest. False, with nothing found, when the surface has no threads.
bool StepLongLine(const Surface &surface, unsigned threads,
                  std::int16_t wrapWidth, std::string_view line,
                  std::size_t pieceBytes, std::vector<RestStep> &steps) {
  std::vector<std::size_t> starts{0};
  for (std::size_t at = std::max<std::size_t>(pieceBytes, 1);
       at < line.size();) {
    std::size_t word = at;
    while (word < line.size() &&
           !(line[word - 1] == ' ' && line[word] != ' ')) {
      ++word;
    }
    if (word >= line.size()) {
      break;
    }
    starts.push_back(word);
    at = word + std::max<std::size_t>(pieceBytes, 1);
  }
  std::vector<std::vector<RestStep>> pieces(starts.size());
  std::atomic<std::size_t> next{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  const auto work = [&](const TextMeasurer &measurer) {
    try {
      CharWidths charWidths(measurer);
      LineSplitter splitter(measurer, line, wrapWidth, charWidths);
      // A thread that takes the piece after its last one goes on from the
      // rest it stopped at: a thread working alone (every width kept) thus
      // finds the line's own rests, as one thread would, with nothing to
      // join.
      std::size_t taken = starts.size();
      for (std::size_t i = next.fetch_add(1); i < starts.size();
           i = next.fetch_add(1)) {
        const std::size_t until =
            i + 1 < starts.size() ? starts[i + 1] : line.size() + 1;
        const bool goesOn =
            i > 0 && taken == i - 1 && pieces[i - 1].back().open;
        const std::size_t from =
            goesOn ? pieces[i - 1].back().start : starts[i];
        StepRests(splitter, from, until, pieces[i]);
        taken = i;
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure) {
        failure = std::current_exception();
      }
      next.store(starts.size());
    }
  };
  if (!surface.MeasureOnThreads(threads, work)) {
    return false;
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
  CharWidths charWidths(surface);
  LineSplitter own(surface, line, wrapWidth, charWidths);
  std::size_t current = 0; // where the line's next rest begins
  std::size_t piece = 0;
  for (;;) {
    while (piece + 1 < starts.size() && current >= starts[piece + 1]) {
      ++piece;
    }
    const std::vector<RestStep> &found = pieces[piece];
    auto met = std::lower_bound(
        found.begin(), found.end(), current,
        [](const RestStep &step, std::size_t at) { return step.start < at; });
    if (met != found.end() && met->start == current && !met->open) {
      // A split is always followed by the rest after it, so the piece's
      // rests go on until its last or an open one.
      for (; !met->open; ++met) {
        steps.push_back(*met);
        if (met->last) {
          return true;
        }
      }
      current = met->start;
      continue;
    }
    std::vector<RestStep> one;
    StepRests(own, current, current + 1, one);
    steps.push_back(one.front());
    if (one.front().last) {
      return true;
    }
    current = one.back().start;
  }
}

// WrapSourceLine for a line long enough to share among threads: nothing
// when it cannot (no threads, or a line not made of its group's texts);
// else whether the line was split, with what WrapSourceLine gives.
template <class Emit, class Mark>
std::optional<bool>
WrapLongLine(const Surface &surface, unsigned threads, std::int16_t wrapWidth,
             std::size_t pieceBytes, const SyllableArray &syllables, int first,
             int last, const LyricLine &source, Emit &&emit, Mark &&mark) {
  RemainderFinder finder(syllables, first, last);
  const std::string &joined = finder.Joined();
  const std::size_t lead =
      std::min(joined.find_first_not_of(' '), finder.TrimmedEnd());
  if (std::string_view(joined).substr(lead, finder.TrimmedEnd() - lead) !=
      source.text) {
    return std::nullopt;
  }
  {
    CharWidths charWidths(surface);
    LineSplitter whole(surface, source.text, wrapWidth, charWidths);
    if (!whole.RestTooWide()) {
      return false;
    }
  }
  std::vector<RestStep> steps;
  if (!StepLongLine(surface, threads, wrapWidth, source.text, pieceBytes,
                    steps)) {
    return std::nullopt;
  }
  const std::string_view text = source.text;
  std::int16_t kind = source.kind;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const RestStep &step = steps[i];
    if (step.last) {
      if (step.start < text.size()) {
        emit(text.substr(step.start), WrapStart);
      }
      break;
    }
    emit(text.substr(step.start, step.head), kind);
    // The steps end with the last, so a split has a rest after it.
    const int start =
        finder.FindIn(lead + steps[i + 1].start, finder.TrimmedEnd());
    if (start != kNoSyllable) {
      mark(start);
    }
    kind = WrapStart;
  }
  return true;
}

// Below this many bytes of text per thread a thread costs more than it
// saves: a real song (a few kilobytes) stays on the caller's thread.
constexpr std::size_t kBytesPerThread = 16 * 1024;
constexpr unsigned kMaxThreads = 8;

// The bytes of the source lines' texts in all, and of the longest.
struct TextSizeSums {
  std::size_t total = 0;
  std::size_t longest = 0;
};

TextSizeSums TextSizes(const LyricLineArray &sourceLines) {
  TextSizeSums sizes;
  for (const LyricLine &source : sourceLines) {
    sizes.total += source.text.size();
    sizes.longest = std::max(sizes.longest, source.text.size());
  }
  return sizes;
}

} // namespace

unsigned WrapThreads(std::size_t textBytes, int lines, unsigned cores) {
  const std::size_t byBytes = textBytes / kBytesPerThread;
  const auto most = static_cast<std::size_t>(std::min(
      {cores, kMaxThreads, static_cast<unsigned>(std::max(lines, 0))}));
  return static_cast<unsigned>(
      std::max<std::size_t>(1, std::min(byBytes, most)));
}

void WrapLines(const Surface &surface, SyllableArray &syllables,
               const LyricLineArray &sourceLines, LyricLineArray &displayLines,
               std::int16_t &lineIndex, std::int16_t syllablePos) {
  const auto [textBytes, longest] = TextSizes(sourceLines);
  // Asking for the cores costs a read of the system's files: only a song
  // large enough for two threads asks. A line long enough counts as the
  // pieces it is shared out in.
  const int units = std::max(sourceLines.Count(),
                             static_cast<int>(std::min<std::size_t>(
                                 longest / kBytesPerThread, kMaxThreads)));
  const unsigned threads =
      textBytes < 2 * kBytesPerThread
          ? 1
          : WrapThreads(textBytes, units, std::thread::hardware_concurrency());
  WrapLinesOnThreads(surface, syllables, sourceLines, displayLines, lineIndex,
                     syllablePos, threads);
}

void WrapLinesOnThreads(const Surface &surface, SyllableArray &syllables,
                        const LyricLineArray &sourceLines,
                        LyricLineArray &displayLines, std::int16_t &lineIndex,
                        std::int16_t syllablePos, unsigned threads,
                        LongLines longLines) {
  const std::int16_t wrapWidth = WrapWidth(surface);
  for (int i = 1; i <= syllables.Upper(); ++i) {
    if (syllables[i].kind == WrapStart) {
      syllables[i].kind = Joined;
    }
  }
  displayLines.Clear();
  const auto [textBytes, longest] = TextSizes(sourceLines);
  // A line longer than a thread's share of the song is shared out itself,
  // the lines one after the other; else the lines are shared out whole, and
  // a thread without a line of its own would only cost.
  const bool shareLongLines = threads > 1 && longest >= longLines.lineBytes &&
                              longest * threads > textBytes;
  if (!shareLongLines) {
    threads = std::min(threads,
                       static_cast<unsigned>(std::max(sourceLines.Count(), 0)));
  }
  if (threads > 1 && !shareLongLines) {
    // The groups as the single thread finds them: the marks it sets lie
    // inside the group being wrapped, never where a later group is found.
    std::vector<Group> groups;
    groups.reserve(static_cast<std::size_t>(sourceLines.Count()));
    int first = 1;
    for (int k = 1; k <= sourceLines.Upper(); ++k) {
      const int last = GroupLast(syllables, first);
      groups.push_back({first, last});
      first = last + 1;
    }
    if (WrapInParallel(surface, threads, wrapWidth, syllables, sourceLines,
                       groups, displayLines)) {
      lineIndex = LineIndex(syllables, syllablePos);
      return;
    }
  }
  CharWidths charWidths(surface);
  LineSplitter splitter(surface, {}, wrapWidth, charWidths);
  int first = 1;
  int last = GroupLast(syllables, first);
  const auto emit = [&displayLines](std::string_view text, std::int16_t kind) {
    displayLines.Append({std::string(text), kind});
  };
  const auto mark = [&syllables](int start) {
    syllables[start].kind = WrapStart;
  };
  for (int k = 1; k <= sourceLines.Upper(); ++k) {
    const LyricLine &source = sourceLines[k];
    std::optional<bool> wrapped;
    if (shareLongLines && source.text.size() >= longLines.lineBytes) {
      wrapped = WrapLongLine(surface, threads, wrapWidth, longLines.pieceBytes,
                             syllables, first, last, source, emit, mark);
    }
    if (!wrapped) {
      wrapped =
          WrapSourceLine(splitter, syllables, first, last, source, emit, mark);
    }
    if (!*wrapped) {
      displayLines.Append(source);
    }
    first = last + 1;
    last = GroupLast(syllables, first);
  }
  lineIndex = LineIndex(syllables, syllablePos);
}

} // namespace cantalo
