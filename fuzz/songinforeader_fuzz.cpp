// Fuzz target: ReadSongInfo on any bytes, with the promises of its outcomes
// checked.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  cantalo::fuzz::CountingMessageBox messages;
  // A value the reader never writes, to tell which outputs it reached.
  const std::string unreached(1, '\0');
  std::string fileInfo = unreached;
  std::string songInfo = unreached;
  const auto result = cantalo::ReadSongInfoData(
      std::span(data, size), "/fuzz/input.kar", fileInfo, songInfo, messages);
  Check(fileInfo == unreached || EmptyOrEndsInCrLf(fileInfo),
        "file information ends in CR LF");
  Check(songInfo == unreached || EmptyOrEndsInCrLf(songInfo),
        "song information ends in CR LF");
  switch (result.outcome) {
  case cantalo::ReadOutcome::Read:
    Check(messages.count == 0, "a read file shows no message");
    Check(fileInfo != unreached && songInfo != unreached, "both outputs set");
    break;
  case cantalo::ReadOutcome::Refused:
    Check(messages.count == 1, "a refusal shows one message");
    Check(messages.lastText == result.message,
          "the refusal carries its message");
    Check(messages.lastTitle == "Cantalo Player 1.5", "message title");
    Check(messages.lastIcon == cantalo::MessageIcon::Exclamation,
          "message icon");
    Check(result.message.ends_with(".  It is not a valid Karaoke file."),
          "message suffix");
    Check(songInfo == unreached, "a refused file sets no song information");
    break;
  case cantalo::ReadOutcome::Failed:
    Check(messages.count == 0, "an error shows no message");
    break;
  }
  return 0;
}
