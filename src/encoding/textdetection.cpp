/*
 * Works out which text encoding a song's bytes are in, and reads songs with that encoding. The
 * song's texts are joined and given to uchardet, whose answer is mapped to one of the program's
 * encodings; without a usable answer GuessTextEncoding decides. The reading functions first read
 * the file with the options given, and only when the choice is Automatic and the answer is a
 * double-byte set do they read it again with that set named. An encoding chosen by the user skips
 * detection throughout.
 */
#include "encoding/textdetection.h"

#include "song/encodingguess.h"
#include "song/songinforeader.h"
#include "song/songreader.h"

#include <uchardet/uchardet.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace cantalo {

namespace {

// uchardet's names (as it spells them) for the sets the program shows each
// in: the set itself, or the Windows code page that keeps its letters where
// the set has them.
struct DetectedName {
  std::string_view name;
  TextEncoding encoding;
};

// Names are compared exactly, case included. One that is not listed counts as no detection, so a
// set the program gains needs a row here for each name uchardet gives it.
constexpr std::array<DetectedName, 24> kDetectedNames = {{
    {"UTF-8", TextEncoding::Utf8},
    {"WINDOWS-1252", TextEncoding::Windows1252},
    {"ISO-8859-1", TextEncoding::Windows1252},
    {"ISO-8859-15", TextEncoding::Windows1252},
    {"WINDOWS-1250", TextEncoding::Windows1250},
    {"ISO-8859-2", TextEncoding::Windows1250},
    {"WINDOWS-1251", TextEncoding::Windows1251},
    {"WINDOWS-1253", TextEncoding::Windows1253},
    {"ISO-8859-7", TextEncoding::Windows1253},
    {"WINDOWS-1254", TextEncoding::Windows1254},
    {"ISO-8859-9", TextEncoding::Windows1254},
    {"WINDOWS-1255", TextEncoding::Windows1255},
    {"ISO-8859-8", TextEncoding::Windows1255},
    {"WINDOWS-1256", TextEncoding::Windows1256},
    {"WINDOWS-1257", TextEncoding::Windows1257},
    {"ISO-8859-13", TextEncoding::Windows1257},
    {"WINDOWS-1258", TextEncoding::Windows1258},
    {"TIS-620", TextEncoding::Windows874},
    {"ISO-8859-11", TextEncoding::Windows874},
    {"SHIFT_JIS", TextEncoding::ShiftJis},
    {"GB18030", TextEncoding::Gbk},
    {"BIG5", TextEncoding::Big5},
    {"EUC-KR", TextEncoding::EucKr},
    {"UHC", TextEncoding::EucKr},
}};

// Lets unique_ptr free the C object on each of the early returns in DetectTextEncoding.
struct DetectorDeleter {
  void operator()(uchardet *detector) const { uchardet_delete(detector); }
};

// Shows nothing: a second reading of a file already read once, whose
// messages, if any, were shown by the first.
class SilentMessages final : public MessageBox {
public:
  void Show(const std::string &, const std::string &, MessageIcon) override {}
};

// The result holds views, not copies: the syllables and songInfo must outlive it and stay
// unchanged. The extra place reserved is for songInfo, which goes last.
std::vector<std::string_view> SongTexts(const SyllableArray &syllables,
                                        std::string_view songInfo) {
  std::vector<std::string_view> texts;
  texts.reserve(static_cast<std::size_t>(syllables.Count()) + 1);
  for (const Syllable &syllable : syllables) {
    texts.push_back(syllable.text);
  }
  texts.push_back(songInfo);
  return texts;
}

} // namespace

std::optional<TextEncoding>
DetectTextEncoding(std::span<const std::string_view> texts) {
  const std::unique_ptr<uchardet, DetectorDeleter> detector(uchardet_new());
  if (!detector) {
    return std::nullopt;
  }
  // One buffer: uchardet answers on a text handed over in many short pieces
  // less often than on the same text whole.
  std::string all;
  for (const std::string_view text : texts) {
    all += text;
  }
  if (uchardet_handle_data(detector.get(), all.data(), all.size()) != 0) {
    return std::nullopt;
  }
  // Tells uchardet that the text is complete; it settles its answer here, so this must come before
  // asking for the charset.
  uchardet_data_end(detector.get());
  const char *charset = uchardet_get_charset(detector.get());
  if (charset == nullptr) {
    return std::nullopt;
  }
  // The view points into memory owned by the detector, so it is used only while that is alive.
  const std::string_view name(charset);
  for (const DetectedName &entry : kDetectedNames) {
    if (entry.name == name) {
      return entry.encoding;
    }
  }
  return std::nullopt;
}

// Gives an answer in every case, since the guess takes over whenever detection returns nothing.
TextEncoding AutomaticTextEncoding(std::span<const std::string_view> texts) {
  if (const std::optional<TextEncoding> detected = DetectTextEncoding(texts)) {
    return *detected;
  }
  return GuessTextEncoding(texts);
}

TextEncoding ResolveTextEncoding(TextEncoding chosen,
                                 std::span<const std::string_view> texts) {
  return chosen == TextEncoding::Automatic ? AutomaticTextEncoding(texts)
                                           : chosen;
}

TextEncoding SongTextEncoding(TextEncoding chosen,
                              const SyllableArray &syllables,
                              std::string_view songInfo) {
  // Returns before the texts are gathered, which would be wasted work for a fixed choice.
  if (chosen != TextEncoding::Automatic) {
    return chosen;
  }
  return AutomaticTextEncoding(SongTexts(syllables, songInfo));
}

// On a failed first reading `encoding` is left as the option given, so it can still be Automatic;
// callers should look at the outcome first.
Outcome ReadSongInEncoding(const std::string &path, SyllableArray &syllables,
                           std::int16_t &division, TempoMap &tempoMap,
                           MessageBox &messages, const SongReadOptions &options,
                           std::string_view songInfo, TextEncoding &encoding) {
  encoding = options.textEncoding;
  const Outcome read =
      ReadSong(path, syllables, division, tempoMap, messages, options);
  if (options.textEncoding != TextEncoding::Automatic || !read.Ok()) {
    return read;
  }
  encoding = SongTextEncoding(TextEncoding::Automatic, syllables, songInfo);
  // In a double-byte set the second byte of a character can equal an ASCII one, such as 0x5C, the
  // backslash, in Shift_JIS. The reader therefore has to know the set while it takes the text
  // apart; for the other sets the first reading stands.
  if (!IsDoubleByteSet(encoding)) {
    return read;
  }
  // The file was read once: a second reading that fails now (the file
  // changed in between) keeps the first.
  SyllableArray again;
  std::int16_t againDivision = 0;
  TempoMap againTempos;
  SilentMessages silent;
  SongReadOptions inSet = options;
  inSet.textEncoding = encoding;
  // Reads into fresh objects and moves them over only on success, so that syllables, division and
  // tempos always come from the same reading.
  if (ReadSong(path, again, againDivision, againTempos, silent, inSet).Ok()) {
    syllables = std::move(again);
    division = againDivision;
    tempoMap = std::move(againTempos);
  }
  return read;
}

// Unlike ReadSongInEncoding, this settles an encoding for Automatic even when the reading fails,
// from whatever the two texts then hold.
Outcome ReadSongInfoInEncoding(const std::string &path, std::string &fileInfo,
                               std::string &songInfo, MessageBox &messages,
                               const SongReadOptions &options,
                               TextEncoding &encoding) {
  encoding = options.textEncoding;
  const Outcome read =
      ReadSongInfo(path, fileInfo, songInfo, messages, options);
  if (options.textEncoding != TextEncoding::Automatic) {
    return read;
  }
  SilentMessages silent;
  SyllableArray syllables;
  std::int16_t division = 0;
  TempoMap tempoMap;
  // The lyrics are read only as evidence: they offer far more text to judge by than the
  // information alone, and are then thrown away.
  if (read.Ok() &&
      ReadSong(path, syllables, division, tempoMap, silent, options).Ok()) {
    encoding = SongTextEncoding(TextEncoding::Automatic, syllables, songInfo);
  } else {
    // A file whose lyrics cannot be read is known by its information alone.
    const std::array<std::string_view, 2> texts = {songInfo, fileInfo};
    encoding = AutomaticTextEncoding(texts);
  }
  // Both texts are replaced together or not at all, so they never mix two readings.
  if (read.Ok() && IsDoubleByteSet(encoding)) {
    std::string againFile;
    std::string againSong;
    SongReadOptions inSet = options;
    inSet.textEncoding = encoding;
    if (ReadSongInfo(path, againFile, againSong, silent, inSet).Ok()) {
      fileInfo = std::move(againFile);
      songInfo = std::move(againSong);
    }
  }
  return read;
}

SongLyricsSample ReadSongLyricsSample(const std::string &path,
                                      std::string_view songInfo,
                                      std::size_t bytes) {
  SongLyricsSample sample;
  SilentMessages silent;
  SyllableArray syllables;
  std::int16_t division = 0;
  TempoMap tempoMap;
  // Lyrics in any format: the sample shows what the file holds.
  const SongReadOptions options{.otherFormats = true,
                                .textEncoding = TextEncoding::Automatic};
  // On failure the text stays empty and `automatic` is left at Automatic, as no set was worked
  // out.
  if (!ReadSongInEncoding(path, syllables, division, tempoMap, silent, options,
                          songInfo, sample.automatic)
           .Ok()) {
    return sample;
  }
  // The first and last syllables are the sentinels.
  for (int i = syllables.Lower() + 1;
       i < syllables.Upper() && sample.text.size() < bytes; ++i) {
    // Only a syllable that starts a new word gets a space, and never a second one: "Hel", joined
    // "lo" and then "world" give "Hello world".
    if (syllables[i].kind != Joined && !sample.text.empty() &&
        sample.text.back() != ' ') {
      sample.text += ' ';
    }
    // Syllables are added whole, so the sample can run past `bytes`: with a limit of 10 and 9
    // bytes held, a space and "love" make 14. Cutting at the limit could split a double-byte
    // character.
    sample.text += syllables[i].text;
  }
  return sample;
}

} // namespace cantalo
