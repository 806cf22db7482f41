#pragma once

#include "platform/qt/listreads.h"

#include <QIcon>
#include <QListWidget>
#include <QString>

#include <string>
#include <vector>

namespace cantalo {

class DirEntryDelegate;
class DriveDirectories;
class FolderListing;

// The directory list: the directory shown (its Path) with the folders that
// lead to it from its drive's mount point above it, and its subfolders below.
// A double-click or Enter on an entry opens it, Backspace opens the parent;
// a single click only highlights. Changing the Path notifies PathChanged.
class DirListBox : public QListWidget {
  Q_OBJECT
public:
  // Shows the current directory. `mountPoints` are the drives, and
  // `memory` each drive's current directory in this run, shared by every
  // list of the program. With FirstRead::Held the list is read only once
  // ReleaseReads is called.
  DirListBox(std::vector<std::string> mountPoints, DriveDirectories &memory,
             QWidget *parent = nullptr, FirstRead first = FirstRead::Now);

  // The directory shown, absolute and clean ("/" or "/a/b").
  QString Path() const;
  // Shows `path`, or its nearest existing parent when it is not an existing
  // directory (a removed folder, a drive without a medium), so that showing
  // never fails. Notifies PathChanged when the directory shown changes.
  void SetPath(const QString &path);
  // Shows the current directory of the drive mounted at `mountPoint`.
  void SetDrive(const QString &mountPoint);
  // Opens the parent of the directory shown (nothing at the drive's mount
  // point) and highlights the folder just left, as Backspace does.
  void GoUp();
  // Reads the directory shown again (its nearest existing parent when it
  // has gone), keeping the highlighted entry when it is still there.
  void Reread();

  // While reads are held, setting the path and reading again change the
  // path (and notify) but only note that the list is to be read;
  // ReleaseReads then reads it once.
  void HoldReads();
  void ReleaseReads();
  // Reads each directory through `listing`, for the song list beside it
  // to take its files from (see FolderListing); null: reads alone.
  void ShareReadings(FolderListing *listing) { listing_ = listing; }

  // How many times the list has read the subfolders of its directory.
  int Reads() const { return reads_; }

signals:
  void PathChanged(const QString &path);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  void Fill();
  void OpenItem(QListWidgetItem *item);
  // Highlights the entry of `path`, when the list has one.
  void HighlightPath(const QString &path);

  QString path_;
  std::vector<std::string> mountPoints_;
  DriveDirectories *memory_;
  FolderListing *listing_ = nullptr;
  DirEntryDelegate *delegate_;
  QIcon openIcon_;
  QIcon closedIcon_;
  bool held_ = false;
  bool pending_ = false;
  int reads_ = 0;
};

} // namespace cantalo
