#include "platform/qt/filelistbox.h"

#include "platform/qt/folderlisting.h"
#include "platform/qt/heldupdates.h"

#include <QByteArrayView>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace cantalo {

namespace {

// One wildcard pattern matched as the directory's name filters match it:
// the toolkit's wildcard expression, without regard to letter case. A
// pattern that is a star and a plain ASCII ending ("*.kar"), the song
// list's own, is compared directly when the name's ending is ASCII, with
// the same result and without running the expression for every name.
class WildcardMatcher {
public:
  explicit WildcardMatcher(const QString &pattern)
      : expression_(QRegularExpression::wildcardToRegularExpression(pattern),
                    QRegularExpression::CaseInsensitiveOption) {
    const QString ending = pattern.mid(1);
    if (pattern.startsWith('*') && !ending.isEmpty() &&
        std::all_of(ending.begin(), ending.end(), [](QChar c) {
          return c.unicode() > 0x20 && c.unicode() < 0x7f &&
                 !QStringLiteral("*?[]\\/").contains(c);
        })) {
      ending_ = ending;
    }
  }

  bool Matches(const QString &name) const {
    if (ending_.isEmpty()) {
      return expression_.match(name).hasMatch();
    }
    if (name.size() < ending_.size()) {
      return false;
    }
    const qsizetype head = name.size() - ending_.size();
    // The star takes any characters but '/'; a name with a '/', a
    // surrogate or a non-ASCII ending is left to the expression.
    for (qsizetype at = 0; at < name.size(); ++at) {
      const char16_t c = name[at].unicode();
      if (c == '/' || QChar::isSurrogate(c) || (at >= head && c >= 0x80)) {
        return expression_.match(name).hasMatch();
      }
    }
    for (qsizetype at = 0; at < ending_.size(); ++at) {
      if (AsciiLower(name[head + at].unicode()) !=
          AsciiLower(ending_[at].unicode())) {
        return false;
      }
    }
    return true;
  }

private:
  static char16_t AsciiLower(char16_t c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + ('a' - 'A')) : c;
  }

  QRegularExpression expression_;
  QString ending_; // the plain ending after the star, or empty
};

// The role of an item's name as the file system's bytes, set on the names
// that are not valid UTF-8 (the others are their text's bytes).
constexpr int kNameBytesRole = Qt::UserRole + 1;

QByteArray NameBytes(const QListWidgetItem &item) {
  const QVariant bytes = item.data(kNameBytesRole);
  return bytes.isValid() ? bytes.toByteArray() : QFile::encodeName(item.text());
}

// The regular files of the folder `path` whose names are not valid UTF-8
// (hidden ones left out), as bytes: the toolkit's listing drops them, since
// its text for them would not name them.
std::vector<QByteArray> UndecodableFileNames(const QByteArray &path) {
  std::vector<QByteArray> names;
  DIR *folder = opendir(path.constData());
  if (folder == nullptr) {
    return names;
  }
  while (const dirent *entry = readdir(folder)) {
    const QByteArrayView name(entry->d_name);
    if (name.isEmpty() || name.front() == '.' || name.isValidUtf8()) {
      continue;
    }
    const QByteArray full = path + '/' + name.toByteArray();
    struct stat status {};
    if (stat(full.constData(), &status) == 0 && S_ISREG(status.st_mode)) {
      names.push_back(name.toByteArray());
    }
  }
  closedir(folder);
  return names;
}

} // namespace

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

void FileListBox::WatchFolder(const QString &path) {
  const QStringList watched = watcher_.directories();
  if (watched == QStringList{path}) {
    return;
  }
  // The old directory is let go first: a path of the same directory by
  // another name (through a link) shares its watch, which letting the old
  // name go afterwards could end. A directory that cannot be watched
  // (gone, unreadable) is listed all the same; F5 reads it again.
  if (!watched.isEmpty()) {
    watcher_.removePaths(watched);
  }
  if (QFileInfo(path).isDir()) {
    watcher_.addPath(path);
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

QByteArray FileListBox::FileNameBytes() const {
  const QList<QListWidgetItem *> selected = selectedItems();
  return selected.isEmpty() ? QByteArray() : NameBytes(*selected.first());
}

QListWidgetItem *FileListBox::FindFile(const QByteArray &bytes) const {
  for (int row = 0; row < count(); ++row) {
    if (NameBytes(*item(row)) == bytes) {
      return item(row);
    }
  }
  return nullptr;
}

void FileListBox::Refresh() {
  const HeldUpdates held(*this);
  filling_ = true;
  Fill();
  setCurrentItem(nullptr);
  filling_ = false;
}

void FileListBox::Reread() {
  const QByteArray selected = FileNameBytes();
  QListWidgetItem *current = currentItem();
  const QByteArray currentName =
      current != nullptr ? NameBytes(*current) : QByteArray();
  const HeldUpdates held(*this);
  filling_ = true;
  Fill();
  setCurrentItem(nullptr);
  QListWidgetItem *found =
      currentName.isEmpty() ? nullptr : FindFile(currentName);
  if (found != nullptr) {
    setCurrentItem(found, selected == currentName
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
  WatchFolder(path_);
  clear();
  const QStringList patterns = pattern_.split(';', Qt::SkipEmptyParts);
  if (listing_ != nullptr) {
    if (std::optional<QStringList> files = listing_->TakeFiles(path_)) {
      // The same matching as the directory's name filters: wildcards,
      // without regard to letter case. The names that do not match are
      // taken out of the reading in place.
      std::vector<WildcardMatcher> matchers;
      matchers.reserve(static_cast<std::size_t>(patterns.size()));
      for (const QString &pattern : patterns) {
        matchers.emplace_back(pattern);
      }
      files->removeIf([&matchers](const QString &name) {
        return std::none_of(matchers.begin(), matchers.end(),
                            [&name](const WildcardMatcher &matcher) {
                              return matcher.Matches(name);
                            });
      });
      addItems(*files);
      AddUndecodableNames(patterns);
      return;
    }
  }
  QDir directory(path_);
  // Without QDir::CaseSensitive the name filters ignore letter case.
  directory.setNameFilters(patterns);
  directory.setFilter(QDir::Files);
  directory.setSorting(QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
  addItems(directory.entryList());
  AddUndecodableNames(patterns);
}

void FileListBox::AddUndecodableNames(const QStringList &patterns) {
  const std::vector<QByteArray> names =
      UndecodableFileNames(QFile::encodeName(path_));
  if (names.empty()) {
    return;
  }
  std::vector<WildcardMatcher> matchers;
  for (const QString &pattern : patterns) {
    matchers.emplace_back(pattern);
  }
  // The order of the listing: by name, without regard to letter case, as
  // the locale sorts.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  for (const QByteArray &bytes : names) {
    // The system's usual text for it: each byte it cannot read shown as the
    // replacement mark.
    const QString shown = QFile::decodeName(bytes);
    if (std::none_of(matchers.begin(), matchers.end(),
                     [&shown](const WildcardMatcher &matcher) {
                       return matcher.Matches(shown);
                     })) {
      continue;
    }
    int row = 0;
    while (row < count() && collator.compare(item(row)->text(), shown) <= 0) {
      ++row;
    }
    auto *entry = new QListWidgetItem(shown);
    entry->setData(kNameBytesRole, bytes);
    insertItem(row, entry);
  }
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
