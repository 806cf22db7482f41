#include "song/songreader.h"

#include "files/miditrack.h"
#include "files/songfile.h"
#include "song/formatfailure.h"
#include "song/xfkaraoke.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace cantalo {

namespace {

constexpr std::string_view kSuffix = ".  It is not a valid KAR file.";
constexpr std::string_view kNoLyrics = "No lyrics in ";
// A file that ends inside the header, or inside a walked track before its
// End of Track event.
constexpr std::string_view kUnexpectedEnd = "Unexpected end of file in ";
// A walked track whose chunk ends before its End of Track event, or inside
// an event.
constexpr std::string_view kEndOfTrackData = "Unexpected end of track in ";
// The player divides by the division.
constexpr std::string_view kZeroDivision = "Invalid division 0 in ";

constexpr std::int32_t kDefaultUsPerQuarter = 500000;

// Track 0 as the karaoke layout has it: a Set Tempo event holds exactly its
// three data bytes, whatever its length says.
constexpr MidiTrackRules kTempoTrack = [] {
  MidiTrackRules rules = kKaraokeTrackRules;
  rules.tempoHoldsThreeBytes = true;
  return rules;
}();

// How a step of the reading ended.
enum class Step { Ok, EndOfData, Overflow, TooMany };

Outcome Overflow(std::string what) {
  return {Outcome::kFailed, std::move(what)};
}

// Reads a 4-byte chunk length; one with its top bit set does not fit.
Step ReadChunkLength(ByteCursor &cursor, std::uint32_t &length) {
  if (!cursor.ReadUint32(length)) {
    return Step::EndOfData;
  }
  return length >= 0x80000000u ? Step::Overflow : Step::Ok;
}

// Walks the events of a track until its End of Track event. Meta events
// other than End of Track go to `onMeta(event)`, which returns a Step.
template <typename OnMeta>
Step WalkTrack(std::span<const std::uint8_t> track, const MidiTrackRules &rules,
               OnMeta onMeta) {
  MidiTrackReader reader(track, rules);
  MidiEvent event;
  for (;;) {
    switch (reader.Next(event)) {
    case TrackStep::Event:
      if (event.IsMeta()) {
        if (const Step step = onMeta(event); step != Step::Ok) {
          return step;
        }
      }
      break;
    case TrackStep::EndOfTrack:
      return Step::Ok;
    case TrackStep::Overflow:
      return Step::Overflow;
    case TrackStep::EndOfData:
    case TrackStep::Invalid:
      return Step::EndOfData;
    }
  }
}

// The bytes of the character at `i` of `text`: two for the lead byte of a
// double-byte set with a byte after it, else one.
std::size_t CharacterLength(std::string_view text, std::size_t i,
                            TextEncoding encoding) {
  return i + 1 < text.size() &&
                 IsDoubleByteLead(encoding, static_cast<unsigned char>(text[i]))
             ? 2
             : 1;
}

// Whether `what` stands in `text` at the start of a character.
bool ContainsAtCharacter(std::string_view text, std::string_view what,
                         TextEncoding encoding) {
  if (!IsDoubleByteSet(encoding)) {
    return text.find(what) != std::string_view::npos;
  }
  for (std::size_t i = text.find(what); i != std::string_view::npos;
       i = text.find(what, i + 1)) {
    // A byte search first; only a hit is checked for a character start.
    std::size_t start = 0;
    while (start < i) {
      start += CharacterLength(text, start, encoding);
    }
    if (start == i) {
      return true;
    }
  }
  return false;
}

bool HasTag(std::string_view text,
            TextEncoding encoding = TextEncoding::Windows1252) {
  for (std::string_view tag : {"@T", "@L", "@W", "@I"}) {
    if (ContainsAtCharacter(text, tag, encoding)) {
      return true;
    }
  }
  return false;
}

// A lyric Text event's syllable, or none for another meta event or a tagged
// text. The first character goes whatever it is, also when the marker stands
// later in the text; "\" wins over "/".
std::optional<Syllable> LyricSyllable(std::uint8_t type, std::string_view text,
                                      std::int32_t tick,
                                      TextEncoding encoding) {
  if (type != kMetaText || HasTag(text, encoding)) {
    return std::nullopt;
  }
  Syllable syllable{std::string(text), Joined, tick};
  if (ContainsAtCharacter(text, "\\", encoding)) {
    syllable.kind = ParagraphStart;
  } else if (ContainsAtCharacter(text, "/", encoding)) {
    syllable.kind = LineStart;
  }
  if (syllable.kind != Joined) {
    syllable.text.erase(0, CharacterLength(text, 0, encoding));
  }
  return syllable;
}

// The reading of one file, step by step: the header, track 0 (the tempo map),
// track 1 (skipped), track 2 (the syllables). Each step returns a result that
// is Ok to go on.
class SongDataReader {
public:
  SongDataReader(std::span<const std::uint8_t> data, const std::string &path,
                 MessageBox &messages,
                 TextEncoding encoding = TextEncoding::Windows1252)
      : data_(data), cursor_(data), path_(path), messages_(messages),
        encoding_(encoding) {}

  // The header. A tag the file ends inside is a missing tag.
  Outcome ReadHeader(std::int16_t &division) {
    if (!cursor_.ReadTag("MThd")) {
      return Refuse(kMissingHeader);
    }
    std::uint32_t length = 0;
    if (const Step step = ReadChunkLength(cursor_, length); step != Step::Ok) {
      return StoppedAtLength(step, "the header");
    }
    // The division is read at offsets 12 and 13 whatever the header length.
    if (data_.size() < 14) {
      return Refuse(kUnexpectedEnd);
    }
    if (data_[12] >= 128) {
      return Overflow("Time-code division does not fit ticks per quarter note");
    }
    division = static_cast<std::int16_t>(data_[12] * 256 + data_[13]);
    if (division == 0) {
      return Refuse(kZeroDivision);
    }
    cursor_.Seek(8 + std::uint64_t{length});
    return {};
  }

  // Track 0: the tempo map, the default tempo when it sets none.
  Outcome ReadTempoTrack(TempoMap &tempoMap) {
    std::uint32_t length = 0;
    if (Outcome start = StartTrack(kMissingTrack0, "track 0", length);
        !start.Ok()) {
      return start;
    }
    const std::span<const std::uint8_t> track = ChunkData(cursor_, length);
    const bool cut = length > cursor_.Remaining();
    tempoMap.Clear();
    const Step walk =
        WalkTrack(track, kTempoTrack, [&](const MidiEvent &event) {
          if (event.type != kMetaSetTempo) {
            return Step::Ok;
          }
          if (tempoMap.Count() >= kMaxTempoEntries) {
            return Step::TooMany;
          }
          const std::span<const std::uint8_t> bytes = event.data;
          tempoMap.Append({bytes[0] * 65536 + bytes[1] * 256 + bytes[2],
                           static_cast<std::int32_t>(event.tick)});
          return Step::Ok;
        });
    if (walk == Step::TooMany) {
      return Overflow("More than 32767 tempo entries");
    }
    if (walk != Step::Ok) {
      return Stopped(walk, "track 0", cut);
    }
    if (tempoMap.Empty()) {
      tempoMap.Append({kDefaultUsPerQuarter, 0});
    }
    // Bytes after End of Track are skipped by the chunk length.
    cursor_.Skip(length);
    return {};
  }

  // Track 1: skipped whole.
  Outcome SkipInfoTrack() {
    std::uint32_t length = 0;
    if (Outcome start = StartTrack(kMissingTrack1, "track 1", length);
        !start.Ok()) {
      return start;
    }
    cursor_.Skip(length);
    return {};
  }

  // Track 2: the syllables up to its End of Track, between the two sentinels.
  Outcome ReadLyricTrack(std::int16_t division, SyllableArray &syllables) {
    std::uint32_t length = 0;
    if (Outcome start = StartTrack(kMissingTrack2, "track 2", length);
        !start.Ok()) {
      return start;
    }
    const std::span<const std::uint8_t> track = ChunkData(cursor_, length);
    const bool cut = length > cursor_.Remaining();
    syllables.Clear();
    syllables.Append({kSentinelText, Joined, 0});
    const Step walk =
        WalkTrack(track, kKaraokeTrackRules, [&](const MidiEvent &event) {
          std::optional<Syllable> syllable =
              LyricSyllable(event.type, event.Text(),
                            static_cast<std::int32_t>(event.tick), encoding_);
          if (!syllable) {
            return Step::Ok;
          }
          if (syllables.Upper() >= kMaxSyllables) {
            return Step::TooMany;
          }
          syllables.Append(std::move(*syllable));
          return Step::Ok;
        });
    if (walk == Step::TooMany) {
      return Overflow("More than 32766 syllables");
    }
    if (walk != Step::Ok) {
      return Stopped(walk, "track 2", cut);
    }
    return CloseSyllables(division, syllables);
  }

  // Closes syllables read elsewhere (at least one).
  Outcome Close(std::int16_t division, SyllableArray &syllables) {
    return CloseSyllables(division, syllables);
  }

private:
  // The first syllable opens a paragraph; the closing sentinel comes one
  // quarter note after the last syllable.
  Outcome CloseSyllables(std::int16_t division, SyllableArray &syllables) {
    const int count = syllables.Upper();
    if (count == 0) {
      return Refuse(kNoLyrics);
    }
    syllables[1].kind = ParagraphStart;
    const std::int32_t lastTick = syllables[count].tick;
    if (lastTick > std::numeric_limits<std::int32_t>::max() - division) {
      return Overflow("The closing tick does not fit 32 bits");
    }
    syllables.Append({kSentinelText, Joined, lastTick + division});
    return {};
  }

  // A track chunk's tag and length.
  Outcome StartTrack(std::string_view missing, std::string_view where,
                     std::uint32_t &length) {
    if (!cursor_.ReadTag("MTrk")) {
      return Refuse(missing);
    }
    if (const Step step = ReadChunkLength(cursor_, length); step != Step::Ok) {
      return StoppedAtLength(step, where);
    }
    return {};
  }

  Outcome Refuse(std::string_view prefix) {
    return RefuseFormat(messages_, prefix, path_, kSuffix);
  }

  // Ends the reading at a step that did not read: the end of the data is a
  // format failure, a number that does not fit an error.
  Outcome Stopped(Step step, std::string_view where, bool cut = true) {
    if (step == Step::EndOfData) {
      return Refuse(cut ? kUnexpectedEnd : kEndOfTrackData);
    }
    return Overflow("A number in " + std::string(where) +
                    " does not fit 32 bits");
  }

  // Ends the reading at a chunk length that did not read.
  Outcome StoppedAtLength(Step step, std::string_view chunk) {
    if (step == Step::Overflow) {
      return Overflow(ChunkLengthOverflow(chunk));
    }
    return Stopped(step, chunk);
  }

  std::span<const std::uint8_t> data_;
  ByteCursor cursor_;
  const std::string &path_;
  MessageBox &messages_;
  TextEncoding encoding_;
};

// The refusals for want of karaoke lyrics, after which another format may
// hold them.
bool IsLyricRefusal(const Outcome &result) {
  if (result.Code() != Outcome::kRefused) {
    return false;
  }
  for (std::string_view prefix : {kNoLyrics, kMissingTrack1, kMissingTrack2}) {
    if (std::string_view(result.Message()).starts_with(prefix)) {
      return true;
    }
  }
  return false;
}

// The lyric events of one track, as the reading of another format needs.
struct TrackTexts {
  std::vector<TimedText> lyrics; // Lyric events
  std::vector<TimedText> texts;  // untagged Text events
};

// Every track chunk of the file, walked for its Lyric and untagged Text
// events. A walk that ends early (a damaged track) keeps what it found;
// chunks of other kinds are skipped.
std::vector<TrackTexts> CollectTrackTexts(std::span<const std::uint8_t> data,
                                          TextEncoding encoding) {
  std::vector<TrackTexts> tracks;
  ByteCursor cursor(data);
  std::uint32_t length = 0;
  if (!cursor.Skip(4) || ReadChunkLength(cursor, length) != Step::Ok) {
    return tracks;
  }
  cursor.Seek(8 + std::uint64_t{length});
  MidiChunkReader chunks(data, cursor.Position());
  MidiChunk chunk;
  while (chunks.Next(chunk) && chunk.length < 0x80000000u) {
    if (chunk.tag != "MTrk") {
      continue;
    }
    TrackTexts &found = tracks.emplace_back();
    WalkTrack(chunk.data, kKaraokeTrackRules, [&](const MidiEvent &event) {
      const std::string_view text = event.Text();
      if (event.type == kMetaLyric) {
        found.lyrics.push_back({text, static_cast<std::int32_t>(event.tick)});
      } else if (event.type == kMetaText && !HasTag(text, encoding) &&
                 !text.starts_with('@')) {
        found.texts.push_back({text, static_cast<std::int32_t>(event.tick)});
      }
      return Step::Ok;
    });
  }
  return tracks;
}

// The lyric events of another format: those of the track with the most
// Lyric events (the first of equals), or else the Text events of the track
// of a format-0 file. Empty when there are none.
std::vector<TimedText> OtherFormatTexts(const std::vector<TrackTexts> &tracks,
                                        bool formatZero) {
  const TrackTexts *best = nullptr;
  for (const TrackTexts &track : tracks) {
    if (!track.lyrics.empty() &&
        (best == nullptr || track.lyrics.size() > best->lyrics.size())) {
      best = &track;
    }
  }
  if (best != nullptr) {
    return best->lyrics;
  }
  if (formatZero && !tracks.empty()) {
    return tracks.front().texts;
  }
  return {};
}

// Whether `text` holds bytes that no lyric holds: control bytes other than
// CR, LF and tab, or 0xFF (in no encoding offered a character of its own).
bool IsDamagedText(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\r' && byte != '\n' && byte != '\t') ||
           byte == 0xFF;
  });
}

// How many line breaks (CR LF, CR or LF, each one) `text` starts with; they
// are taken off it.
int TakeLeadingBreaks(std::string_view &text) {
  int breaks = 0;
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) {
    text.remove_prefix(text.starts_with("\r\n") ? 2 : 1);
    ++breaks;
  }
  return breaks;
}

int TakeTrailingBreaks(std::string_view &text) {
  int breaks = 0;
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(text.ends_with("\r\n") ? 2 : 1);
    ++breaks;
  }
  return breaks;
}

} // namespace

bool AppendOtherFormatSyllables(std::span<const TimedText> texts,
                                SyllableArray &syllables) {
  int pending = 0; // breaks at the end of the texts before
  for (const TimedText &timed : texts) {
    std::string_view text = timed.text;
    int breaks = pending + TakeLeadingBreaks(text);
    if (text.starts_with('\\')) {
      breaks = std::max(breaks, 2);
      text.remove_prefix(1);
    } else if (text.starts_with('/')) {
      breaks = std::max(breaks, 1);
      text.remove_prefix(1);
    }
    pending = TakeTrailingBreaks(text);
    if (text.empty()) {
      pending += breaks;
      continue;
    }
    if (syllables.Upper() >= kMaxSyllables) {
      return false;
    }
    Syllable syllable{std::string(text), Joined, timed.tick};
    // A CR inside a syllable would start a line on the surface.
    std::replace(syllable.text.begin(), syllable.text.end(), '\r', ' ');
    std::replace(syllable.text.begin(), syllable.text.end(), '\n', ' ');
    syllable.kind = breaks == 0   ? Joined
                    : breaks == 1 ? LineStart
                                  : ParagraphStart;
    syllables.Append(std::move(syllable));
  }
  return true;
}

namespace {

Outcome ReadKaraokeLayout(std::span<const std::uint8_t> data,
                          const std::string &path, SyllableArray &syllables,
                          std::int16_t &division, TempoMap &tempoMap,
                          MessageBox &messages, TextEncoding encoding) {
  SongDataReader reader(data, path, messages, encoding);
  if (Outcome header = reader.ReadHeader(division); !header.Ok()) {
    return header;
  }
  if (Outcome tempo = reader.ReadTempoTrack(tempoMap); !tempo.Ok()) {
    return tempo;
  }
  if (Outcome info = reader.SkipInfoTrack(); !info.Ok()) {
    return info;
  }
  return reader.ReadLyricTrack(division, syllables);
}

// The lyrics of another format, once the karaoke layout has none: the
// result, or none when there are no lyrics either (the refusal stands).
std::optional<Outcome> ReadOtherFormatLyrics(std::span<const std::uint8_t> data,
                                             const std::string &path,
                                             SyllableArray &syllables,
                                             std::int16_t division,
                                             MessageBox &messages,
                                             TextEncoding encoding) {
  const bool formatZero = data.size() >= 10 && data[8] == 0 && data[9] == 0;
  const std::vector<TrackTexts> tracks = CollectTrackTexts(data, encoding);
  std::vector<TimedText> texts = OtherFormatTexts(tracks, formatZero);
  // An XF file's lyrics: those of its karaoke messages, else its Lyric
  // events, in the XF marks.
  const XfSong xf = ReadXfSong(data);
  XfLyricTexts xfTexts;
  if (xf.isXf) {
    xfTexts = ConvertXfLyrics(xf.lyrics.empty() ? texts : xf.lyrics, encoding);
    texts = xfTexts.texts;
  }
  // Lyrics end before the first text that no lyric holds: the events after
  // it are mis-sized, and what reads as text there is the rest of the track.
  const auto damaged =
      std::find_if(texts.begin(), texts.end(), [](const TimedText &text) {
        return IsDamagedText(text.text);
      });
  const bool isDamaged = damaged != texts.end();
  texts.erase(damaged, texts.end());
  syllables.Clear();
  syllables.Append({kSentinelText, Joined, 0});
  if (!AppendOtherFormatSyllables(texts, syllables)) {
    return Overflow("More than 32766 syllables");
  }
  if (syllables.Upper() == 0) {
    return std::nullopt;
  }
  SongDataReader closer(data, path, messages);
  Outcome closed = closer.Close(division, syllables);
  if (closed.Ok() && isDamaged) {
    messages.Show(DamagedLyricsMessage(path, syllables.Upper() - 1),
                  std::string(kReaderTitle), MessageIcon::Exclamation);
  }
  return closed;
}

} // namespace

Outcome ReadSongData(std::span<const std::uint8_t> data,
                     const std::string &path, SyllableArray &syllables,
                     std::int16_t &division, TempoMap &tempoMap,
                     MessageBox &messages, SongReadOptions options) {
  data = StandardMidiFile(data);
  if (!options.otherFormats) {
    return ReadKaraokeLayout(data, path, syllables, division, tempoMap,
                             messages, options.textEncoding);
  }
  HeldMessages held;
  Outcome result = ReadKaraokeLayout(data, path, syllables, division, tempoMap,
                                     held, options.textEncoding);
  if (IsLyricRefusal(result)) {
    // The header and track 0 were read: the division and the tempo map
    // stand, and only the syllables come from elsewhere.
    std::optional<Outcome> other = ReadOtherFormatLyrics(
        data, path, syllables, division, messages, options.textEncoding);
    if (other) {
      return *other;
    }
  }
  held.PassOn(messages);
  return result;
}

Outcome ReadSong(const std::string &path, SyllableArray &syllables,
                 std::int16_t &division, TempoMap &tempoMap,
                 MessageBox &messages, SongReadOptions options) {
  std::vector<std::uint8_t> bytes;
  if (Outcome loaded = LoadSongFile(path, bytes); !loaded.Ok()) {
    return {Outcome::kFailed, std::move(loaded.Message())};
  }
  return ReadSongData(bytes, path, syllables, division, tempoMap, messages,
                      options);
}

} // namespace cantalo
