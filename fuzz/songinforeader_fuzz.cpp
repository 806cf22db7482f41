// Fuzz target: ReadSongInfo on any bytes, with the promises of its outcomes
// checked, without and with the reading of other lyric formats.
#include "fuzzcheck.h"

#include "song/songinforeader.h"

#include <cstddef>
#include <cstdint>
#include <span>

using cantalo::fuzz::Check;

namespace {

bool EmptyOrEndsInCrLf(const std::string &text) {
  return text.empty() || text.ends_with("\r\n");
}

// Each call gets its own message box and outputs, so the message count checked below belongs to
// this one read.
void ReadAndCheck(const std::uint8_t *data, std::size_t size,
                  cantalo::SongReadOptions options) {
  cantalo::fuzz::CountingMessageBox messages;
  // A value the reader never writes, to tell which outputs it reached.
  const std::string unreached(1, '\0');
  // One NUL byte rather than an empty string, so that an output the reader set to empty still
  // differs from one it left alone.
  std::string fileInfo = unreached;
  std::string songInfo = unreached;
  const auto result =
      cantalo::ReadSongInfoData(std::span(data, size), "/fuzz/input.kar",
                                fileInfo, songInfo, messages, options);
  // The untouched marker has to be let through first: it is neither empty nor ends in CR LF.
  Check(fileInfo == unreached || EmptyOrEndsInCrLf(fileInfo),
        "file information ends in CR LF");
  Check(songInfo == unreached || EmptyOrEndsInCrLf(songInfo),
        "song information ends in CR LF");
  // The cut notice is allowed on top of the text limit, so a cut text may exceed kMaxInfoTextBytes
  // by the notice's length.
  constexpr std::size_t kMost =
      cantalo::kMaxInfoTextBytes + cantalo::kInfoCutNotice.size();
  Check(fileInfo.size() <= kMost && songInfo.size() <= kMost,
        "the information stops at its cap");
  cantalo::fuzz::CheckMessages(result, messages,
                               ".  It is not a valid Karaoke file.");
  switch (result.Code()) {
  case cantalo::Outcome::kDone:
    Check(fileInfo != unreached && songInfo != unreached, "both outputs set");
    break;
  case cantalo::Outcome::kRefused:
    // Only the song information is held to this; a refusal may leave the file information set or
    // not.
    Check(songInfo == unreached, "a refused file sets no song information");
    break;
  case cantalo::Outcome::kFailed:
    break;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  ReadAndCheck(data, size, {});
  ReadAndCheck(data, size, {.otherFormats = true});
  return 0;
}
