#pragma once

#include <QListWidget>
#include <QString>

#include <string>
#include <vector>

namespace cantalo {

class DriveDirectories;

// The directory list: the directory shown (its Path) with the folders that
// lead to it from its drive's mount point above it, and its subfolders below.
// A double-click or Enter on an entry opens it, Backspace opens the parent;
// a single click only highlights. Changing the Path notifies PathChanged.
class DirListBox : public QListWidget {
  Q_OBJECT
public:
  // Shows the current directory. `mountPoints` are the drives, and
  // `memory` each drive's current directory in this run, shared by every
  // list of the program.
  DirListBox(std::vector<std::string> mountPoints, DriveDirectories &memory,
             QWidget *parent = nullptr);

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
};

} // namespace cantalo
