#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cantalo {

// Per-user storage of text values by application, section and key. The real
// backing is a QSettings INI file; tests use an in-memory one.
class SettingsBacking {
public:
  virtual ~SettingsBacking() = default;

  // The stored text, or nothing when the key has never been written.
  virtual std::optional<std::string> Value(std::string_view app,
                                           std::string_view section,
                                           std::string_view key) const = 0;

  // Stores `text`, replacing any earlier value.
  virtual void SetValue(std::string_view app, std::string_view section,
                        std::string_view key, std::string_view text) = 0;
};

} // namespace cantalo
