#pragma once

// Song files and folder trees for the library's tests, built in a temporary
// folder.
#include "support/tempdir.h"
#include "testkit/midibuilder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace cantalo::testing {

// A karaoke file with a title, an author and lyrics; `beats` quarter notes
// of lyrics at 120 beats a minute.
inline Bytes LibrarySong(const std::string &title, const std::string &author,
                         const std::vector<std::string> &words,
                         std::uint32_t beats = 0) {
  KaraokeSong song;
  song.infoTexts = {"@KMIDI KARAOKE FILE", "@IA test song"};
  if (!title.empty()) {
    song.titleTexts.push_back("@T" + title);
  }
  if (!author.empty()) {
    song.titleTexts.push_back("@T" + author);
  }
  bool first = true;
  for (const std::string &word : words) {
    song.lyrics.push_back({first ? 0u : 480u, (first ? "\\" : " ") + word});
    first = false;
  }
  if (beats > 0) {
    song.lyrics.push_back({beats * 480, " end"});
  }
  return KaraokeFile(song);
}

// A MIDI file with no lyrics at all: the song reader refuses it.
inline Bytes SongWithoutLyrics() {
  return MidiBuilder()
      .Division(480)
      .AddTrack(Track().Tempo(0, 500000).End())
      .AddTrack(Track().Text(0, "@IInfo").End())
      .AddTrack(Track().Text(0, "@TNo words").End())
      .Build();
}

// Bytes that start as a MIDI file and stop in its header.
inline Bytes CutSong() {
  return ToBytes(std::string_view("MThd\0\0\0\6\0\1", 10));
}

inline std::string WriteSong(const std::filesystem::path &path,
                             const Bytes &bytes) {
  std::filesystem::create_directories(path.parent_path());
  WriteFile(path, bytes);
  return path.string();
}

} // namespace cantalo::testing
