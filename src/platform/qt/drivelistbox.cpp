/*
 * Lists the mounted volumes and offers them in a combo box, converting paths between Qt text and
 * file system bytes on the way. shownIndex_ holds the drive last shown: the index handler compares
 * with it to notify real changes only, and Drive reads it. SetVolumes keeps volumes_ non-empty and
 * in step with the entries, so an entry's index is also its volume's.
 */
#include "platform/qt/drivelistbox.h"

#include "files/drivepaths.h"

#include <QDir>
#include <QFile>
#include <QSignalBlocker>
#include <QStorageInfo>

#include <algorithm>

namespace cantalo {

std::string PathBytes(const QString &path) {
  return QFile::encodeName(path).toStdString();
}

QString PathText(const std::string &bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::vector<Volume> MountedVolumes() {
  // The root is entered by hand, so it is offered whatever the system reports. Its label is filled
  // in below if a mounted volume "/" has a name.
  std::vector<Volume> volumes{{QStringLiteral("/"), QString()}};
  for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
    const QString mountPoint = QDir::cleanPath(storage.rootPath());
    if (!storage.isValid() || !storage.isReady() ||
        !IsBrowsableVolume(PathBytes(mountPoint),
                           storage.fileSystemType().toStdString()) ||
        !QFileInfo(mountPoint).isDir()) {
      continue;
    }
    auto same = [&](const Volume &v) { return v.mountPoint == mountPoint; };
    auto found = std::find_if(volumes.begin(), volumes.end(), same);
    // A mount point reported twice keeps one entry, with the first label that is not empty.
    if (found == volumes.end()) {
      volumes.push_back({mountPoint, storage.name()});
    } else if (found->label.isEmpty()) {
      found->label = storage.name();
    }
  }
  // Sorting starts after the root to keep it first.
  std::sort(volumes.begin() + 1, volumes.end(),
            [](const Volume &a, const Volume &b) {
              return a.mountPoint < b.mountPoint;
            });
  return volumes;
}

DriveListBox::DriveListBox(std::vector<Volume> volumes, QWidget *parent)
    : QComboBox(parent) {
  SetVolumes(std::move(volumes));
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0 || index == shownIndex_) {
      return;
    }
    // Stored before the signal, so that a receiver calling Drive() gets the new drive.
    shownIndex_ = index;
    emit DriveChanged(Drive());
  });
}

void DriveListBox::SetVolumes(std::vector<Volume> volumes) {
  volumes_ = std::move(volumes);
  if (volumes_.empty()) {
    volumes_.push_back({QStringLiteral("/"), QString()});
  }
  // Clearing and refilling move the current index. With signals blocked the handler does not run,
  // so shownIndex_ is set by hand below.
  const QSignalBlocker quiet(this);
  clear();
  FillVolumes();
  shownIndex_ = 0;
  setCurrentIndex(0);
}

void DriveListBox::FillVolumes() {
  for (const Volume &volume : volumes_) {
    const QString text =
        volume.label.isEmpty()
            ? volume.mountPoint
            : QStringLiteral("%1  [%2]").arg(volume.mountPoint, volume.label);
    addItem(text, volume.mountPoint);
  }
}

QString DriveListBox::Drive() const {
  return volumes_[static_cast<std::size_t>(std::max(shownIndex_, 0))]
      .mountPoint;
}

void DriveListBox::SetDrive(const QString &path) {
  const std::string drive =
      DriveOfPath(MountPoints(),
                  CleanPath(PathBytes(path), PathBytes(QDir::currentPath())));
  // Searches the mount point kept as each entry's data, not its text, which may carry a label.
  // Without a match the first entry is shown.
  const int index = findData(PathText(drive));
  setCurrentIndex(index < 0 ? 0 : index);
}

std::vector<std::string> DriveListBox::MountPoints() const {
  std::vector<std::string> mountPoints;
  for (const Volume &volume : volumes_) {
    mountPoints.push_back(PathBytes(volume.mountPoint));
  }
  return mountPoints;
}

} // namespace cantalo
