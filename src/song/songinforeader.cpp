#include "song/songinforeader.h"

#include "files/miditrack.h"
#include "files/songfile.h"
#include "song/formatfailure.h"
#include "song/xfkaraoke.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace cantalo {

namespace {

constexpr std::string_view kSuffix = ".  It is not a valid Karaoke file.";

// The data of a track: up to `length` bytes, fewer when the file ends
// sooner; the cursor moves past the chunk.
std::span<const std::uint8_t> TrackData(ByteCursor &cursor,
                                        std::uint32_t length) {
  const std::span<const std::uint8_t> data = ChunkData(cursor, length);
  cursor.Skip(length);
  return data;
}

// Reads the variable-length quantity at `start` of `data`, held to at most
// the data's size, and moves `start` past it. False when the data ends
// inside it.
bool ReadHeldLength(std::span<const std::uint8_t> data, std::size_t &start,
                    std::uint64_t &length) {
  ByteCursor cursor(data);
  cursor.Seek(start);
  const VarLengthStatus status =
      ReadVarLength(cursor, length,
                    {.maxBytes = 0, .limit = data.size(), .holdAtLimit = true});
  start = static_cast<std::size_t>(cursor.Position());
  return status == VarLengthStatus::Ok;
}

// The texts of the meta events of `type` in `data`, found by the pair 255,
// `type` and a variable-length length, in order, at most `count` of those
// that `keep` takes.
template <typename Keep>
std::vector<std::string_view> FindMetaTexts(std::span<const std::uint8_t> data,
                                            std::uint8_t type,
                                            std::size_t count, Keep keep) {
  std::vector<std::string_view> texts;
  const std::size_t size = data.size();
  std::size_t p = 0;
  while (p + 2 < size && texts.size() < count) {
    if (data[p] != 0xFF || data[p + 1] != type) {
      ++p;
      continue;
    }
    std::size_t start = p + 2;
    std::uint64_t length = 0;
    if (!ReadHeldLength(data, start, length)) {
      break;
    }
    const auto taken =
        static_cast<std::size_t>(std::min<std::uint64_t>(length, size - start));
    std::string_view text(reinterpret_cast<const char *>(data.data() + start),
                          taken);
    const auto first = text.find_first_not_of(" \r\n");
    if (first != std::string_view::npos) {
      text = text.substr(first, text.find_last_not_of(" \r\n") - first + 1);
      if (keep(text)) {
        texts.push_back(text);
      }
    }
    p = start + taken;
  }
  return texts;
}

} // namespace

std::string OtherFormatTitle(std::span<const std::uint8_t> data) {
  constexpr std::uint8_t kText = 0x01;
  constexpr std::uint8_t kTrackName = 0x03;
  std::vector<std::string_view> texts =
      FindMetaTexts(data, kTrackName, 1, [](std::string_view) { return true; });
  if (texts.empty()) {
    texts = FindMetaTexts(data, kText, 2, [](std::string_view text) {
      return !text.starts_with('@') && !text.starts_with('/') &&
             !text.starts_with('\\');
    });
  }
  std::string title;
  for (std::string_view text : texts) {
    title.append(text);
    title += "\r\n";
  }
  return title;
}

std::string CollectTaggedTexts(std::span<const std::uint8_t> data,
                               std::string_view tag) {
  std::string result;
  const std::size_t size = data.size();
  const auto *bytes = data.data();
  // The first place of `tag` at or after `tagFrom` (size when none). The
  // texts start at ever later positions, so it only moves forward and the
  // whole search stays linear in the data.
  std::size_t tagFrom = 0;
  std::size_t tagAt = 0;
  bool tagKnown = false;
  auto findTag = [&](std::size_t from) {
    const auto *found = std::search(bytes + from, bytes + size, tag.begin(),
                                    tag.end(), [](std::uint8_t a, char b) {
                                      return a == static_cast<std::uint8_t>(b);
                                    });
    tagFrom = from;
    tagAt = static_cast<std::size_t>(found - bytes);
    tagKnown = true;
  };

  std::size_t p = 0;
  while (p + 1 < size) {
    const void *hit = std::memchr(bytes + p, 0xFF, size - 1 - p);
    if (hit == nullptr) {
      break;
    }
    const auto q = static_cast<std::size_t>(
        static_cast<const std::uint8_t *>(hit) - bytes);
    if (bytes[q + 1] != 0x01) {
      p = q + 1;
      continue;
    }
    // The text length, a variable-length quantity. A pair at the very end
    // of the data, or a quantity the data ends inside, has no text: the
    // search ends there.
    std::size_t start = q + 2;
    std::uint64_t length = 0;
    if (!ReadHeldLength(data, start, length)) {
      break;
    }
    const std::size_t lengthBytes = start - (q + 2);
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(length, size - start));

    if (!tagKnown || start < tagFrom || (tagAt < size && tagAt < start)) {
      findTag(start);
    }
    if (tagAt < size && tagAt + tag.size() <= start + count) {
      // The text with CR LF, without its first two characters. The tag
      // needs two characters, so the text has at least two.
      const std::size_t room = kMaxInfoTextBytes - result.size();
      if (count - 2 + 2 > room) {
        // Overlapping texts can make far more than the file holds: no real
        // song's information comes near the cap, so the rest is left out.
        result.append(reinterpret_cast<const char *>(bytes + start + 2),
                      std::min(count - 2, room));
        result += kInfoCutNotice;
        return result;
      }
      result.append(reinterpret_cast<const char *>(bytes + start + 2),
                    count - 2);
      result += "\r\n";
    }
    // With a one-byte length the search goes on from the length byte, so a
    // pair inside a short text is found too. A longer text is taken as a
    // text whole: the search goes on after it.
    p = lengthBytes == 1 ? q + 2 : start + count;
  }
  return result;
}

namespace {

Outcome ReadKaraokeInfo(std::span<const std::uint8_t> data,
                        const std::string &path, std::string &fileInfo,
                        std::string &songInfo, MessageBox &messages) {
  ByteCursor cursor(data);
  // Reads a chunk's tag and length. A wrong tag, or a file that ends inside
  // either, fails the check of `prefix`; a length with its top bit set does
  // not fit and is an error. Empty when the chunk is there.
  auto readChunk = [&](std::string_view tag, std::string_view prefix,
                       std::string_view chunk,
                       std::uint32_t &length) -> std::optional<Outcome> {
    if (!cursor.ReadTag(tag) || !cursor.ReadUint32(length)) {
      return RefuseFormat(messages, prefix, path, kSuffix);
    }
    if (length >= 0x80000000u) {
      return Outcome{Outcome::kFailed, ChunkLengthOverflow(chunk)};
    }
    return std::nullopt;
  };

  std::uint32_t length = 0;
  if (auto stop = readChunk("MThd", kMissingHeader, "the header", length)) {
    return *stop;
  }
  cursor.Seek(8 + std::uint64_t{length});

  if (auto stop = readChunk("MTrk", kMissingTrack0, "track 0", length)) {
    return *stop;
  }
  cursor.Skip(length);

  if (auto stop = readChunk("MTrk", kMissingTrack1, "track 1", length)) {
    return *stop;
  }
  fileInfo = CollectTaggedTexts(TrackData(cursor, length), "@I");

  if (auto stop = readChunk("MTrk", kMissingTrack2, "track 2", length)) {
    return *stop;
  }
  songInfo = CollectTaggedTexts(TrackData(cursor, length), "@T");
  return {};
}

} // namespace

namespace {

// The song information of a file of another format: an XF song's title and
// artist, else its title from its texts.
std::string OtherFormatInfo(std::span<const std::uint8_t> data) {
  std::string info = XfSongInfo(ReadXfSong(data));
  return info.empty() ? OtherFormatTitle(data) : info;
}

} // namespace

Outcome ReadSongInfoData(std::span<const std::uint8_t> data,
                         const std::string &path, std::string &fileInfo,
                         std::string &songInfo, MessageBox &messages,
                         SongReadOptions options) {
  data = StandardMidiFile(data);
  if (!options.otherFormats) {
    return ReadKaraokeInfo(data, path, fileInfo, songInfo, messages);
  }
  HeldMessages held;
  Outcome result = ReadKaraokeInfo(data, path, fileInfo, songInfo, held);
  const std::string_view refusal(result.Message());
  if (result.Code() == Outcome::kRefused &&
      (refusal.starts_with(kMissingTrack1) ||
       refusal.starts_with(kMissingTrack2))) {
    // A file of another format: no box, no file information where there
    // was no track 1 to hold it, and its title from its texts.
    if (refusal.starts_with(kMissingTrack1)) {
      fileInfo.clear();
    }
    songInfo = OtherFormatInfo(data);
    return {};
  }
  if (!result.Ok()) {
    held.PassOn(messages);
    return result;
  }
  if (songInfo.empty()) {
    songInfo = OtherFormatInfo(data);
  }
  return result;
}

Outcome ReadSongInfo(const std::string &path, std::string &fileInfo,
                     std::string &songInfo, MessageBox &messages,
                     SongReadOptions options) {
  std::vector<std::uint8_t> bytes;
  if (Outcome loaded = LoadSongFile(path, bytes); !loaded.Ok()) {
    return {Outcome::kFailed, std::move(loaded.Message())};
  }
  return ReadSongInfoData(bytes, path, fileInfo, songInfo, messages, options);
}

} // namespace cantalo
