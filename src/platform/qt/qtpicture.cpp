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

} // namespace

QtPicture::QtPicture(QImage image, double dpiX, double dpiY)
    : image_(std::move(image)), dpiX_(dpiX), dpiY_(dpiY) {}

double QtPicture::Width() const {
  return image_.width() * kHimetricPerInch / dpiX_;
}

double QtPicture::Height() const {
  return image_.height() * kHimetricPerInch / dpiY_;
}

LoadPictureResult ReadPictureFile(const std::string &fileName, double dpiX,
                                  double dpiY) {
  if (fileName.empty()) {
    return {};
  }
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path path(fileName);
  if (!fs::exists(path, error)) {
    const fs::path folder = path.parent_path();
    const bool folderThere = folder.empty() || fs::is_directory(folder, error);
    return {nullptr, folderThere ? kErrFileNotFound : kErrPathNotFound};
  }
  // Only a regular file is read (a link is followed): a pipe would hold
  // open() until something wrote to it. Opened without waiting, checked,
  // then read; anything else is a picture that cannot be read.
  const int fd =
      ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    return {nullptr, kErrInvalidPicture};
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {nullptr, kErrInvalidPicture};
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return {nullptr, kErrInvalidPicture};
  }
  QImageReader reader(&file);
  QImage image = reader.read();
  if (image.isNull()) {
    return {nullptr, kErrInvalidPicture};
  }
  return {std::make_shared<QtPicture>(
              image.convertToFormat(QImage::Format_RGB32), dpiX, dpiY),
          0};
}

} // namespace cantalo
