#pragma once

// Builds small MIDI files in memory, byte for byte, for the tests and the demo
// song's generator: tracks of events written from a compact description, with
// every length computed (or overridden to make a broken file on purpose).
//
//   auto bytes = MidiBuilder()
//                    .Division(480)
//                    .AddTrack(Track().Tempo(0, 600000).End())
//                    .AddTrack(Track().Text(0, "@IInfo").End())
//                    .AddTrack(Track().Text(0, "\\Hel").Text(120, "lo").End())
//                    .Build();
//
// KaraokeFile() builds the usual three-track layout from a KaraokeSong.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cantalo::testing {

using Bytes = std::vector<std::uint8_t>;

// The bytes of a MIDI variable-length quantity.
inline Bytes Vlq(std::uint32_t value) {
  Bytes bytes{static_cast<std::uint8_t>(value & 0x7F)};
  while ((value >>= 7) != 0) {
    bytes.insert(bytes.begin(),
                 static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
  }
  return bytes;
}

inline Bytes BigEndian32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24),
          static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value)};
}

inline Bytes ToBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// The events of one track chunk. Each event method takes the delta time in
// ticks first. Meta lengths are written as variable-length quantities, as
// the file format defines, unless a method says otherwise.
class Track {
public:
  // Any meta event.
  Track &Meta(std::uint32_t delta, std::uint8_t type, const Bytes &data) {
    return Delta(delta)
        .Put({0xFF, type})
        .Put(Vlq(static_cast<std::uint32_t>(data.size())))
        .Put(data);
  }
  Track &Meta(std::uint32_t delta, std::uint8_t type, std::string_view data) {
    return Meta(delta, type, ToBytes(data));
  }
  // A meta event whose length is the single byte `length`, whatever the data
  // holds (for files that state a wrong length).
  Track &MetaWithLengthByte(std::uint32_t delta, std::uint8_t type,
                            std::uint8_t length, const Bytes &data) {
    return Delta(delta).Put({0xFF, type, length}).Put(data);
  }
  Track &Text(std::uint32_t delta, std::string_view text) {
    return Meta(delta, 0x01, text);
  }
  Track &Lyric(std::uint32_t delta, std::string_view text) {
    return Meta(delta, 0x05, text);
  }
  Track &TrackName(std::uint32_t delta, std::string_view text) {
    return Meta(delta, 0x03, text);
  }
  Track &Tempo(std::uint32_t delta, std::uint32_t usPerQuarter) {
    return Meta(delta, 0x51,
                Bytes{static_cast<std::uint8_t>(usPerQuarter >> 16),
                      static_cast<std::uint8_t>(usPerQuarter >> 8),
                      static_cast<std::uint8_t>(usPerQuarter)});
  }
  Track &End(std::uint32_t delta = 0) { return Meta(delta, 0x2F, Bytes{}); }

  // Channel events with an explicit status byte (channel 0 to 15).
  Track &NoteOn(std::uint32_t delta, int channel, int key, int velocity) {
    return Channel(delta, 0x90, channel, {key, velocity});
  }
  Track &NoteOff(std::uint32_t delta, int channel, int key, int velocity = 0) {
    return Channel(delta, 0x80, channel, {key, velocity});
  }
  Track &Controller(std::uint32_t delta, int channel, int number, int value) {
    return Channel(delta, 0xB0, channel, {number, value});
  }
  Track &Program(std::uint32_t delta, int channel, int program) {
    return Channel(delta, 0xC0, channel, {program});
  }
  Track &ChannelPressure(std::uint32_t delta, int channel, int value) {
    return Channel(delta, 0xD0, channel, {value});
  }
  Track &PitchBend(std::uint32_t delta, int channel, int value14) {
    return Channel(delta, 0xE0, channel,
                   {value14 & 0x7F, (value14 >> 7) & 0x7F});
  }
  // Any event: the delta time, then `data` as it is (a status byte and its
  // data, a meta or system-exclusive event written out by hand).
  Track &Event(std::uint32_t delta, std::initializer_list<int> data) {
    return Running(delta, data);
  }
  // A channel event without its status byte: it takes the running status of
  // the event before it.
  Track &Running(std::uint32_t delta, std::initializer_list<int> data) {
    Delta(delta);
    for (int value : data) {
      bytes_.push_back(static_cast<std::uint8_t>(value));
    }
    return *this;
  }
  // A system-exclusive event (status 0xF0) with a variable-length length.
  Track &Sysex(std::uint32_t delta, const Bytes &data) {
    return Delta(delta)
        .Put({0xF0})
        .Put(Vlq(static_cast<std::uint32_t>(data.size())))
        .Put(data);
  }
  // Bytes written as they are.
  Track &Raw(const Bytes &bytes) { return Put(bytes); }

  const Bytes &Data() const { return bytes_; }

private:
  Track &Delta(std::uint32_t delta) { return Put(Vlq(delta)); }
  Track &Put(const Bytes &bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Track &Channel(std::uint32_t delta, int status, int channel,
                 std::initializer_list<int> data) {
    Delta(delta);
    bytes_.push_back(static_cast<std::uint8_t>(status | (channel & 0x0F)));
    for (int value : data) {
      bytes_.push_back(static_cast<std::uint8_t>(value & 0x7F));
    }
    return *this;
  }

  Bytes bytes_;
};

// A whole file: the "MThd" header and the track chunks.
class MidiBuilder {
public:
  MidiBuilder &Format(std::uint16_t format) {
    format_ = format;
    return *this;
  }
  // Ticks per quarter note, written at offsets 12 and 13.
  MidiBuilder &Division(std::uint16_t division) {
    division_ = division;
    return *this;
  }
  // Bytes added to the header after the division (the header length grows).
  MidiBuilder &HeaderExtra(const Bytes &extra) {
    headerExtra_ = extra;
    return *this;
  }
  // Writes `length` as the header length instead of the real one.
  MidiBuilder &HeaderLength(std::uint32_t length) {
    headerLength_ = length;
    return *this;
  }
  MidiBuilder &AddTrack(const Track &track) {
    chunks_.push_back({"MTrk", track.Data(), std::nullopt});
    return *this;
  }
  // A chunk with any tag and data, such as an unknown chunk.
  MidiBuilder &AddChunk(std::string_view tag, const Bytes &data) {
    chunks_.push_back({std::string(tag), data, std::nullopt});
    return *this;
  }
  // Writes `length` as the length of the last chunk added.
  MidiBuilder &LastChunkLength(std::uint32_t length) {
    chunks_.back().length = length;
    return *this;
  }
  // Bytes after the last chunk.
  MidiBuilder &Trailing(const Bytes &bytes) {
    trailing_ = bytes;
    return *this;
  }

  Bytes Build() const {
    Bytes out = ToBytes("MThd");
    Bytes header{static_cast<std::uint8_t>(format_ >> 8),
                 static_cast<std::uint8_t>(format_),
                 static_cast<std::uint8_t>(chunks_.size() >> 8),
                 static_cast<std::uint8_t>(chunks_.size()),
                 static_cast<std::uint8_t>(division_ >> 8),
                 static_cast<std::uint8_t>(division_)};
    header.insert(header.end(), headerExtra_.begin(), headerExtra_.end());
    Append(out, BigEndian32(headerLength_.value_or(
                    static_cast<std::uint32_t>(header.size()))));
    Append(out, header);
    for (const auto &chunk : chunks_) {
      Append(out, ToBytes(chunk.tag));
      Append(out, BigEndian32(chunk.length.value_or(
                      static_cast<std::uint32_t>(chunk.data.size()))));
      Append(out, chunk.data);
    }
    Append(out, trailing_);
    return out;
  }

private:
  struct Chunk {
    std::string tag;
    Bytes data;
    std::optional<std::uint32_t> length;
  };
  static void Append(Bytes &out, const Bytes &more) {
    out.insert(out.end(), more.begin(), more.end());
  }

  std::uint16_t format_ = 1;
  std::uint16_t division_ = 480;
  Bytes headerExtra_;
  std::optional<std::uint32_t> headerLength_;
  std::vector<Chunk> chunks_;
  Bytes trailing_;
};

// A format-1 file of `tracks` with `division` ticks per quarter note.
inline Bytes MidiFile(std::uint16_t division,
                      const std::vector<Track> &tracks) {
  MidiBuilder builder;
  builder.Division(division);
  for (const Track &track : tracks) {
    builder.AddTrack(track);
  }
  return builder.Build();
}

// The bytes as a string of the same bytes, for readers that take text.
inline std::string AsString(const Bytes &bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A karaoke song in the usual layout: track 0 the tempo changes, track 1
// the information texts, track 2 the title texts and the lyric syllables,
// optionally further tracks of music. Times are delta ticks.
struct KaraokeSong {
  struct Timed {
    std::uint32_t delta = 0;
    std::string text;
  };
  struct TempoChange {
    std::uint32_t delta = 0;
    std::uint32_t usPerQuarter = 500000;
  };
  std::uint16_t division = 480;
  std::vector<TempoChange> tempos{{0, 500000}};
  // Track 1 texts, such as "@KMIDI KARAOKE FILE", "@IFirst line".
  std::vector<std::string> infoTexts;
  // Track 2 texts before the lyrics, such as "@LENGL", "@TMy Song".
  std::vector<std::string> titleTexts;
  // The lyric Text events of track 2, such as {0, "\\Hel"}, {120, "lo"}.
  std::vector<Timed> lyrics;
  // Further tracks (music), added after track 2.
  std::vector<Track> musicTracks;
};

inline Track KaraokeTempoTrack(const KaraokeSong &song) {
  Track track;
  for (const auto &tempo : song.tempos) {
    track.Tempo(tempo.delta, tempo.usPerQuarter);
  }
  return track.End();
}

inline Track KaraokeInfoTrack(const KaraokeSong &song) {
  Track track;
  for (const auto &text : song.infoTexts) {
    track.Text(0, text);
  }
  return track.End();
}

inline Track KaraokeLyricTrack(const KaraokeSong &song) {
  Track track;
  for (const auto &text : song.titleTexts) {
    track.Text(0, text);
  }
  for (const auto &lyric : song.lyrics) {
    track.Text(lyric.delta, lyric.text);
  }
  return track.End();
}

inline Bytes KaraokeFile(const KaraokeSong &song) {
  MidiBuilder builder;
  builder.Division(song.division)
      .AddTrack(KaraokeTempoTrack(song))
      .AddTrack(KaraokeInfoTrack(song))
      .AddTrack(KaraokeLyricTrack(song));
  for (const auto &track : song.musicTracks) {
    builder.AddTrack(track);
  }
  return builder.Build();
}

// A RIFF chunk: its tag, little-endian size and data, padded to an even
// length.
inline Bytes RiffChunk(std::string_view tag, const Bytes &data) {
  Bytes chunk = ToBytes(tag);
  const auto size = static_cast<std::uint32_t>(data.size());
  for (int shift = 0; shift < 32; shift += 8) {
    chunk.push_back(static_cast<std::uint8_t>(size >> shift));
  }
  chunk.insert(chunk.end(), data.begin(), data.end());
  if (data.size() % 2 != 0) {
    chunk.push_back(0);
  }
  return chunk;
}

// A RIFF MIDI file ("RIFF", size, "RMID") holding `chunks` written whole,
// such as RiffChunk("data", a standard file).
inline Bytes RiffMidi(const std::vector<Bytes> &chunks) {
  Bytes inside = ToBytes("RMID");
  for (const Bytes &chunk : chunks) {
    inside.insert(inside.end(), chunk.begin(), chunk.end());
  }
  return RiffChunk("RIFF", inside);
}

// An XF karaoke song in Shift_JIS: one track of music (its melody on
// channel 3, which its Guide Track event names, and a Lyric event of its
// own), an "XFIH" chunk with the song's title and artist, and an "XFKM"
// chunk holding the lyrics with XF's marks ("<" a new page, "/" a new line,
// "^" a space).
inline Bytes XfKaraokeFile() {
  const Track music = Track()
                          .TrackName(0, "XF Track")
                          .Meta(0, 0x7F, Bytes{0x43, 0x7B, 0x0C, 3})
                          .Lyric(0, "not these")
                          .NoteOn(0, 2, 60, 100)
                          .NoteOn(48, 0, 40, 100)
                          .NoteOff(48, 2, 60)
                          .NoteOff(192, 0, 40)
                          .End();
  // "XFhd:" date, country, category, beat, instrument, vocal, composer,
  // lyricist, arranger, performer; "XFln:" language, song name (a kanji),
  // composer, lyricist, arranger, performer (two kanji).
  const Track information =
      Track()
          .Text(0, "XFhd:1999:JP:Pops:4/4:Piano:Female:A:B:C:"
                   "Someone:D:E")
          .Text(0, "XFln:JP:\x89\xCC:A:B:C:\x91\xBE\x98\x59:D")
          .End();
  const Track karaoke = Track()
                            .Text(0, "$Lyrc:1:270:L1")
                            .Lyric(0, "<\x83\x4A")
                            .Lyric(48, "\x83\x89")
                            .Lyric(48, "\x83\x49^")
                            .Lyric(48, "\x83\x50/")
                            .Lyric(48, "\x81\x5E")
                            .Lyric(48, "ab/cd")
                            .End();
  return MidiBuilder()
      .Format(0)
      .Division(480)
      .AddTrack(music)
      .AddChunk("XFIH", information.Data())
      .AddChunk("XFKM", karaoke.Data())
      .Build();
}

} // namespace cantalo::testing
