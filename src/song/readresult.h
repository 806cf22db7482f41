#pragma once

#include <string>

namespace cantalo {

// What a reader call did. Refused: the file does not fit the karaoke layout
// and the reader has shown its message. Failed: an error the caller reports
// (the file cannot be read, a number does not fit); no message was shown.
enum class ReadOutcome { Read, Refused, Failed };

struct ReadResult {
  ReadOutcome outcome = ReadOutcome::Read;
  // For Refused, the message shown; for Failed, what went wrong.
  std::string message;

  bool Ok() const { return outcome == ReadOutcome::Read; }
};

} // namespace cantalo
