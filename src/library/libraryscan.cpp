/*
 * Brings the song library in step with the folders on disk. A walk lists the song files with their
 * stamps, and those whose stamp equals the stored one are counted without being opened. The others
 * go to a pool of threads that parse them, while the calling thread alone takes the finished
 * records in file order and writes them batch by batch. What was stored under a folder but not
 * matched by the walk is forgotten last, and only after a walk and a reading that ran to their
 * end. A stop request is looked at between folders and between batches, so a batch under way is
 * finished first.
 */
#include "library/libraryscan.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <dirent.h>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unordered_set>
#include <utility>

namespace cantalo {

namespace {

// Songs written to the library in one transaction.
constexpr std::size_t kBatch = 256;
// How far the reading threads may run ahead of the writing, in songs.
constexpr std::size_t kReadAhead = 1024;

// Device and inode together name a file whatever path led to it; an inode number alone can occur
// again on another device. The order exists only so that std::set can hold it.
struct FileId {
  dev_t device;
  ino_t inode;
  friend bool operator<(const FileId &a, const FileId &b) {
    return std::tie(a.device, a.inode) < std::tie(b.device, b.inode);
  }
};

struct Found {
  std::string path;
  FileStamp stamp;
};

// Folds only A to Z in `name`, so `ending` must be given in lower case: "Song.KAR" has the tail
// ".KAR", which folds to ".kar" and matches. A name no longer than the ending is turned down, so a
// file called just ".kar" is not a song.
bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() <= ending.size()) {
    return false;
  }
  const std::string_view tail = name.substr(name.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) {
                      const char lower =
                          a >= 'A' && a <= 'Z' ? static_cast<char>(a + 32) : a;
                      return lower == b;
                    });
}

// Joins seconds and nanoseconds into one count of nanoseconds: 2 s and 5 ns become 2000000005. Two
// changes within the same second therefore still differ where the file system records them that
// finely.
FileStamp StampOf(const struct stat &facts) {
  return {static_cast<std::int64_t>(facts.st_size),
          static_cast<std::int64_t>(facts.st_mtim.tv_sec) * 1000000000 +
              facts.st_mtim.tv_nsec};
}

bool Stopped(const ScanRequest &request) {
  return request.stop != nullptr && request.stop->load();
}

// Walks `root` to every depth, following links, each folder and each file
// once (by device and inode), and lists the song files in it.
class Walk {
public:
  Walk(const ScanRequest &request, ScanCounts &counts)
      : request_(request), counts_(counts) {}

  // The folders still to visit are kept on an explicit stack rather than in recursion, so the
  // depth of the tree does not use up the thread's stack. After a stop, `found` holds only part of
  // the songs.
  void Run(const std::string &root, std::vector<Found> &found) {
    struct stat facts {};
    if (::stat(root.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode)) {
      ++counts_.unreadableFolders;
      return;
    }
    std::vector<std::string> folders{root};
    while (!folders.empty() && !Stopped(request_)) {
      const std::string folder = std::move(folders.back());
      folders.pop_back();
      List(folder, folders, found);
    }
  }

private:
  void List(const std::string &folder, std::vector<std::string> &folders,
            std::vector<Found> &found) {
    // A folder counts as met when it is listed, so the way in found first
    // (folders are listed in name order, depth first) is the one kept.
    struct stat folderFacts {};
    if (::stat(folder.c_str(), &folderFacts) != 0) {
      ++counts_.unreadableFolders;
      return;
    }
    // Marking the folder before reading it is what ends a loop: a link back to a parent leads to a
    // device and inode already in the set.
    if (!folders_.insert({folderFacts.st_dev, folderFacts.st_ino}).second) {
      ++counts_.foldersSeenAgain;
      return;
    }
    DIR *listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
      ++counts_.unreadableFolders;
      return;
    }
    if (request_.listed != nullptr) {
      request_.listed->push_back(folder);
    }
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    std::vector<std::string> below;
    while (const dirent *entry = ::readdir(listing)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") {
        continue;
      }
      // The entry type is only a hint that saves a stat for plain files with other names. A link
      // may lead to a folder or a song, and some file systems report DT_UNKNOWN, so for these the
      // stat below decides.
      const bool folderOrLink = entry->d_type == DT_DIR ||
                                entry->d_type == DT_LNK ||
                                entry->d_type == DT_UNKNOWN;
      const bool song = IsSongFileName(name, request_.reading.otherFormats);
      if (!folderOrLink && !song) {
        continue;
      }
      std::string path = prefix + std::string(name);
      struct stat facts {};
      if (::stat(path.c_str(), &facts) != 0) {
        continue; // a link to nothing
      }
      // stat follows links, so a linked folder is walked like a real one. The insert into `files_`
      // stands last in the condition, so only regular files with a song name are remembered, and a
      // second hard link or symbolic link to one is left out.
      if (S_ISDIR(facts.st_mode)) {
        below.push_back(std::move(path));
      } else if (S_ISREG(facts.st_mode) && song &&
                 files_.insert({facts.st_dev, facts.st_ino}).second) {
        found.push_back({std::move(path), StampOf(facts)});
        if (request_.progress && found.size() % 1024 == 0) {
          request_.progress({static_cast<std::int64_t>(found.size()), 0, true});
        }
      }
    }
    ::closedir(listing);
    // Folders are taken from the back: in reverse, so they go in name order.
    std::sort(below.begin(), below.end(), std::greater<>());
    for (std::string &path : below) {
      folders.push_back(std::move(path));
    }
  }

  const ScanRequest &request_;
  ScanCounts &counts_;
  // Both sets last as long as the Walk, not just for one Run, so what one requested folder has
  // given is not listed again for a later one.
  std::set<FileId> folders_;
  std::set<FileId> files_;
};

void Count(SongState state, ScanCounts &counts) {
  ++counts.songs;
  if (state == SongState::Karaoke) {
    ++counts.karaoke;
  } else {
    ++counts.refused;
    if (state == SongState::Damaged) {
      ++counts.damaged;
    }
  }
}

// Reads `files` on `readers` threads while the caller's thread writes what
// they read, in file order, `kReadAhead` at most waiting.
class Readers {
public:
  // The threads start at once and keep references to `files` and `request`, so both must outlive
  // this object and `files` must not change meanwhile. `records_` has its full size from the start
  // and never moves its elements.
  Readers(const std::vector<Found> &files, const ScanRequest &request,
          int readers)
      : files_(files), request_(request), records_(files.size()) {
    for (int i = 0; i < readers; ++i) {
      threads_.emplace_back([this] { Work(); });
    }
  }
  // `quit_` is set under the mutex so that a thread just about to wait cannot miss it. A thread in
  // the middle of a file finishes that file before it can be joined; records nobody took are
  // dropped.
  ~Readers() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread &thread : threads_) {
      thread.join();
    }
  }

  // The record of file `index`, once read.
  SongRecord Take(std::size_t index) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return records_[index].has_value(); });
    SongRecord record = std::move(*records_[index]);
    records_[index].reset();
    taken_ = index + 1;
    lock.unlock();
    wake_.notify_all();
    return record;
  }

private:
  void Work() {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock lock(mutex_);
        // The window bounds the memory held by records waiting to be written. It cannot block the
        // writer, since the file it waits for next is always inside the window.
        wake_.wait(lock, [&] {
          return quit_ || next_ >= files_.size() ||
                 next_ < taken_ + kReadAhead;
        });
        if (quit_ || next_ >= files_.size()) {
          return;
        }
        // Claiming the index under the lock gives each file to one thread; the slow reading then
        // happens outside the lock, so that files are read side by side.
        index = next_++;
      }
      SongRecord record =
          ReadSongRecordFile(files_[index].path, request_.reading);
      // The stamp taken before the reading: a file changed meanwhile is read
      // again by the next scan.
      record.stamp = files_[index].stamp;
      {
        std::lock_guard lock(mutex_);
        records_[index] = std::move(record);
      }
      ready_.notify_all();
    }
  }

  const std::vector<Found> &files_;
  const ScanRequest &request_;
  std::vector<std::optional<SongRecord>> records_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable wake_;
  std::size_t next_ = 0;
  std::size_t taken_ = 0;
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

// Half the cores, from one to four: 6 cores give 3 and 16 give 4. hardware_concurrency may return
// 0 when it does not know, which gives 1.
int ReaderCount(int asked) {
  if (asked > 0) {
    return asked;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores / 2, 1u, 4u));
}

// Writes files `first` up to but not including `end` as one transaction, waiting in Take for each
// record. A failed Put undoes the whole batch; earlier batches stay committed.
sql::Status WriteBatch(SongLibrary &library, Readers &readers,
                       std::size_t first, std::size_t end, ScanCounts &counts) {
  sql::Status status = library.Begin();
  if (!status.Ok()) {
    return status;
  }
  for (std::size_t i = first; i < end; ++i) {
    const SongRecord record = readers.Take(i);
    Count(record.state, counts);
    ++counts.read;
    status = library.Put(record);
    if (!status.Ok()) {
      library.Rollback();
      return status;
    }
  }
  return library.Commit();
}

// The reading choices a library's songs were read with: when they change,
// every song is read again.
std::string ReadingNote(const SongReading &reading) {
  return std::string(reading.otherFormats ? "other formats" : "karaoke") +
         ", " + std::string(TextEncodingText(reading.encoding));
}

constexpr std::string_view kReadingKey = "reading";

} // namespace

bool IsSongFileName(std::string_view name, bool otherFormats) {
  return EndsWithNoCase(name, ".kar") ||
         (otherFormats &&
          (EndsWithNoCase(name, ".mid") || EndsWithNoCase(name, ".midi")));
}

sql::Status ScanFolders(SongLibrary &library, const ScanRequest &request,
                        ScanCounts &counts) {
  const auto start = std::chrono::steady_clock::now();
  Walk walk(request, counts);
  ScanProgress progress;
  std::string readBefore;
  // A new library has no note, so `readBefore` is empty and differs from `readNow`. The songs are
  // marked before the note is written: if the second step fails, the next scan sees the old note
  // and marks them again.
  sql::Status status = library.Note(kReadingKey, readBefore);
  const std::string readNow = ReadingNote(request.reading);
  if (status.Ok() && readBefore != readNow) {
    // Every stored song was read another way: each counts as changed for
    // whichever scan meets it next.
    status = library.MarkAllChanged();
    if (status.Ok()) {
      status = library.SetNote(kReadingKey, readNow);
    }
  }
  for (std::size_t i = 0; status.Ok() && i < request.folders.size(); ++i) {
    const std::string &folder = request.folders[i];
    std::unordered_map<std::string, StoredStamp> stored;
    status = library.StampsUnder(folder, stored);
    if (!status.Ok()) {
      break;
    }
    std::vector<Found> found;
    walk.Run(folder, found);
    // A stopped walk has seen only part of the folder. Going on would take the songs it had not
    // reached for missing ones and forget them.
    if (Stopped(request)) {
      break;
    }
    std::vector<Found> changed;
    // Each file found is struck from `stored`, whether changed or not, so that only songs the walk
    // did not meet remain there. A changed one needs no deletion, because Put replaces the row
    // with the same path.
    for (Found &file : found) {
      const auto it = stored.find(file.path);
      if (it != stored.end() && it->second.stamp == file.stamp) {
        Count(it->second.state, counts);
        ++counts.unchanged;
        stored.erase(it);
      } else {
        if (it != stored.end()) {
          stored.erase(it);
        }
        changed.push_back(std::move(file));
      }
    }
    // Moving files out leaves the length of `found` as it was, so with 10 found and 3 changed, 7
    // are done already.
    progress.found += static_cast<std::int64_t>(found.size());
    progress.done += static_cast<std::int64_t>(found.size() - changed.size());
    progress.walking = false;
    if (request.progress) {
      request.progress(progress);
    }
    {
      // The inner block joins the threads before the removals begin and while `changed`, which
      // they refer to, still exists.
      Readers readers(changed, request, ReaderCount(request.readers));
      for (std::size_t first = 0; first < changed.size() && status.Ok();
           first += kBatch) {
        if (Stopped(request)) {
          break;
        }
        // 600 changed files make the batches 0 to 256, 256 to 512 and 512 to 600.
        const std::size_t end = std::min(changed.size(), first + kBatch);
        status = WriteBatch(library, readers, first, end, counts);
        progress.done += static_cast<std::int64_t>(end - first);
        if (request.progress) {
          request.progress(progress);
        }
      }
    }
    if (!status.Ok() || Stopped(request)) {
      break;
    }
    // What is stored but was not found has gone from the disk.
    if (!stored.empty()) {
      status = library.Begin();
      for (auto it = stored.begin(); status.Ok() && it != stored.end(); ++it) {
        status = library.Forget(it->second.id);
        ++counts.removed;
      }
      if (status.Ok()) {
        status = library.Commit();
      } else {
        library.Rollback();
      }
      if (!status.Ok()) {
        break;
      }
    }
  }
  // Failures and stops inside the loop leave by `break`, so the time is set for them too. A stop
  // is no error: the status stays Ok.
  counts.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  return status;
}

} // namespace cantalo
