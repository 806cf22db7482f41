#pragma once

#include <QComboBox>
#include <QString>

#include <string>
#include <vector>

namespace cantalo {

// A path as the file system's bytes, and such bytes as a path for the
// widgets; the lists and the windows convert paths only by these.
std::string PathBytes(const QString &path);
QString PathText(const std::string &bytes);

// A mounted volume the drive list offers: its mount point and its label
// (empty when it has none).
struct Volume {
  QString mountPoint;
  QString label;
};

// The volumes a user keeps files on, the root file system "/" first, then by
// mount point.
std::vector<Volume> MountedVolumes();

// The drive list: one entry per mounted volume. The drive is the volume's
// mount point. Changing it, from code or by the user, notifies DriveChanged.
class DriveListBox : public QComboBox {
  Q_OBJECT
public:
  // The given volumes (as MountedVolumes gives them); the first one is
  // shown.
  explicit DriveListBox(std::vector<Volume> volumes, QWidget *parent = nullptr);

  // The mount point of the drive shown.
  QString Drive() const;
  // Shows the drive of `path` (the volume whose mount point is its longest
  // prefix); notifies DriveChanged when that is another drive.
  void SetDrive(const QString &path);

  std::vector<std::string> MountPoints() const;

signals:
  void DriveChanged(const QString &mountPoint);

private:
  // Offers `volumes`; the first one is shown, unnotified.
  void SetVolumes(std::vector<Volume> volumes);
  void FillVolumes();

  std::vector<Volume> volumes_;
  int shownIndex_ = -1;
};

} // namespace cantalo
