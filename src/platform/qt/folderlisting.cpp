/*
 * Reads a folder once and lends the file names to a second list that asks for the same path in the
 * same turn of the event loop.
 */
#include "platform/qt/folderlisting.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace cantalo {

FolderListing::Entries FolderListing::Read(const QString &path) {
  ++reads_;
  if (watch_) {
    watch_(path);
  }
  Entries entries;
  const QFileInfoList found = QDir(path).entryInfoList(
      QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
      QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
  entries.files.reserve(found.size());
  for (const QFileInfo &entry : found) {
    (entry.isDir() ? entries.folders : entries.files).append(entry.fileName());
  }
  // A Read made while a reading is still kept replaces it under the timer already queued, so no
  // second one is needed.
  if (!kept_) {
    QTimer::singleShot(0, &turn_, [this] {
      kept_ = false;
      files_.clear();
    });
  }
  path_ = path;
  files_ = entries.files;
  kept_ = true;
  return entries;
}

std::optional<QStringList> FolderListing::TakeFiles(const QString &path) {
  if (!kept_ || path != path_) {
    return std::nullopt;
  }
  kept_ = false;
  return std::move(files_);
}

} // namespace cantalo
