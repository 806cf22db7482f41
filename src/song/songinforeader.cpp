#include "song/songinforeader.h"

#include "files/songfile.h"
#include "song/bytecursor.h"
#include "song/formatfailure.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace cantalo {

namespace {

constexpr std::string_view kSuffix = ".  It is not a valid Karaoke file.";

// The data of a track: up to `length` bytes, fewer when the file ends sooner.
std::span<const std::uint8_t> TrackData(ByteCursor &cursor,
                                        std::uint32_t length) {
  std::span<const std::uint8_t> data;
  const std::uint64_t count =
      std::min<std::uint64_t>(length, cursor.Remaining());
  cursor.ReadBytes(count, data);
  cursor.Skip(length - count);
  return data;
}

} // namespace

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
    bool complete = false;
    while (start < size) {
      const std::uint8_t byte = bytes[start++];
      length = std::min<std::uint64_t>(length * 128 + (byte & 0x7F), size);
      if (byte < 128) {
        complete = true;
        break;
      }
    }
    if (!complete) {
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

ReadResult ReadSongInfoData(std::span<const std::uint8_t> data,
                            const std::string &path, std::string &fileInfo,
                            std::string &songInfo, MessageBox &messages) {
  ByteCursor cursor(data);
  // Reads a chunk's tag and length. A wrong tag, or a file that ends inside
  // either, fails the check of `prefix`; a length with its top bit set does
  // not fit and is an error. Empty when the chunk is there.
  auto readChunk = [&](std::string_view tag, std::string_view prefix,
                       std::string_view chunk,
                       std::uint32_t &length) -> std::optional<ReadResult> {
    if (!cursor.ReadTag(tag) || !cursor.ReadUint32(length)) {
      return RefuseFormat(messages, prefix, path, kSuffix);
    }
    if (length >= 0x80000000u) {
      return ReadResult{ReadOutcome::Failed, ChunkLengthOverflow(chunk)};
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

ReadResult ReadSongInfo(const std::string &path, std::string &fileInfo,
                        std::string &songInfo, MessageBox &messages) {
  std::vector<std::uint8_t> bytes;
  if (FileLoad loaded = LoadSongFile(path, bytes); !loaded.Ok()) {
    return {ReadOutcome::Failed, std::move(loaded.error)};
  }
  return ReadSongInfoData(bytes, path, fileInfo, songInfo, messages);
}

} // namespace cantalo
