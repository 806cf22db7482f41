#pragma once

// The corpus songs the song reader reads, each as its syllables, for tests
// that lay out or play real lyrics.
#include "song/songreader.h"
#include "support/corpus.h"
#include "testkit/recordingmessagebox.h"

#include <string>
#include <utility>
#include <vector>

namespace cantalo::testing {

// Each corpus song that reads, by file name, in file order; a song the
// reader refuses is left out.
inline std::vector<std::pair<std::string, SyllableArray>> CorpusSongs() {
  std::vector<std::pair<std::string, SyllableArray>> songs;
  for (const auto &file : CorpusFiles()) {
    RecordingMessageBox messages;
    SyllableArray syllables;
    std::int16_t division = 0;
    TempoMap tempoMap;
    if (ReadSong(file.string(), syllables, division, tempoMap, messages).Ok()) {
      songs.emplace_back(file.filename().string(), std::move(syllables));
    }
  }
  return songs;
}

} // namespace cantalo::testing
