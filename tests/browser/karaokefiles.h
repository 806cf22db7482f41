#pragma once

// Small karaoke files built in the tests. No Qt, so the controller tests
// use them too.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cantalo::testing {

inline std::string BigEndian32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

inline std::string Chunk(const std::string &tag, const std::string &data) {
  return tag + BigEndian32(static_cast<std::uint32_t>(data.size())) + data;
}

// A Text meta event at delta time 0 (texts shorter than 128 bytes).
inline std::string TextEvent(const std::string &text) {
  return std::string("\x00\xff\x01", 3) + static_cast<char>(text.size()) + text;
}

inline std::string Track(const std::vector<std::string> &texts) {
  std::string data;
  for (const std::string &text : texts) {
    data += TextEvent(text);
  }
  return Chunk("MTrk", data + std::string("\x00\xff\x2f\x00", 4));
}

// A format-1 file of three tracks: tempo, information texts, title texts.
inline std::string KaraokeFile(const std::vector<std::string> &track1,
                               const std::vector<std::string> &track2) {
  return Chunk("MThd", std::string("\x00\x01\x00\x03\x00\x60", 6)) + Track({}) +
         Track(track1) + Track(track2);
}

inline void WriteFile(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The songs folder of the browser's tests: two karaoke files (one named in
// capitals), one that is not a MIDI file at all, and the folder "rock".
inline void WriteSongsFolder(const std::string &songs) {
  std::filesystem::create_directories(songs + "/rock");
  WriteFile(
      songs + "/my song.kar",
      KaraokeFile(
          {"@KMIDI KARAOKE FILE", "@V0100", "@IFirst line", "@ISecond line"},
          {"@LENGL", "@TMy Song", "@TSome Artist", "\\Hel", "lo"}));
  WriteFile(songs + "/OTHER.KAR", KaraokeFile({"@IOther info"}, {"@TOther"}));
  WriteFile(songs + "/plain.kar", "This is not a MIDI file at all.");
}

} // namespace cantalo::testing
