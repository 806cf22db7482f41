#pragma once

#include "platform/settingsbacking.h"

#include <string>
#include <vector>

namespace cantalo::testing {

// A settings backing over another that logs every key read and written, as
// "Section/Key", in order, and passes the call on.
class LoggingSettingsBacking final : public SettingsBacking {
public:
  explicit LoggingSettingsBacking(SettingsBacking &inner) : inner_(inner) {}

  std::optional<std::string> Value(std::string_view app,
                                   std::string_view section,
                                   std::string_view key) const override {
    reads.push_back(std::string(section) + "/" + std::string(key));
    readKeys.emplace_back(key);
    return inner_.Value(app, section, key);
  }
  Outcome SetValue(std::string_view app, std::string_view section,
                   std::string_view key, std::string_view text) override {
    writes.push_back(std::string(section) + "/" + std::string(key));
    return inner_.SetValue(app, section, key, text);
  }
  std::string ReadProblem(std::string_view app) const override {
    return inner_.ReadProblem(app);
  }

  mutable std::vector<std::string> reads;
  // The same reads, the key alone.
  mutable std::vector<std::string> readKeys;
  std::vector<std::string> writes;

private:
  SettingsBacking &inner_;
};

} // namespace cantalo::testing
