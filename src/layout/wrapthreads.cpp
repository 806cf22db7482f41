#include "layout/wrapthreads.h"

#include "layout/wraplines.h"
#include "layout/wrapsourceline.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace cantalo {

TextSizeSums TextSizes(const LyricLineArray &sourceLines) {
  TextSizeSums sizes;
  for (const LyricLine &source : sourceLines) {
    sizes.total += source.text.size();
    sizes.longest = std::max(sizes.longest, source.text.size());
  }
  return sizes;
}

unsigned WrapThreads(std::size_t textBytes, int lines, unsigned cores) {
  const std::size_t byBytes = textBytes / kBytesPerThread;
  const auto most = static_cast<std::size_t>(std::min(
      {cores, kMaxThreads, static_cast<unsigned>(std::max(lines, 0))}));
  return static_cast<unsigned>(
      std::max<std::size_t>(1, std::min(byBytes, most)));
}

bool WrapInParallel(const Surface &surface, unsigned threads,
                    std::int16_t wrapWidth, SyllableArray &syllables,
                    const LyricLineArray &sourceLines,
                    LyricLineArray &displayLines) {
  const int count = sourceLines.Count();
  // The groups as the single thread finds them: the marks it sets lie
  // inside the group being wrapped, never where a later group is found.
  std::vector<Group> groups;
  groups.reserve(static_cast<std::size_t>(count));
  int first = 1;
  for (int k = 1; k <= sourceLines.Upper(); ++k) {
    const int last = GroupLast(syllables, first);
    groups.push_back({first, last});
    first = last + 1;
  }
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
    AppendWrapped(wrapped[static_cast<std::size_t>(k - 1)], sourceLines[k],
                  displayLines, syllables);
  }
  return true;
}

} // namespace cantalo
