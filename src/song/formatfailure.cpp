/*
 * Builds the texts of the readers' failures and upper-cases paths for display. RefuseFormat both
 * shows its message and returns it, so a caller only has to pass the outcome on.
 */
#include "song/formatfailure.h"

#include "base/messagetext.h"

namespace cantalo {

std::string UpperCasePath(std::string_view path) {
  std::string upper;
  // Every replacement is as long as what it replaces, so the result has exactly the size of the
  // path.
  upper.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (byte >= 'a' && byte <= 'z') {
      upper += static_cast<char>(byte - ('a' - 'A'));
      continue;
    }
    // C3 leads the two-byte forms of U+00C0 to U+00FF: C3 A9 becomes C3 89. A C3 at the very end
    // has no partner to look at and is copied below.
    if (byte == 0xC3 && i + 1 < path.size()) {
      // U+00E0..U+00FE without U+00F7 (division sign) map 0x20 down;
      // U+00FF (y diaeresis) becomes U+0178.
      const auto next = static_cast<unsigned char>(path[i + 1]);
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) {
        upper += static_cast<char>(0xC3);
        upper += static_cast<char>(next - 0x20);
        ++i;
        continue;
      }
      if (next == 0xBF) {
        upper += "\xC5\xB8";
        ++i;
        continue;
      }
    }
    upper += static_cast<char>(byte);
  }
  return upper;
}

Outcome RefuseFormat(MessageBox &messages, std::string_view prefix,
                     std::string_view path, std::string_view suffix) {
  std::string text(prefix);
  text += path;
  text += suffix;
  messages.Show(text, std::string(kReaderTitle), MessageIcon::Exclamation);
  return {Outcome::kRefused, text};
}

std::string DamagedLyricsMessage(std::string_view path, int syllables) {
  return FillText(message::kDamagedLyrics, {path, std::to_string(syllables)});
}

std::string ChunkLengthOverflow(std::string_view chunk) {
  return "The length of the chunk of " + std::string(chunk) +
         " does not fit 31 bits";
}

} // namespace cantalo
