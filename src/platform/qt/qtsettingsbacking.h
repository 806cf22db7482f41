#pragma once

#include "platform/settingsbacking.h"

#include <QString>

#include <optional>
#include <string>

namespace cantalo {

// The settings backing: an INI file per user in QSettings' format, in the
// folder QSettings uses (organisation "Cantalo"), one file per application
// name. Every value is kept as text. The file is opened only when it is a
// regular file (a pipe or device in its place is never waited on), and a
// write changes only the line of its own value: lines and sections the
// program does not know stay, and a symbolic link is written through.
class QtSettingsBacking final : public SettingsBacking {
public:
  // Files live in the user's configuration directory.
  QtSettingsBacking();
  // Files live in `directory` (tests point this at a temporary folder).
  explicit QtSettingsBacking(const QString &directory);

  std::optional<std::string> Value(std::string_view app,
                                   std::string_view section,
                                   std::string_view key) const override;
  Outcome SetValue(std::string_view app, std::string_view section,
                   std::string_view key, std::string_view text) override;
  std::string ReadProblem(std::string_view app) const override;

  // The file that holds the values of `app`.
  QString FilePath(std::string_view app) const;

private:
  QString directory_; // empty: the user's configuration directory
};

} // namespace cantalo
