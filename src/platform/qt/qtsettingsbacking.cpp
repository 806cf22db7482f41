#include "platform/qt/qtsettingsbacking.h"
#include "platform/qt/initext.h"
#include "platform/qt/qttext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cantalo {

namespace {

constexpr auto kOrganisation = "Cantalo";

// What reading the settings file found.
struct FileRead {
  bool exists = false;
  QByteArray bytes;
  QString problem; // empty when the file was read or is not there
};

// Opens `path` without waiting (a pipe opened for reading would wait for a
// writer) and reads it only when what was opened is a regular file.
FileRead ReadFile(const QString &path) {
  FileRead read;
  const QByteArray name = QFile::encodeName(path);
  const int fd =
      ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      read.exists = true;
      read.problem = QStringLiteral("%1 (%2)").arg(
          QString::fromLocal8Bit(std::strerror(errno)), path);
    }
    return read;
  }
  read.exists = true;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    read.problem = QStringLiteral("%1 is not a file").arg(path);
    return read;
  }
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      read.bytes.append(buffer, got);
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      read.problem = QStringLiteral("%1 (%2)").arg(
          QString::fromLocal8Bit(std::strerror(errno)), path);
      read.bytes.clear();
      break;
    }
  }
  ::close(fd);
  return read;
}

// The file a write goes to: the end of a chain of symbolic links, so that a
// linked settings file is written through and the link kept.
QString WriteTarget(const QString &path) {
  QFileInfo info(path);
  for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) {
    info.setFile(info.symLinkTarget());
  }
  return info.filePath();
}

} // namespace

QtSettingsBacking::QtSettingsBacking() = default;

QtSettingsBacking::QtSettingsBacking(const QString &directory)
    : directory_(directory) {}

QString QtSettingsBacking::FilePath(std::string_view app) const {
  // The user's file is where QSettings keeps it, found without making a
  // settings object (its making would already read the file).
  const QString folder = directory_.isEmpty()
                             ? QStandardPaths::writableLocation(
                                   QStandardPaths::GenericConfigLocation)
                             : directory_;
  return folder + '/' + kOrganisation + '/' + ToQString(app) + ".ini";
}

std::optional<std::string>
QtSettingsBacking::Value(std::string_view app, std::string_view section,
                         std::string_view key) const {
  const FileRead read = ReadFile(FilePath(app));
  if (!read.problem.isEmpty() || !read.exists) {
    return std::nullopt;
  }
  const std::optional<QString> value =
      IniText(read.bytes).Value(ToQString(section), ToQString(key));
  if (!value) {
    return std::nullopt;
  }
  return value->toStdString();
}

Outcome QtSettingsBacking::SetValue(std::string_view app,
                                    std::string_view section,
                                    std::string_view key,
                                    std::string_view text) {
  const QString path = FilePath(app);
  const FileRead read = ReadFile(path);
  if (!read.problem.isEmpty()) {
    return Outcome::Failed(read.problem.toStdString());
  }
  IniText file(read.bytes);
  file.SetValue(ToQString(section), ToQString(key), ToQString(text));
  const QString target = WriteTarget(path);
  const QFileInfo info(target);
  if (!QDir().mkpath(info.path())) {
    return Outcome::Failed(QStringLiteral("the folder %1 cannot be made")
                                     .arg(info.path())
                                     .toStdString());
  }
  // The whole file goes to a temporary one that is renamed over the old,
  // so a failed write leaves the old file as it was.
  QSaveFile save(target);
  if (!save.open(QIODevice::WriteOnly)) {
    return Outcome::Failed(
        QStringLiteral("%1 (%2)").arg(save.errorString(), path).toStdString());
  }
  if (save.write(file.Bytes()) != file.Bytes().size() || !save.commit()) {
    return Outcome::Failed(
        QStringLiteral("the file %1 could not be written in full; the disk "
                       "may be full")
            .arg(path)
            .toStdString());
  }
  return {};
}

std::string QtSettingsBacking::ReadProblem(std::string_view app) const {
  // A file that cannot be parsed in full is still read as far as it can
  // be; the keys' own conversions judge what it gives, and the next write
  // repairs it.
  return ReadFile(FilePath(app)).problem.toStdString();
}

} // namespace cantalo
