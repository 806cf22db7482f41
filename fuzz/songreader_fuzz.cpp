// Fuzz target: ReadSong on any bytes, with the promises of its outcomes
// checked, without and with the reading of other lyric formats (RIFF MIDI
// files and XF songs among them), in Windows-1252 and in Shift_JIS.
#include "fuzzcheck.h"

#include "song/songreader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

using cantalo::fuzz::Check;

namespace {

// The syllables of a song that was read; none for another outcome.
std::optional<cantalo::SyllableArray>
ReadAndCheck(const std::uint8_t *data, std::size_t size,
             cantalo::SongReadOptions options) {
  cantalo::fuzz::CountingMessageBox messages;
  cantalo::SyllableArray syllables;
  std::int16_t division = -1;
  cantalo::TempoMap tempoMap;
  const auto result =
      cantalo::ReadSongData(std::span(data, size), "/fuzz/input.kar", syllables,
                            division, tempoMap, messages, options);
  if (options.otherFormats && result.Ok() && messages.count == 1) {
    // Lyrics of another format cut before damage say so once.
    Check(messages.lastText.starts_with(
              "The file /fuzz/input.kar is damaged after syllable "),
          "the damage notice");
  } else {
    cantalo::fuzz::CheckMessages(result, messages,
                                 ".  It is not a valid KAR file.");
  }
  switch (result.Code()) {
  case cantalo::Outcome::kDone: {
    Check(division > 0, "division above 0");
    Check(tempoMap.Count() >= 1 &&
              tempoMap.Count() <= cantalo::kMaxTempoEntries,
          "tempo map of 1 to 32767 entries");
    for (int i = 2; i <= tempoMap.Upper(); ++i) {
      Check(tempoMap[i].tick >= tempoMap[i - 1].tick, "tempo ticks in order");
    }
    const int last = syllables.Upper();
    Check(last >= 2 && last <= cantalo::kMaxSyllables + 1,
          "1 to 32766 syllables");
    Check(syllables[0] == cantalo::Syllable{cantalo::kSentinelText, 0, 0},
          "leading sentinel");
    Check(syllables[1].kind == cantalo::ParagraphStart,
          "first syllable kind 2");
    for (int i = 1; i < last; ++i) {
      Check(syllables[i].kind >= 0 && syllables[i].kind <= 2, "kind 0 to 2");
      Check(i == 1 || syllables[i].tick >= syllables[i - 1].tick,
            "syllable ticks in order");
    }
    Check(syllables[last] ==
              cantalo::Syllable{cantalo::kSentinelText, 0,
                                syllables[last - 1].tick + division},
          "closing sentinel");
    return syllables;
  }
  case cantalo::Outcome::kRefused:
  case cantalo::Outcome::kFailed:
    break;
  }
  return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  const auto karaoke = ReadAndCheck(data, size, {});
  const auto other = ReadAndCheck(data, size, {.otherFormats = true});
  // XF lyrics' marks in a double-byte set count as whole characters only.
  ReadAndCheck(
      data, size,
      {.otherFormats = true, .textEncoding = cantalo::TextEncoding::ShiftJis});
  // A song the karaoke layout reads reads the same with other formats on.
  Check(!karaoke || karaoke == other, "other formats leave karaoke songs");
  if (!karaoke && other) {
    // Lyrics of another format hold no control byte but tab, and no 0xFF.
    for (int i = 1; i < other->Upper(); ++i) {
      for (const char c : (*other)[i].text) {
        const auto byte = static_cast<unsigned char>(c);
        Check((byte >= 0x20 || byte == '\t') && byte != 0xFF,
              "no damaged bytes in lyrics of another format");
      }
    }
  }
  return 0;
}
