#pragma once

#include <QFileSystemWatcher>
#include <QListWidget>
#include <QString>

namespace cantalo {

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
  // Lists the current directory with the pattern "*.*".
  explicit FileListBox(QWidget *parent = nullptr);

  QString Path() const;
  void SetPath(const QString &path);

  // One or more wildcard patterns separated by ";" ("*.kar").
  QString Pattern() const;
  void SetPattern(const QString &pattern);

  // The selected file's name, empty when no file is selected.
  QString FileName() const;

  // Reads the directory again, keeping no selection.
  void Refresh();
  // Reads the directory again and keeps the selected file selected when it
  // is still there, notifying nothing.
  void Reread();

  // The directories watched for changes (the one listed).
  QStringList WatchedDirectories() const;

signals:
  void SelectionChanged();
  void Activated();
  void BackspacePressed();
  void FolderChanged();

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  void Fill();
  void Watch();

  QFileSystemWatcher watcher_;
  QString path_;
  QString pattern_ = QStringLiteral("*.*");
  bool filling_ = false;
};

} // namespace cantalo
