#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace cantalo {

// One reading of a folder shared by the lists that show it: the folder list
// reads the folder whole, and the song list set to the same folder before
// control returns to the event loop takes its files from that reading
// instead of reading the folder again.
class FolderListing {
public:
  // The folder's subfolders and files (hidden ones left out), each sorted
  // by name as the lists sort, without regard to letter case.
  struct Entries {
    QStringList folders;
    QStringList files;
  };

  // Reads `path` and keeps the reading until control returns to the event
  // loop.
  Entries Read(const QString &path);
  // The files of the reading of `path` kept from this turn of the event
  // loop, once; nothing when there is none.
  std::optional<QStringList> TakeFiles(const QString &path);

  // Runs `watch` with each folder just before it is read (the song list
  // moving its watch there), so that a change made while the folder is
  // read, or before the song list takes its files, is still noticed.
  void WatchBeforeReading(std::function<void(const QString &)> watch) {
    watch_ = std::move(watch);
  }

  // How many times the folders have been read.
  int Reads() const { return reads_; }

private:
  QObject turn_; // receives the end of the event loop's turn
  std::function<void(const QString &)> watch_;
  QString path_;
  QStringList files_;
  bool kept_ = false;
  int reads_ = 0;
};

} // namespace cantalo
