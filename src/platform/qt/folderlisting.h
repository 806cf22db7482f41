#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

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

  // How many times the folders have been read.
  int Reads() const { return reads_; }

private:
  QObject turn_; // receives the end of the event loop's turn
  QString path_;
  QStringList files_;
  bool kept_ = false;
  int reads_ = 0;
};

} // namespace cantalo
