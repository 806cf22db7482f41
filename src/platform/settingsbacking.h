#pragma once

#include "base/outcome.h"

#include <optional>
#include <string>
#include <string_view>

namespace cantalo {

// Per-user storage of text values by application, section and key. The real
// backing is a QSettings INI file; tests use an in-memory one.
class SettingsBacking {
public:
  virtual ~SettingsBacking() = default;

  // The stored text, or nothing when the key has never been written (or the
  // store cannot be read: see ReadProblem).
  virtual std::optional<std::string> Value(std::string_view app,
                                           std::string_view section,
                                           std::string_view key) const = 0;

  // Stores `text`, replacing any earlier value, and says whether the value
  // reached the store, and if not why, in plain words. A failed write leaves
  // what was stored before.
  virtual Outcome SetValue(std::string_view app, std::string_view section,
                           std::string_view key, std::string_view text) = 0;

  // Why the values of `app` cannot be read, in plain words; empty when they
  // can (or have never been written). Reads then give the defaults.
  virtual std::string ReadProblem(std::string_view /*app*/) const { return {}; }
};

} // namespace cantalo
