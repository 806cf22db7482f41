#include "layout/longlines.h"

#include "layout/linesplitter.h"
#include "layout/remainderfinder.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo {

namespace {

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

} // namespace

std::optional<WrappedLine>
WrapLongLine(const Surface &surface, unsigned threads, std::int16_t wrapWidth,
             std::size_t pieceBytes, const SyllableArray &syllables, int first,
             int last, const LyricLine &source) {
  RemainderFinder finder(syllables, first, last);
  if (!finder.IsJoinedTrimmed(source.text)) {
    return std::nullopt;
  }
  const std::size_t lead = finder.TrimmedBegin();
  WrappedLine out;
  {
    CharWidths charWidths(surface);
    LineSplitter whole(surface, source.text, wrapWidth, charWidths);
    if (!whole.RestTooWide()) {
      return out;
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
        out.lines.push_back({std::string(text.substr(step.start)), WrapStart});
      }
      break;
    }
    out.lines.push_back({std::string(text.substr(step.start, step.head)), kind});
    // The steps end with the last, so a split has a rest after it.
    const int start =
        finder.FindIn(lead + steps[i + 1].start, finder.TrimmedEnd());
    if (start != kNoSyllable) {
      out.marks.push_back(start);
    }
    kind = WrapStart;
  }
  out.wrapped = true;
  return out;
}

} // namespace cantalo
