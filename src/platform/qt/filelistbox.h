#pragma once

#include <QListWidget>
#include <QString>

namespace cantalo {

// The file list: the files of its directory (its Path) whose names match its
// Pattern, without regard to letter case, sorted by name. Hidden files are
// not listed. Clicking a file or moving the selection with the keyboard
// notifies SelectionChanged; a double-click or Enter on the selected file
// notifies Activated. Setting the Path leaves no file selected and notifies
// nothing.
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

signals:
  void SelectionChanged();
  void Activated();

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  QString path_;
  QString pattern_ = QStringLiteral("*.*");
  bool filling_ = false;
};

} // namespace cantalo
