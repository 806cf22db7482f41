/*
 * Loads an image file as a picture and gives its size in HIMETRIC. ReadPictureFile clears the
 * result first, tells a missing file from a missing folder, then checks and decodes through one
 * descriptor, so the file checked is the file read. The picture is set only when decoding
 * succeeds.
 */
#include "platform/qt/qtpicture.h"

#include <QFile>
#include <QImageReader>

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cantalo {

namespace {

constexpr double kHimetricPerInch = 2540;

Outcome NotAPicture() { return {kErrInvalidPicture, "Invalid picture"}; }

} // namespace

QtPicture::QtPicture(QImage image, double dpiX, double dpiY)
    : image_(std::move(image)), dpiX_(dpiX), dpiY_(dpiY) {}

// Logical pixels over dots per inch give inches: 192 pixels at 96 DPI are 2 inches, so 5080. The
// DPI must not be zero.
double QtPicture::Width() const {
  return image_.deviceIndependentSize().width() * kHimetricPerInch / dpiX_;
}

double QtPicture::Height() const {
  return image_.deviceIndependentSize().height() * kHimetricPerInch / dpiY_;
}

Outcome ReadPictureFile(const std::string &fileName, double dpiX, double dpiY,
                        PictureHandle &picture) {
  picture = nullptr;
  if (fileName.empty()) {
    return {};
  }
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path path(fileName);
  if (!fs::exists(path, error)) {
    const fs::path folder = path.parent_path();
    // A bare name such as "a.bmp" has an empty parent, the current directory, so it gives "File
    // not found".
    const bool folderThere = folder.empty() || fs::is_directory(folder, error);
    return folderThere ? Outcome(kErrFileNotFound, "File not found")
                       : Outcome(kErrPathNotFound, "Path not found");
  }
  // Only a regular file is read (a link is followed): a pipe would hold
  // open() until something wrote to it. Opened without waiting, checked,
  // then read; anything else is a picture that cannot be read.
  const int fd =
      ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    return NotAPicture();
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return NotAPicture();
  }
  QFile file;
  // Once opened, the QFile owns the descriptor and closes it on each later return.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return NotAPicture();
  }
  QImageReader reader(&file);
  QImage image = reader.read();
  if (image.isNull()) {
    return NotAPicture();
  }
  picture = std::make_shared<QtPicture>(
      image.convertToFormat(QImage::Format_RGB32), dpiX, dpiY);
  return {};
}

} // namespace cantalo
