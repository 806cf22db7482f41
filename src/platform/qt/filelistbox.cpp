#include "platform/qt/filelistbox.h"

#include <QDir>
#include <QKeyEvent>

namespace cantalo {

FileListBox::FileListBox(QWidget *parent)
    : QListWidget(parent), path_(QDir::currentPath()) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  Refresh();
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
  clear();
  QDir directory(path_);
  // Without QDir::CaseSensitive the name filters ignore letter case.
  directory.setNameFilters(pattern_.split(';', Qt::SkipEmptyParts));
  directory.setFilter(QDir::Files);
  directory.setSorting(QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
  addItems(directory.entryList());
  setCurrentItem(nullptr);
  filling_ = false;
}

void FileListBox::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (!FileName().isEmpty()) {
      emit Activated();
    }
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
