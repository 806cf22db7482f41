#include "platform/qt/filelistbox.h"

#include "platform/qt/folderlisting.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>

#include <optional>
#include <vector>

namespace cantalo {

FileListBox::FileListBox(QWidget *parent, FirstRead first)
    : QListWidget(parent), path_(QDir::currentPath()),
      held_(first == FirstRead::Held) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  Refresh();
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
          [this] { emit FolderChanged(); });
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (!filling_) {
      emit SelectionChanged();
    }
  });
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem *item) {
            if (item != nullptr && item->isSelected()) {
              emit Activated();
            }
          });
}

QString FileListBox::Path() const { return path_; }

void FileListBox::SetPath(const QString &path) {
  path_ = path;
  Refresh();
}

QStringList FileListBox::WatchedDirectories() const {
  return watcher_.directories();
}

void FileListBox::Watch() {
  if (watcher_.directories() == QStringList{path_}) {
    return;
  }
  if (!watcher_.directories().isEmpty()) {
    watcher_.removePaths(watcher_.directories());
  }
  // A directory that cannot be watched (gone, unreadable) is listed all
  // the same; F5 reads it again.
  if (QFileInfo(path_).isDir()) {
    watcher_.addPath(path_);
  }
}

QString FileListBox::Pattern() const { return pattern_; }

void FileListBox::SetPattern(const QString &pattern) {
  pattern_ = pattern;
  Refresh();
}

QString FileListBox::FileName() const {
  const QList<QListWidgetItem *> selected = selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->text();
}

void FileListBox::Refresh() {
  filling_ = true;
  Fill();
  setCurrentItem(nullptr);
  filling_ = false;
}

void FileListBox::Reread() {
  const QString selected = FileName();
  QListWidgetItem *current = currentItem();
  const QString currentName = current != nullptr ? current->text() : QString();
  filling_ = true;
  Fill();
  setCurrentItem(nullptr);
  const auto found = findItems(currentName, Qt::MatchExactly);
  if (!currentName.isEmpty() && !found.isEmpty()) {
    setCurrentItem(found.first(), selected == currentName
                                      ? QItemSelectionModel::ClearAndSelect
                                      : QItemSelectionModel::NoUpdate);
  }
  filling_ = false;
}

void FileListBox::HoldReads() { held_ = true; }

void FileListBox::ReleaseReads() {
  held_ = false;
  if (pending_) {
    pending_ = false;
    Refresh();
  }
}

void FileListBox::Fill() {
  if (held_) {
    pending_ = true;
    return;
  }
  ++reads_;
  Watch();
  clear();
  const QStringList patterns = pattern_.split(';', Qt::SkipEmptyParts);
  if (listing_ != nullptr) {
    if (const std::optional<QStringList> files = listing_->TakeFiles(path_)) {
      // The same matching as the directory's name filters: wildcards,
      // without regard to letter case.
      std::vector<QRegularExpression> matchers;
      for (const QString &pattern : patterns) {
        matchers.emplace_back(
            QRegularExpression::wildcardToRegularExpression(pattern),
            QRegularExpression::CaseInsensitiveOption);
      }
      QStringList matching;
      for (const QString &name : *files) {
        for (const QRegularExpression &matcher : matchers) {
          if (matcher.match(name).hasMatch()) {
            matching.append(name);
            break;
          }
        }
      }
      addItems(matching);
      return;
    }
  }
  QDir directory(path_);
  // Without QDir::CaseSensitive the name filters ignore letter case.
  directory.setNameFilters(patterns);
  directory.setFilter(QDir::Files);
  directory.setSorting(QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
  addItems(directory.entryList());
}

void FileListBox::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (!FileName().isEmpty()) {
      emit Activated();
    }
    return;
  case Qt::Key_Backspace:
    emit BackspacePressed();
    return;
  case Qt::Key_Up:
  case Qt::Key_Down:
    // With nothing selected yet, the first arrow press selects the entry
    // that has the focus mark (the first one) instead of skipping past it.
    if (selectedItems().isEmpty() && count() > 0) {
      setCurrentItem(currentItem() != nullptr ? currentItem() : item(0),
                     QItemSelectionModel::ClearAndSelect);
      return;
    }
    break;
  default:
    break;
  }
  QListWidget::keyPressEvent(event);
}

} // namespace cantalo
