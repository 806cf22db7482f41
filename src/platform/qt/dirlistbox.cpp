#include "platform/qt/dirlistbox.h"

#include "files/drivepaths.h"
#include "platform/qt/drivelistbox.h"
#include "platform/qt/folderlisting.h"
#include "platform/qt/heldupdates.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include <map>
#include <tuple>

namespace cantalo {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 12;

} // namespace

// Draws each entry indented by its depth below the drive's mount point.
// Each entry's size is worked out once: the list asks for it several times
// a reading (to lay the entries out, then to place and repaint the current
// one and the one before), and the entries that stay when the list reads
// another folder (the way down from the mount point) keep theirs. Sizes
// are kept for the fonts, icon size, style and resolution they were worked
// out with; any change of those works them out anew.
class DirEntryDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // A new reading: the sizes of the entries of the one before are kept
  // until the next.
  void StartReading() {
    previous_ = std::move(sizes_);
    sizes_.clear();
  }

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    QStyleOptionViewItem indented(option);
    indented.rect.adjust(index.data(kDepthRole).toInt() * kIndentPixels, 0, 0,
                         0);
    QStyledItemDelegate::paint(painter, indented, index);
  }

  QSize sizeHint(const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override {
    const Context context{
        option.font, option.decorationSize,
        option.widget != nullptr ? option.widget->style() : nullptr,
        option.widget != nullptr ? option.widget->logicalDpiY() : 0};
    if (!(context == context_)) {
      context_ = context;
      sizes_.clear();
      previous_.clear();
    }
    const int depth = index.data(kDepthRole).toInt();
    const Key key{
        index.data(Qt::DisplayRole).toString(), depth,
        qvariant_cast<QIcon>(index.data(Qt::DecorationRole)).cacheKey()};
    if (const auto kept = sizes_.find(key); kept != sizes_.end()) {
      return kept->second;
    }
    QSize size;
    if (const auto kept = previous_.find(key); kept != previous_.end()) {
      size = kept->second;
    } else {
      size = QStyledItemDelegate::sizeHint(option, index);
      size.rwidth() += depth * kIndentPixels;
    }
    sizes_.emplace(key, size);
    return size;
  }

private:
  struct Context {
    QFont font;
    QSize decorationSize;
    const QStyle *style = nullptr;
    int dpi = 0;
    bool operator==(const Context &other) const {
      return font == other.font && decorationSize == other.decorationSize &&
             style == other.style && dpi == other.dpi;
    }
  };
  // An entry's text, depth and icon.
  using Key = std::tuple<QString, int, qint64>;

  mutable Context context_;
  mutable std::map<Key, QSize> sizes_;
  mutable std::map<Key, QSize> previous_;
};

DirListBox::DirListBox(std::vector<std::string> mountPoints,
                       DriveDirectories &memory, QWidget *parent,
                       FirstRead first)
    : QListWidget(parent), mountPoints_(std::move(mountPoints)),
      memory_(&memory), held_(first == FirstRead::Held) {
  delegate_ = new DirEntryDelegate(this);
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  path_ =
      PathText(NearestExistingDirectory(PathBytes(QDir::currentPath()), "/"));
  Fill();
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem *item) { OpenItem(item); });
}

QString DirListBox::Path() const { return path_; }

void DirListBox::SetPath(const QString &path) {
  const std::string base = PathBytes(QDir::currentPath());
  const QString shown =
      PathText(NearestExistingDirectory(PathBytes(path), base));
  const bool changed = shown != path_;
  path_ = shown;
  Fill(); // also when unchanged: setting the same path reads it afresh
  memory_->Remember(DriveOfPath(mountPoints_, PathBytes(path_)),
                    PathBytes(path_));
  if (changed) {
    emit PathChanged(path_);
  }
}

void DirListBox::SetDrive(const QString &mountPoint) {
  SetPath(PathText(memory_->CurrentDirectory(PathBytes(mountPoint))));
}

void DirListBox::GoUp() {
  const std::string drive = DriveOfPath(mountPoints_, PathBytes(path_));
  if (PathBytes(path_) == drive) {
    return;
  }
  const QString left = path_;
  SetPath(QFileInfo(path_).path());
  HighlightPath(left);
}

void DirListBox::Reread() {
  const QListWidgetItem *current = currentItem();
  const QString highlighted =
      current != nullptr ? current->data(kPathRole).toString() : QString();
  SetPath(path_);
  HighlightPath(highlighted);
}

void DirListBox::HighlightPath(const QString &path) {
  for (int row = 0; row < count(); ++row) {
    if (item(row)->data(kPathRole).toString() == path) {
      setCurrentItem(item(row));
      return;
    }
  }
}

void DirListBox::HoldReads() { held_ = true; }

void DirListBox::ReleaseReads() {
  held_ = false;
  if (pending_) {
    pending_ = false;
    Fill();
  }
}

void DirListBox::Fill() {
  if (held_) {
    pending_ = true;
    return;
  }
  ++reads_;
  const HeldUpdates held(*this);
  clear();
  delegate_->StartReading();
  // The style's folder icons, looked up once.
  if (openIcon_.isNull()) {
    openIcon_ = style()->standardIcon(QStyle::SP_DirOpenIcon);
    closedIcon_ = style()->standardIcon(QStyle::SP_DirClosedIcon);
  }
  const QIcon &openIcon = openIcon_;
  const QIcon &closedIcon = closedIcon_;

  // The folders from the drive's mount point down to the directory shown.
  const QString drive = PathText(DriveOfPath(mountPoints_, PathBytes(path_)));
  QStringList chain{drive};
  const QString below = path_.mid(drive.size());
  for (const QString &part : below.split('/', Qt::SkipEmptyParts)) {
    chain.append(part);
  }
  QString walked;
  int depth = 0;
  for (const QString &name : chain) {
    walked = depth == 0
                 ? name
                 : PathText(FullPath(PathBytes(walked), PathBytes(name)));
    auto *item = new QListWidgetItem(openIcon, name, this);
    item->setData(kPathRole, walked);
    item->setData(kDepthRole, depth);
    ++depth;
  }
  QListWidgetItem *current = item(count() - 1);

  const QStringList children =
      listing_ != nullptr
          ? listing_->Read(path_).folders
          : QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name | QDir::IgnoreCase |
                                      QDir::LocaleAware);
  for (const QString &name : children) {
    auto *item = new QListWidgetItem(closedIcon, name, this);
    item->setData(kPathRole,
                  PathText(FullPath(PathBytes(path_), PathBytes(name))));
    item->setData(kDepthRole, depth);
  }
  setCurrentItem(current);
}

void DirListBox::OpenItem(QListWidgetItem *item) {
  if (item != nullptr) {
    SetPath(item->data(kPathRole).toString());
  }
}

void DirListBox::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    OpenItem(currentItem());
    return;
  case Qt::Key_Backspace:
    GoUp();
    return;
  default:
    QListWidget::keyPressEvent(event);
  }
}

} // namespace cantalo
