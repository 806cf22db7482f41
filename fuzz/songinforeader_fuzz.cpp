// Fuzz target: ReadSongInfo on any bytes, with the promises of its outcomes
// checked.
#include "fuzzcheck.h"

#include "song/songinforeader.h"

#include <cstddef>
#include <cstdint>
#include <span>

using cantalo::fuzz::Check;

namespace {

// Tests one output: a text with no lines passes, and a text with lines must close its last one.
bool EmptyOrEndsInCrLf(const std::string &text) {
  return text.empty() || text.ends_with("\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  cantalo::fuzz::CountingMessageBox messages;
  // A value the reader never writes, to tell which outputs it reached.
  const std::string unreached(1, '\0');
  // Both start as the one-byte marker, which would itself fail the CR LF test, so the two checks
  // below let it through first.
  std::string fileInfo = unreached;
  std::string songInfo = unreached;
  const auto result = cantalo::ReadSongInfoData(
      std::span(data, size), "/fuzz/input.kar", fileInfo, songInfo, messages);
  Check(fileInfo == unreached || EmptyOrEndsInCrLf(fileInfo),
        "file information ends in CR LF");
  Check(songInfo == unreached || EmptyOrEndsInCrLf(songInfo),
        "song information ends in CR LF");
  // The notice comes on top of the cap, so a cut text may exceed kMaxInfoTextBytes by the notice's
  // size.
  constexpr std::size_t kMost =
      cantalo::kMaxInfoTextBytes + cantalo::kInfoCutNotice.size();
  Check(fileInfo.size() <= kMost && songInfo.size() <= kMost,
        "the information stops at its cap");
  cantalo::fuzz::CheckMessages(result, messages,
                               ".  It is not a valid Karaoke file.");
  switch (result.outcome) {
  case cantalo::ReadOutcome::Read:
    Check(fileInfo != unreached && songInfo != unreached, "both outputs set");
    break;
  case cantalo::ReadOutcome::Refused:
    // fileInfo is not tested here: a refusal may leave it set or not.
    Check(songInfo == unreached, "a refused file sets no song information");
    break;
  case cantalo::ReadOutcome::Failed:
    // An error promises nothing about how far the outputs got.
    break;
  }
  return 0;
}
