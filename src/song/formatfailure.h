#pragma once

#include "platform/messagebox.h"
#include "song/readoptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace cantalo {

// The title of the readers' message boxes.
inline constexpr std::string_view kReaderTitle = kAppName;

// The prefixes of the layout checks both readers make, in their order.
inline constexpr std::string_view kMissingHeader =
    "Missing MIDI Header Track in ";
inline constexpr std::string_view kMissingTrack0 = "Missing MIDI Track 0 in ";
inline constexpr std::string_view kMissingTrack1 = "Missing MIDI Track 1 in ";
inline constexpr std::string_view kMissingTrack2 = "Missing MIDI Track 2 in ";

// The error both readers give for a chunk length with its top bit set, a
// length that does not fit 31 bits: "The length of the chunk of track 1 does
// not fit 31 bits". `chunk` is "the header", "track 0" and so on.
std::string ChunkLengthOverflow(std::string_view chunk);

// A UTF-8 path in upper case, as the player's caption shows it: ASCII
// letters and the letters of the Latin-1 range (a grave to thorn, y
// diaeresis) are upper-cased; every other byte is kept as it is.
std::string UpperCasePath(std::string_view path);

// Shows a reader's format message (prefix, the path as the user gave it,
// suffix) in an exclamation box and returns the Refused result that carries it.
Outcome RefuseFormat(MessageBox &messages, std::string_view prefix,
                     std::string_view path, std::string_view suffix);

// The notice of a song whose lyrics are damaged after its first `syllables`
// syllables, which are shown.
std::string DamagedLyricsMessage(std::string_view path, int syllables);

// A message box that keeps its messages back until PassOn shows them on a
// real one: for a reading whose refusal may yet be taken back.
class HeldMessages final : public MessageBox {
public:
  void Show(const std::string &text, const std::string &title,
            MessageIcon icon) override {
    held_.push_back({text, title, icon});
  }
  void PassOn(MessageBox &messages) const {
    for (const Message &message : held_) {
      messages.Show(message.text, message.title, message.icon);
    }
  }

private:
  struct Message {
    std::string text;
    std::string title;
    MessageIcon icon;
  };
  std::vector<Message> held_;
};

} // namespace cantalo
