#pragma once

#include "platform/settingsbacking.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>

namespace cantalo {

// The settings backing over QSettings: an INI file per user, organisation
// "Cantalo", one file per application name. Every value is kept as text.
class QtSettingsBacking final : public SettingsBacking {
public:
  // Files live in the user's configuration directory.
  QtSettingsBacking();
  // Files live in `directory` (tests point this at a temporary folder).
  explicit QtSettingsBacking(const QString &directory);

  std::optional<std::string> Value(std::string_view app,
                                   std::string_view section,
                                   std::string_view key) const override;
  SettingsWrite SetValue(std::string_view app, std::string_view section,
                         std::string_view key, std::string_view text) override;
  std::string ReadProblem(std::string_view app) const override;

  // The file that holds the values of `app`.
  QString FilePath(std::string_view app) const;

private:
  QString directory_; // empty: the user's configuration directory
  // The user's file found last: its application name and path.
  mutable std::optional<std::pair<std::string, QString>> userFile_;
};

} // namespace cantalo
