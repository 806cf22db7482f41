#include "song/songreader.h"

#include "files/songfile.h"
#include "song/bytecursor.h"
#include "song/formatfailure.h"

#include <algorithm>
#include <limits>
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
    std::int32_t delta = 0;
    if (const Step step = FromVlq(ReadVlq(cursor, delta)); step != Step::Ok) {
      return step;
    }
    std::uint8_t status = 0;
    if (!cursor.ReadByte(status)) {
      return Step::EndOfData;
    }
    // The delta time counts whatever the event turns out to be.
    if (tick > std::numeric_limits<std::int32_t>::max() - delta) {
      return Step::Overflow;
    }
    tick += delta;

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
      if (const Step step = FromVlq(ReadVlq(cursor, length));
          step != Step::Ok) {
        return step;
      }
      if (const Step step = onMeta(type, length, tick); step != Step::Ok) {
        return step;
      }
    } else if (status >= 0xF0) {
      // System exclusive and the other system messages: a variable-length
      // length, then that many bytes.
      runningStatus = 0;
      std::int32_t length = 0;
      if (const Step step = FromVlq(ReadVlq(cursor, length));
          step != Step::Ok) {
        return step;
      }
      if (!cursor.Skip(static_cast<std::uint64_t>(length))) {
        return Step::EndOfData;
      }
    } else if (status >= 0x80) {
      runningStatus = status;
      if (!cursor.Skip(static_cast<std::uint64_t>(ChannelDataBytes(status)))) {
        return Step::EndOfData;
      }
    } else if (runningStatus != 0) {
      // `status` was the first data byte of the event.
      if (!cursor.Skip(static_cast<std::uint64_t>(
              ChannelDataBytes(runningStatus) - 1))) {
        return Step::EndOfData;
      }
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

} // namespace

ReadResult ReadSongData(std::span<const std::uint8_t> data,
                        const std::string &path, SyllableArray &syllables,
                        std::int16_t &division, TempoMap &tempoMap,
                        MessageBox &messages) {
  ByteCursor cursor(data);
  auto refuse = [&](std::string_view prefix) {
    return RefuseFormat(messages, prefix, path, kSuffix);
  };
  // Ends the call for a step that did not read: the end of the data is a
  // format failure, a number that does not fit an error.
  auto stopped = [&](Step step, std::string_view where, bool cut = true) {
    if (step == Step::EndOfData) {
      return refuse(cut ? kUnexpectedEnd : kEndOfTrackData);
    }
    return Overflow("A number in " + std::string(where) +
                    " does not fit 32 bits");
  };

  // The header. A tag the file ends inside is a missing tag.
  if (!cursor.ReadTag("MThd")) {
    return refuse(kMissingHeader);
  }
  std::uint32_t length = 0;
  if (const Step step = ReadChunkLength(cursor, length); step != Step::Ok) {
    return stopped(step, "the header");
  }
  // The division is read at offsets 12 and 13 whatever the header length.
  if (data.size() < 14) {
    return refuse(kUnexpectedEnd);
  }
  if (data[12] >= 128) {
    return Overflow("Time-code division does not fit ticks per quarter note");
  }
  division = static_cast<std::int16_t>(data[12] * 256 + data[13]);
  if (division == 0) {
    return refuse(kZeroDivision);
  }
  cursor.Seek(8 + std::uint64_t{length});

  // Track 0: the tempo map.
  if (!cursor.ReadTag("MTrk")) {
    return refuse(kMissingTrack0);
  }
  if (const Step step = ReadChunkLength(cursor, length); step != Step::Ok) {
    return stopped(step, "track 0");
  }
  bool cut = false;
  ByteCursor track0 = TrackCursor(data, cursor, length, cut);
  tempoMap.Clear();
  const Step tempoWalk =
      WalkTrack(track0, [&](std::uint8_t type, std::int32_t metaLength,
                            std::int32_t tick) {
        if (type != kSetTempo) {
          return track0.Skip(static_cast<std::uint64_t>(metaLength))
                     ? Step::Ok
                     : Step::EndOfData;
        }
        // Exactly three data bytes, whatever the length says.
        std::span<const std::uint8_t> bytes;
        if (!track0.ReadBytes(3, bytes)) {
          return Step::EndOfData;
        }
        if (tempoMap.Count() >= kMaxTempoEntries) {
          return Step::TooMany;
        }
        tempoMap.Append({bytes[0] * 65536 + bytes[1] * 256 + bytes[2], tick});
        return Step::Ok;
      });
  if (tempoWalk == Step::TooMany) {
    return Overflow("More than 32767 tempo entries");
  }
  if (tempoWalk != Step::Ok) {
    return stopped(tempoWalk, "track 0", cut);
  }
  if (tempoMap.Empty()) {
    tempoMap.Append({kDefaultUsPerQuarter, 0});
  }
  // Bytes after End of Track are skipped by the chunk length.
  cursor.Skip(length);

  // Track 1: skipped whole.
  if (!cursor.ReadTag("MTrk")) {
    return refuse(kMissingTrack1);
  }
  if (const Step step = ReadChunkLength(cursor, length); step != Step::Ok) {
    return stopped(step, "track 1");
  }
  cursor.Skip(length);

  // Track 2: the syllables, up to its End of Track.
  if (!cursor.ReadTag("MTrk")) {
    return refuse(kMissingTrack2);
  }
  if (const Step step = ReadChunkLength(cursor, length); step != Step::Ok) {
    return stopped(step, "track 2");
  }
  ByteCursor track2 = TrackCursor(data, cursor, length, cut);
  syllables.Clear();
  syllables.Append({kSentinelText, Joined, 0});
  const Step lyricWalk =
      WalkTrack(track2, [&](std::uint8_t type, std::int32_t metaLength,
                            std::int32_t tick) {
        std::span<const std::uint8_t> bytes;
        if (!track2.ReadBytes(static_cast<std::uint64_t>(metaLength), bytes)) {
          return Step::EndOfData;
        }
        if (type != kText) {
          return Step::Ok;
        }
        const std::string_view text(
            reinterpret_cast<const char *>(bytes.data()), bytes.size());
        if (HasTag(text)) {
          return Step::Ok;
        }
        if (syllables.Upper() >= kMaxSyllables) {
          return Step::TooMany;
        }
        // The first character goes whatever it is, also when the marker
        // stands later in the text; "\" wins over "/".
        Syllable syllable{std::string(text), Joined, tick};
        if (text.find('\\') != std::string_view::npos) {
          syllable.kind = ParagraphStart;
        } else if (text.find('/') != std::string_view::npos) {
          syllable.kind = LineStart;
        }
        if (syllable.kind != Joined) {
          syllable.text.erase(0, 1);
        }
        syllables.Append(std::move(syllable));
        return Step::Ok;
      });
  if (lyricWalk == Step::TooMany) {
    return Overflow("More than 32766 syllables");
  }
  if (lyricWalk != Step::Ok) {
    return stopped(lyricWalk, "track 2", cut);
  }
  const int count = syllables.Upper();
  if (count == 0) {
    return refuse(kNoLyrics);
  }
  syllables[1].kind = ParagraphStart;
  const std::int32_t lastTick = syllables[count].tick;
  if (lastTick > std::numeric_limits<std::int32_t>::max() - division) {
    return Overflow("The closing tick does not fit 32 bits");
  }
  syllables.Append({kSentinelText, Joined, lastTick + division});
  return {};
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
