/*
 * Pulls song names and karaoke lyrics out of a MIDI file's XF data and turns the lyrics into texts
 * with plain line breaks. ReadXfSong walks the chunks once and gathers names and lyric events.
 * ConvertXfLyrics rewrites the marks in such events, and its texts are views into the pieces
 * stored beside them. XfSongInfo formats the names for display.
 */
#include "song/xfkaraoke.h"

#include "files/miditrack.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace cantalo {

namespace {

// Field `index` (from 1) of a colon-separated XF text after its "XFxx:".
std::string_view Field(std::string_view text, int index) {
  // Each pass moves past one colon: field 2 of "XFln:a:Song:b" starts at 5, then at 7, and gives
  // "Song". Too few colons give an empty field.
  std::size_t start = 5;
  for (int i = 1; i < index; ++i) {
    const std::size_t colon = text.find(':', start);
    if (colon == std::string_view::npos) {
      return {};
    }
    start = colon + 1;
  }
  if (start > text.size()) {
    return {};
  }
  // For the last field `find` gives npos; the count is then larger than the rest of the text, and
  // `substr` stops at its end.
  return text.substr(start, text.find(':', start) - start);
}

constexpr int kXfhdPerformer = 10;
constexpr int kXflnSongName = 2;
constexpr int kXflnPerformer = 6;

} // namespace

XfSong ReadXfSong(std::span<const std::uint8_t> data) {
  XfSong song;
  ByteCursor header(data);
  std::uint32_t length = 0;
  if (!header.ReadTag("MThd") || !header.ReadUint32(length)) {
    return song;
  }
  std::string trackName;
  std::string_view songName;
  std::string_view lnPerformer;
  std::string_view hdPerformer;
  bool firstTrack = true;
  MidiChunkReader chunks(data, 8 + std::uint64_t{length});
  MidiChunk chunk;
  while (chunks.Next(chunk)) {
    const bool karaoke = chunk.tag == "XFKM";
    if (karaoke || chunk.tag == "XFIH") {
      song.isXf = true;
    } else if (chunk.tag != "MTrk") {
      continue;
    }
    MidiTrackReader reader(chunk.data);
    MidiEvent event;
    // The end of the track and a damaged event both end this loop, and what was gathered before
    // stays.
    while (reader.Next(event) == TrackStep::Event) {
      if (!event.IsMeta()) {
        continue;
      }
      const std::string_view text = event.Text();
      if (karaoke && event.type == kMetaLyric) {
        song.lyrics.push_back(
            {text, static_cast<std::int32_t>(
                       std::min<std::int64_t>(event.tick, INT32_MAX))});
      } else if (event.type == kMetaText && text.starts_with("XFhd:")) {
        song.isXf = true;
        hdPerformer = Field(text, kXfhdPerformer);
      } else if (event.type == kMetaText && text.starts_with("XFln:")) {
        songName = Field(text, kXflnSongName);
        lnPerformer = Field(text, kXflnPerformer);
      } else if (event.type == kMetaTrackName && firstTrack &&
                 trackName.empty() && chunk.tag == "MTrk") {
        trackName = text;
      }
    }
    // XF chunks ahead of the first MTrk leave this true, so that track can still give the fallback
    // title.
    firstTrack = firstTrack && chunk.tag != "MTrk";
  }
  if (song.isXf) {
    song.title = songName.empty() ? trackName : std::string(songName);
    song.artist = lnPerformer.empty() ? hdPerformer : lnPerformer;
  }
  return song;
}

XfLyricTexts ConvertXfLyrics(std::span<const TimedText> lyrics,
                             TextEncoding encoding) {
  XfLyricTexts converted;
  std::vector<std::int32_t> ticks;
  for (const TimedText &lyric : lyrics) {
    const std::string_view text = lyric.text;
    std::string piece;
    bool afterBreak = false;
    for (std::size_t i = 0; i < text.size();) {
      // The second byte of a double-byte character can equal '^', so the pair is copied whole and
      // not tested as a mark.
      const std::size_t length =
          i + 1 < text.size() &&
                  IsDoubleByteLead(encoding,
                                   static_cast<unsigned char>(text[i]))
              ? 2
              : 1;
      const char c = text[i];
      const bool mark = length == 1 && (c == '/' || c == '<');
      if (!mark && afterBreak) {
        // A mark inside the text: what follows is a syllable of its own.
        converted.pieces.push_back(std::move(piece));
        ticks.push_back(lyric.tick);
        piece.clear();
        afterBreak = false;
      }
      if (mark) {
        // "la/lu" becomes "la\n" and "lu" at the same tick; "/la" becomes "\n" and "la", where the
        // lone break passes to the next syllable.
        piece += c == '/' ? "\n" : "\n\n";
        afterBreak = true;
      } else if (length == 1 && c == '^') {
        piece += ' ';
      } else {
        piece.append(text.substr(i, length));
      }
      i += length;
    }
    converted.pieces.push_back(std::move(piece));
    ticks.push_back(lyric.tick);
  }
  // The views are taken only once `pieces` is complete, since its growth can move the strings and
  // leave earlier views dangling.
  for (std::size_t i = 0; i < converted.pieces.size(); ++i) {
    converted.texts.push_back({converted.pieces[i], ticks[i]});
  }
  return converted;
}

std::string XfSongInfo(const XfSong &song) {
  // Without a title the result is empty, even when an artist is known.
  if (song.title.empty()) {
    return {};
  }
  std::string info = song.title + "\r\n";
  if (!song.artist.empty()) {
    info += song.artist + "\r\n";
  }
  return info;
}

} // namespace cantalo
