#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace cantalo::testing {

// Copies the files under `from` (nothing when empty) into `to`, creating it.
// QSettings keeps a parsed copy of every file it has seen in this process; a
// backing over the copy reads what is on disk, as a later run would.
inline void CopyFolder(const QString &from, const QString &to) {
  QDir().mkpath(to);
  if (from.isEmpty()) {
    return;
  }
  QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    const QString target = to + file.mid(from.size());
    QDir().mkpath(QFileInfo(target).path());
    QFile::copy(file, target);
  }
}

} // namespace cantalo::testing
