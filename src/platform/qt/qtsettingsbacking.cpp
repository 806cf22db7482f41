#include "platform/qt/qtsettingsbacking.h"
#include "platform/qt/qttext.h"

#include <QSettings>
#include <QStringList>

#include <memory>

namespace cantalo {

namespace {

constexpr auto kOrganisation = "Cantalo";

QString KeyPath(std::string_view section, std::string_view key) {
  return ToQString(section) + '/' + ToQString(key);
}

} // namespace

QtSettingsBacking::QtSettingsBacking() = default;

QtSettingsBacking::QtSettingsBacking(const QString &directory)
    : directory_(directory) {}

QString QtSettingsBacking::FilePath(std::string_view app) const {
  if (directory_.isEmpty()) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                       kOrganisation, ToQString(app));
    return settings.fileName();
  }
  return directory_ + '/' + kOrganisation + '/' + ToQString(app) + ".ini";
}

std::optional<std::string>
QtSettingsBacking::Value(std::string_view app, std::string_view section,
                         std::string_view key) const {
  QSettings settings(FilePath(app), QSettings::IniFormat);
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

void QtSettingsBacking::SetValue(std::string_view app, std::string_view section,
                                 std::string_view key, std::string_view text) {
  QSettings settings(FilePath(app), QSettings::IniFormat);
  settings.setValue(KeyPath(section, key), ToQString(text));
  settings.sync();
}

} // namespace cantalo
