/*
 * Builds the library's record of one song: its texts in UTF-8, its length in seconds, and its
 * state with the reason for it. ReadSongRecordFile stamps and loads the file, then hands the bytes
 * to ReadSongRecord. There the information texts and the song itself are both read before anything
 * is decoded, because the encoding is chosen from the two together. The local helpers then split
 * lines, join syllables and turn ticks into seconds.
 */
#include "library/songrecord.h"

#include "encoding/textdetection.h"
#include "files/songfile.h"
#include "files/windows1252.h"
#include "platform/messagebox.h"
#include "song/encodingguess.h"
#include "song/songchannels.h"
#include "song/songinforeader.h"
#include "song/songreader.h"

#include <algorithm>
#include <sys/stat.h>

namespace cantalo {

namespace {

// The readers' messages, kept instead of shown: the library lists a refused
// song with its reason and shows nothing while it scans.
class KeptMessages final : public MessageBox {
public:
  void Show(const std::string &text, const std::string &,
            MessageIcon) override {
    // Each message replaces the one before, so once both readers have run this holds the last one
    // that either showed.
    last = text;
  }
  std::string last;
};

// Writes one to three bytes, so `c` must be below 0x10000; the characters of Windows-1252 are.
// U+20AC, for example, takes the last branch and becomes E2 82 AC.
void AppendUtf8(char32_t c, std::string &out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) {
    // The cast matters where `char` is signed: byte 0xE9 would otherwise be a negative number
    // instead of 233.
    AppendUtf8(Windows1252Character(static_cast<std::uint8_t>(byte)), out);
  }
  return out;
}

// The lines of an information text (CR LF after each), without empty ones.
std::vector<std::string_view> InfoLines(std::string_view text) {
  // The views point into the caller's text, which must outlive them.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (line.find_first_not_of(' ') != std::string_view::npos) {
      lines.push_back(line);
    }
    if (end == std::string_view::npos) {
      break;
    }
    // Only one character is skipped, so CR LF gives an extra empty line between its two halves,
    // which the test above drops: "A\r\nB" yields "A" and "B".
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string Trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The file name without its folder and its ending.
std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view name =
      slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // Only the last ending goes ("a.b.kar" gives "a.b"), and a name whose only dot comes first, like
  // ".kar", stays whole rather than becoming empty.
  if (dot != std::string_view::npos && dot > 0) {
    name = name.substr(0, dot);
  }
  return name;
}

// Seconds from the start to `tick`, by the tempo entries of track 0 (500,000
// microseconds a quarter note before the first).
double TickSeconds(std::int64_t tick, int division, const TempoMap &tempos) {
  // Adds up the stretches between tempo changes, each at the rate in force there. With division
  // 480, 500,000 from tick 0 and 250,000 from tick 960, tick 1920 is 960 ticks (1 s) plus 960
  // ticks (0.5 s), so 1.5 seconds.
  if (division <= 0 || tick <= 0) {
    return 0;
  }
  double microseconds = 0;
  std::int64_t at = 0;
  double perTick = 500000.0 / division;
  for (const TempoEntry &entry : tempos) {
    // Stopping here relies on the entries being in tick order.
    if (entry.tick >= tick) {
      break;
    }
    if (entry.tick > at) {
      microseconds += static_cast<double>(entry.tick - at) * perTick;
      at = entry.tick;
    }
    // A tempo of zero or less is passed over and the rate before it goes on.
    if (entry.usPerQuarter > 0) {
      perTick = static_cast<double>(entry.usPerQuarter) / division;
    }
  }
  microseconds += static_cast<double>(tick - at) * perTick;
  return microseconds / 1e6;
}

std::string LyricsText(const SyllableArray &syllables) {
  std::string text;
  // Index 0 and Upper() are the sentinels.
  for (int i = 1; i < syllables.Upper(); ++i) {
    const Syllable &syllable = syllables[i];
    // The first syllable adds no break whatever its kind, so the text never opens with empty
    // lines.
    if (i > 1 && syllable.kind == ParagraphStart) {
      text += "\n\n";
    } else if (i > 1 && syllable.kind == LineStart) {
      text += '\n';
    }
    text += syllable.text;
  }
  return text;
}

} // namespace

std::string PlainTextToUtf8(std::string_view bytes, TextEncoding encoding) {
  // Text declared Windows-1252 is converted even if its bytes are also well-formed UTF-8: C3 A9
  // then becomes two characters, not one.
  if ((encoding == TextEncoding::Utf8 || encoding == TextEncoding::Automatic) &&
      IsUtf8(bytes)) {
    return std::string(bytes);
  }
  return Windows1252ToUtf8(bytes);
}

std::string FileNameText(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name =
      slash == std::string_view::npos ? path : path.substr(slash + 1);
  return IsUtf8(name) ? std::string(name) : Windows1252ToUtf8(name);
}

SongRecord ReadSongRecord(std::span<const std::uint8_t> bytes,
                          const std::string &path, const SongReading &reading) {
  SongRecord record;
  record.path = path;
  SongReadOptions options;
  options.otherFormats = reading.otherFormats;
  // The texts are read as bytes; the encoding is resolved below, once the
  // texts are there to guess from.
  options.textEncoding = reading.encoding == TextEncoding::Automatic
                             ? TextEncoding::Windows1252
                             : reading.encoding;
  KeptMessages messages;
  std::string fileInfo;
  std::string songInfo;
  const Outcome info =
      ReadSongInfoData(bytes, path, fileInfo, songInfo, messages, options);
  SyllableArray syllables;
  std::int16_t division = 0;
  TempoMap tempos;
  const Outcome song =
      ReadSongData(bytes, path, syllables, division, tempos, messages, options);

  const TextEncoding encoding =
      SongTextEncoding(reading.encoding, syllables, songInfo);
  // An empty std::function would throw when called, hence the fallback. The conditional makes a
  // temporary, which the reference keeps alive to the end of the function.
  const TextToUtf8 &decode =
      reading.decode ? reading.decode : TextToUtf8(PlainTextToUtf8);
  record.songInfo = decode(songInfo, encoding);
  record.fileInfo = decode(fileInfo, encoding);
  const std::vector<std::string_view> lines = InfoLines(songInfo);
  if (!lines.empty()) {
    record.title = Trimmed(decode(lines[0], encoding));
  }
  if (lines.size() > 1) {
    record.author = Trimmed(decode(lines[1], encoding));
  }
  // Also reached when the first line holds nothing but tabs: InfoLines keeps such a line, but
  // Trimmed empties it.
  if (record.title.empty()) {
    record.title = FileNameText(BaseName(path));
  }

  if (song.Code() == Outcome::kDone) {
    record.lyrics = decode(LyricsText(syllables), encoding);
    // Upper() is a sentinel, so the last real syllable is the one before it.
    std::int64_t lastTick = syllables[syllables.Upper() - 1].tick;
    const SongChannels channels = ReadSongChannels(bytes);
    for (const SongChannel &channel : channels.channels) {
      if (!channel.onsets.empty()) {
        // Music that goes on after the last syllable counts towards the length. The last onset is
        // taken as the channel's latest.
        lastTick = std::max<std::int64_t>(lastTick, channel.onsets.back());
      }
    }
    record.seconds = TickSeconds(lastTick, division, tempos);
  } else {
    record.state = song.Code() == Outcome::kRefused ? SongState::Refused
                                                    : SongState::Damaged;
    record.problem = song.Message().empty() ? messages.last : song.Message();
  }
  // A failure of the information texts alone marks the song damaged but keeps the lyrics and
  // length already read. When the song itself failed, its own state and reason stand.
  if (info.Code() == Outcome::kFailed && record.state == SongState::Karaoke) {
    record.state = SongState::Damaged;
    record.problem = info.Message();
  }
  return record;
}

SongRecord ReadSongRecordFile(const std::string &path,
                              const SongReading &reading) {
  SongRecord record;
  struct stat facts {};
  // Taken before loading: if the file changes in between, the record carries the older stamp, and
  // the next comparison shows a difference.
  const bool stated = ::stat(path.c_str(), &facts) == 0;
  std::vector<std::uint8_t> bytes;
  const Outcome load = LoadSongFile(path, bytes);
  if (load.Ok()) {
    record = ReadSongRecord(bytes, path, reading);
  } else {
    record.path = path;
    record.title = FileNameText(BaseName(path));
    record.state = SongState::Damaged;
    record.problem = load.Message();
  }
  // Set last because ReadSongRecord's result replaces the whole record. A file that failed to load
  // is stamped too; if stat failed, the stamp stays zero.
  if (stated) {
    record.stamp.size = static_cast<std::int64_t>(facts.st_size);
    record.stamp.modified =
        static_cast<std::int64_t>(facts.st_mtim.tv_sec) * 1000000000 +
        facts.st_mtim.tv_nsec;
  }
  return record;
}

} // namespace cantalo
