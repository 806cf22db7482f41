#pragma once

#include "library/songqueue.h"
#include "library/sqlite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo {

// One song sung: what, by whom, when (seconds since 1970, UTC), and the
// singer's score (0 to 10,000) when they were scored to the song's end.
struct HistoryEntry {
  std::string path;
  std::string title;
  std::string author;
  std::string singer;
  std::int64_t sungAt = 0;
  std::optional<int> score;
  friend bool operator==(const HistoryEntry &, const HistoryEntry &) = default;
};

// How a song was sung: the key in semitones, the tempo in percent and the
// lyric offset in milliseconds.
struct SungWay {
  int key = 0;
  int tempoPercent = 100;
  int offsetMs = 0;
  friend bool operator==(const SungWay &, const SungWay &) = default;
};

// What a karaoke night keeps between runs, in a database of its own beside
// the song library (so the library can be built again without losing it):
// the queue and the singers' rotation, the history of what was sung, the
// way each singer (or anyone) last sang a song, and the guide melody's
// channel picked for a song. Every value reaches SQL as a
// bound parameter.
class KaraokeStore {
public:
  // Opens (or makes) the file at `path`. A damaged file is set aside as the
  // song library's is; the queue and rotation are read from it first where
  // they still can be, and kept.
  sql::Opening Open(const std::string &path);
  void Close();

  // The queue and rotation as they are now, replacing what was kept.
  sql::Status SaveQueue(const SongQueue &queue);
  // The kept queue and rotation, added to `queue` (normally empty).
  sql::Status LoadQueue(SongQueue &queue);

  sql::Status AddHistory(const HistoryEntry &entry);
  // The songs sung whose title, author or singer hold every word of `words`
  // (as SongLibrary::Search takes them), newest first; every song sung,
  // newest first, when there are no words. At most `limit`.
  sql::Status SearchHistory(std::string_view words, int limit,
                            std::vector<HistoryEntry> &entries);
  // The best score `singer` has had for the song at `path`; none when they
  // were never scored on it.
  sql::Status BestScore(const std::string &singer, const std::string &path,
                        std::optional<int> &score);

  // Remembers how `singer` sang the song at `path`; an empty singer stands
  // for anyone (the song's own memory).
  sql::Status Remember(const std::string &singer, const std::string &path,
                       const SungWay &way);
  sql::Status Remembered(const std::string &singer, const std::string &path,
                         std::optional<SungWay> &way);

  // The guide melody's channel the user picked for the song at `path` (0 to
  // 15), kept for its next opening; none when none was picked.
  sql::Status PickMelody(const std::string &path, int channel);
  sql::Status PickedMelody(const std::string &path,
                           std::optional<int> &channel);

private:
  sql::Status OpenFile(const std::string &path);
  sql::Status ReadQueue(SongQueue &queue);

  sql::Database db_;
};

} // namespace cantalo
