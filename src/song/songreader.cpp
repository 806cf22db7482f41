#include "song/songreader.h"

#include "files/songfile.h"
#include "song/bytecursor.h"
#include "song/formatfailure.h"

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

constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kText = 0x01;
constexpr std::uint8_t kEndOfTrack = 0x2F;
constexpr std::uint8_t kSetTempo = 0x51;
constexpr std::int32_t kDefaultUsPerQuarter = 500000;

// How a step of the reading ended.
enum class Step { Ok, EndOfData, Overflow, TooMany };

ReadResult Overflow(std::string what) {
  return {ReadOutcome::Failed, std::move(what)};
}

// The data bytes after the status byte of a channel event (0x80 to 0xEF).
int ChannelDataBytes(std::uint8_t status) {
  const int high = status & 0xF0;
  return high == 0xC0 || high == 0xD0 ? 1 : 2;
}

// Reads a 4-byte chunk length; one with its top bit set does not fit.
Step ReadChunkLength(ByteCursor &cursor, std::uint32_t &length) {
  if (!cursor.ReadUint32(length)) {
    return Step::EndOfData;
  }
  return length >= 0x80000000u ? Step::Overflow : Step::Ok;
}

Step FromVlq(VlqStatus status) {
  switch (status) {
  case VlqStatus::Ok:
    return Step::Ok;
  case VlqStatus::End:
    return Step::EndOfData;
  case VlqStatus::Overflow:
    break;
  }
  return Step::Overflow;
}

// Reads an event's delta time and status byte, adding the delta to `tick`:
// the delta counts whatever the event turns out to be.
Step ReadEventStart(ByteCursor &cursor, std::int32_t &tick,
                    std::uint8_t &status) {
  std::int32_t delta = 0;
  if (const Step step = FromVlq(ReadVlq(cursor, delta)); step != Step::Ok) {
    return step;
  }
  if (!cursor.ReadByte(status)) {
    return Step::EndOfData;
  }
  if (tick > std::numeric_limits<std::int32_t>::max() - delta) {
    return Step::Overflow;
  }
  tick += delta;
  return Step::Ok;
}

// A system-exclusive or other system event after its status byte: a
// variable-length length, then that many bytes.
Step SkipSystemEvent(ByteCursor &cursor) {
  std::int32_t length = 0;
  if (const Step step = FromVlq(ReadVlq(cursor, length)); step != Step::Ok) {
    return step;
  }
  return cursor.Skip(static_cast<std::uint64_t>(length)) ? Step::Ok
                                                         : Step::EndOfData;
}

// The data bytes of a channel event still to come after its first byte,
// `status` (a status byte, or a data byte under `runningStatus`). A data byte
// with no running status is dropped on its own.
Step SkipChannelEvent(ByteCursor &cursor, std::uint8_t status,
                      std::uint8_t &runningStatus) {
  int rest = 0;
  if (status >= 0x80) {
    runningStatus = status;
    rest = ChannelDataBytes(status);
  } else if (runningStatus != 0) {
    rest = ChannelDataBytes(runningStatus) - 1;
  }
  return cursor.Skip(static_cast<std::uint64_t>(rest)) ? Step::Ok
                                                       : Step::EndOfData;
}

// Walks the events of a track from the cursor until its End of Track event,
// keeping the tick sum. Meta events other than End of Track go to
// `onMeta(type, length, tick)`, which reads or skips their data and returns
// a Step. Running status is followed: a data byte where a status byte was
// expected repeats the status of the last channel event. A data byte with no
// channel event before it (or after a meta or system event, which cancel
// running status) is dropped, and the next byte starts the next event.
template <typename OnMeta> Step WalkTrack(ByteCursor &cursor, OnMeta onMeta) {
  std::int32_t tick = 0;
  std::uint8_t runningStatus = 0;
  for (;;) {
    std::uint8_t status = 0;
    if (const Step step = ReadEventStart(cursor, tick, status);
        step != Step::Ok) {
      return step;
    }
    Step step = Step::Ok;
    if (status == kMeta) {
      runningStatus = 0;
      std::uint8_t type = 0;
      if (!cursor.ReadByte(type)) {
        return Step::EndOfData;
      }
      // End of Track ends the walk; its length is not needed.
      if (type == kEndOfTrack) {
        return Step::Ok;
      }
      std::int32_t length = 0;
      step = FromVlq(ReadVlq(cursor, length));
      if (step == Step::Ok) {
        step = onMeta(type, length, tick);
      }
    } else if (status >= 0xF0) {
      runningStatus = 0;
      step = SkipSystemEvent(cursor);
    } else {
      step = SkipChannelEvent(cursor, status, runningStatus);
    }
    if (step != Step::Ok) {
      return step;
    }
  }
}

// The data of a track chunk whose length has just been read: a cursor over
// its bytes, fewer when the file ends sooner (`cut` then set). A walk never
// reads past its chunk into the next.
ByteCursor TrackCursor(std::span<const std::uint8_t> data,
                       const ByteCursor &cursor, std::uint32_t length,
                       bool &cut) {
  const std::uint64_t start = std::min(cursor.Position(), cursor.Size());
  const std::uint64_t end = cursor.Position() + length;
  cut = end > cursor.Size();
  return ByteCursor(data.subspan(
      static_cast<std::size_t>(start),
      static_cast<std::size_t>(std::min(end, cursor.Size()) - start)));
}

bool HasTag(std::string_view text) {
  for (std::string_view tag : {"@T", "@L", "@W", "@I"}) {
    if (text.find(tag) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// A lyric Text event's syllable, or none for another meta event or a tagged
// text. The first character goes whatever it is, also when the marker stands
// later in the text; "\" wins over "/".
std::optional<Syllable> LyricSyllable(std::uint8_t type, std::string_view text,
                                      std::int32_t tick) {
  if (type != kText || HasTag(text)) {
    return std::nullopt;
  }
  Syllable syllable{std::string(text), Joined, tick};
  if (text.find('\\') != std::string_view::npos) {
    syllable.kind = ParagraphStart;
  } else if (text.find('/') != std::string_view::npos) {
    syllable.kind = LineStart;
  }
  if (syllable.kind != Joined) {
    syllable.text.erase(0, 1);
  }
  return syllable;
}

// The reading of one file, step by step: the header, track 0 (the tempo map),
// track 1 (skipped), track 2 (the syllables). Each step returns a result that
// is Ok to go on.
class SongDataReader {
public:
  SongDataReader(std::span<const std::uint8_t> data, const std::string &path,
                 MessageBox &messages)
      : data_(data), cursor_(data), path_(path), messages_(messages) {}

  // The header. A tag the file ends inside is a missing tag.
  ReadResult ReadHeader(std::int16_t &division) {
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
  ReadResult ReadTempoTrack(TempoMap &tempoMap) {
    std::uint32_t length = 0;
    if (ReadResult start = StartTrack(kMissingTrack0, "track 0", length);
        !start.Ok()) {
      return start;
    }
    bool cut = false;
    ByteCursor track = TrackCursor(data_, cursor_, length, cut);
    tempoMap.Clear();
    const Step walk =
        WalkTrack(track, [&](std::uint8_t type, std::int32_t metaLength,
                             std::int32_t tick) {
          if (type != kSetTempo) {
            return track.Skip(static_cast<std::uint64_t>(metaLength))
                       ? Step::Ok
                       : Step::EndOfData;
          }
          // Exactly three data bytes, whatever the length says.
          std::span<const std::uint8_t> bytes;
          if (!track.ReadBytes(3, bytes)) {
            return Step::EndOfData;
          }
          if (tempoMap.Count() >= kMaxTempoEntries) {
            return Step::TooMany;
          }
          tempoMap.Append({bytes[0] * 65536 + bytes[1] * 256 + bytes[2], tick});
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
  ReadResult SkipInfoTrack() {
    std::uint32_t length = 0;
    if (ReadResult start = StartTrack(kMissingTrack1, "track 1", length);
        !start.Ok()) {
      return start;
    }
    cursor_.Skip(length);
    return {};
  }

  // Track 2: the syllables up to its End of Track, between the two sentinels.
  ReadResult ReadLyricTrack(std::int16_t division, SyllableArray &syllables) {
    std::uint32_t length = 0;
    if (ReadResult start = StartTrack(kMissingTrack2, "track 2", length);
        !start.Ok()) {
      return start;
    }
    bool cut = false;
    ByteCursor track = TrackCursor(data_, cursor_, length, cut);
    syllables.Clear();
    syllables.Append({kSentinelText, Joined, 0});
    const Step walk =
        WalkTrack(track, [&](std::uint8_t type, std::int32_t metaLength,
                             std::int32_t tick) {
          std::span<const std::uint8_t> bytes;
          if (!track.ReadBytes(static_cast<std::uint64_t>(metaLength), bytes)) {
            return Step::EndOfData;
          }
          std::optional<Syllable> syllable = LyricSyllable(
              type,
              std::string_view(reinterpret_cast<const char *>(bytes.data()),
                               bytes.size()),
              tick);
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

private:
  // The first syllable opens a paragraph; the closing sentinel comes one
  // quarter note after the last syllable.
  ReadResult CloseSyllables(std::int16_t division, SyllableArray &syllables) {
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
  ReadResult StartTrack(std::string_view missing, std::string_view where,
                        std::uint32_t &length) {
    if (!cursor_.ReadTag("MTrk")) {
      return Refuse(missing);
    }
    if (const Step step = ReadChunkLength(cursor_, length); step != Step::Ok) {
      return StoppedAtLength(step, where);
    }
    return {};
  }

  ReadResult Refuse(std::string_view prefix) {
    return RefuseFormat(messages_, prefix, path_, kSuffix);
  }

  // Ends the reading at a step that did not read: the end of the data is a
  // format failure, a number that does not fit an error.
  ReadResult Stopped(Step step, std::string_view where, bool cut = true) {
    if (step == Step::EndOfData) {
      return Refuse(cut ? kUnexpectedEnd : kEndOfTrackData);
    }
    return Overflow("A number in " + std::string(where) +
                    " does not fit 32 bits");
  }

  // Ends the reading at a chunk length that did not read.
  ReadResult StoppedAtLength(Step step, std::string_view chunk) {
    if (step == Step::Overflow) {
      return Overflow(ChunkLengthOverflow(chunk));
    }
    return Stopped(step, chunk);
  }

  std::span<const std::uint8_t> data_;
  ByteCursor cursor_;
  const std::string &path_;
  MessageBox &messages_;
};

} // namespace

ReadResult ReadSongData(std::span<const std::uint8_t> data,
                        const std::string &path, SyllableArray &syllables,
                        std::int16_t &division, TempoMap &tempoMap,
                        MessageBox &messages) {
  SongDataReader reader(data, path, messages);
  if (ReadResult header = reader.ReadHeader(division); !header.Ok()) {
    return header;
  }
  if (ReadResult tempo = reader.ReadTempoTrack(tempoMap); !tempo.Ok()) {
    return tempo;
  }
  if (ReadResult info = reader.SkipInfoTrack(); !info.Ok()) {
    return info;
  }
  return reader.ReadLyricTrack(division, syllables);
}

ReadResult ReadSong(const std::string &path, SyllableArray &syllables,
                    std::int16_t &division, TempoMap &tempoMap,
                    MessageBox &messages) {
  std::vector<std::uint8_t> bytes;
  if (FileLoad loaded = LoadSongFile(path, bytes); !loaded.Ok()) {
    return {ReadOutcome::Failed, std::move(loaded.error)};
  }
  return ReadSongData(bytes, path, syllables, division, tempoMap, messages);
}

} // namespace cantalo
