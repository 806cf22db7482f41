#include "platform/qt/qtsettingsbacking.h"
#include "platform/qt/qttext.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace cantalo {

namespace {

constexpr auto kOrganisation = "Cantalo";

QString KeyPath(std::string_view section, std::string_view key) {
  return ToQString(section) + '/' + ToQString(key);
}

// Why `path` could not be written, found by trying what QSettings tried: a
// temporary file beside it, to be renamed over it. Nothing is changed.
QString WriteProblem(const QString &path) {
  const QFileInfo info(path);
  if (!QDir().mkpath(info.path())) {
    return QStringLiteral("the folder %1 cannot be made").arg(info.path());
  }
  QSaveFile probe(path);
  if (!probe.open(QIODevice::WriteOnly)) {
    return QStringLiteral("%1 (%2)").arg(probe.errorString(), path);
  }
  probe.cancelWriting();
  return QStringLiteral("the file %1 could not be written in full; the disk "
                        "may be full")
      .arg(path);
}

} // namespace

QtSettingsBacking::QtSettingsBacking() = default;

QtSettingsBacking::QtSettingsBacking(const QString &directory)
    : directory_(directory) {}

QString QtSettingsBacking::FilePath(std::string_view app) const {
  if (!directory_.isEmpty()) {
    return directory_ + '/' + kOrganisation + '/' + ToQString(app) + ".ini";
  }
  // QSettings names the user's file only through an object of its own,
  // whose making reads the files; every value read and written asks for
  // the path, so it is found once per application name. (QSettings keeps
  // the user's configuration directory for the whole process too.)
  if (!userFile_ || userFile_->first != app) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                       kOrganisation, ToQString(app));
    userFile_.emplace(std::string(app), settings.fileName());
  }
  return userFile_->second;
}

std::optional<std::string>
QtSettingsBacking::Value(std::string_view app, std::string_view section,
                         std::string_view key) const {
  const QString path = FilePath(app);
  // Only a regular file is opened: anything else (a folder, a pipe that
  // would block the read) reads as no values, and ReadProblem says why.
  if (QFileInfo::exists(path) && !QFileInfo(path).isFile()) {
    return std::nullopt;
  }
  QSettings settings(path, QSettings::IniFormat);
  const QVariant value = settings.value(KeyPath(section, key));
  if (!value.isValid()) {
    return std::nullopt;
  }
  // What this backing writes always reads back as one string (QSettings
  // quotes it), but an unquoted "a, b" edited into the file by hand reads as a
  // list; give the text back as it was typed.
  if (value.typeId() == QMetaType::QStringList) {
    return value.toStringList().join(QStringLiteral(", ")).toStdString();
  }
  return value.toString().toStdString();
}

SettingsWrite QtSettingsBacking::SetValue(std::string_view app,
                                          std::string_view section,
                                          std::string_view key,
                                          std::string_view text) {
  const QString path = FilePath(app);
  if (QFileInfo::exists(path) && !QFileInfo(path).isFile()) {
    return SettingsWrite::Failed(
        QStringLiteral("%1 is not a file").arg(path).toStdString());
  }
  QSettings settings(path, QSettings::IniFormat);
  // QSettings writes the whole file to a temporary one and renames it over
  // the old, so a failed write leaves the old file as it was; it must never
  // fall back to writing the file in place.
  settings.setAtomicSyncRequired(true);
  const QString keyPath = KeyPath(section, key);
  const QVariant before = settings.value(keyPath);
  settings.setValue(keyPath, ToQString(text));
  settings.sync();
  // A damaged file read as far as it could be is written over whole.
  if (settings.status() == QSettings::AccessError) {
    // QSettings keeps what it holds for the whole process: put the old
    // value back, so that later reads in this run see what the file holds.
    if (before.isValid()) {
      settings.setValue(keyPath, before);
    } else {
      settings.remove(keyPath);
    }
    settings.sync();
    return SettingsWrite::Failed(WriteProblem(path).toStdString());
  }
  return {};
}

std::string QtSettingsBacking::ReadProblem(std::string_view app) const {
  const QString path = FilePath(app);
  const QFileInfo info(path);
  if (!info.exists()) {
    return {};
  }
  if (!info.isFile()) {
    return QStringLiteral("%1 is not a file").arg(path).toStdString();
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return QStringLiteral("%1 (%2)")
        .arg(file.errorString(), path)
        .toStdString();
  }
  // A file QSettings cannot parse in full is still read as far as it can
  // be; the keys' own conversions judge what it gives, and the next write
  // repairs it.
  return {};
}

} // namespace cantalo
