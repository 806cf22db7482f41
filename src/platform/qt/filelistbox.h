#pragma once

#include "platform/qt/listreads.h"

#include <QFileSystemWatcher>
#include <QListWidget>
#include <QString>

namespace cantalo {

class FolderListing;

// The file list: the files of its directory (its Path) whose names match its
// Pattern, without regard to letter case, sorted by name. Hidden files are
// not listed. Clicking a file or moving the selection with the keyboard
// notifies SelectionChanged; a double-click or Enter on the selected file
// notifies Activated. Setting the Path leaves no file selected and notifies
// nothing. Backspace notifies BackspacePressed (the window goes up a
// folder). The directory is watched: a change in it notifies FolderChanged.
class FileListBox : public QListWidget {
  Q_OBJECT
public:
  // Lists the current directory with the pattern "*.*"; with
  // FirstRead::Held, only once ReleaseReads is called.
  explicit FileListBox(QWidget *parent = nullptr,
                       FirstRead first = FirstRead::Now);

  QString Path() const;
  void SetPath(const QString &path);

  // One or more wildcard patterns separated by ";" ("*.kar").
  QString Pattern() const;
  void SetPattern(const QString &pattern);

  // The selected file's name, empty when no file is selected. A name that is
  // not valid UTF-8 shows the replacement mark for each byte it cannot read.
  QString FileName() const;
  // The selected file's name as the file system's bytes, empty when no file
  // is selected; also for a name that is not valid UTF-8.
  QByteArray FileNameBytes() const;
  // The listed file whose name is `bytes`; null when none is.
  QListWidgetItem *FindFile(const QByteArray &bytes) const;

  // Reads the directory again, keeping no selection.
  void Refresh();
  // Reads the directory again and keeps the selected file selected when it
  // is still there, notifying nothing.
  void Reread();

  // While reads are held, setting the path or the pattern and reading again
  // only note that the list is to be read; ReleaseReads then reads it once.
  void HoldReads();
  void ReleaseReads();
  // Takes the files from `listing`'s reading of the directory when the
  // folder list has just read it (see FolderListing); null: reads alone.
  void ShareReadings(FolderListing *listing) { listing_ = listing; }

  // How many times the list has read its directory.
  int Reads() const { return reads_; }

  // The directories watched for changes (the one listed).
  QStringList WatchedDirectories() const;
  // Watches `path` (a directory) instead of the one watched so far. The
  // list watches its directory itself before it reads it; a window whose
  // folder list reads the directory for both lists calls this before that
  // reading, so that no change made during it goes unnoticed.
  void WatchFolder(const QString &path);

signals:
  void SelectionChanged();
  void Activated();
  void BackspacePressed();
  void FolderChanged();

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  void Fill();
  // Adds the files whose names are not valid UTF-8, which the toolkit's
  // listing leaves out, each at its place in the order.
  void AddUndecodableNames(const QStringList &patterns);

  QFileSystemWatcher watcher_;
  QString path_;
  QString pattern_ = QStringLiteral("*.*");
  bool filling_ = false;
  FolderListing *listing_ = nullptr;
  bool held_ = false;
  bool pending_ = false;
  int reads_ = 0;
};

} // namespace cantalo
