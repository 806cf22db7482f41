#pragma once

#include "platform/settingsbacking.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace cantalo::testing {

// Settings kept in memory, with the order of the writes for tests of it.
class MemorySettingsBacking final : public SettingsBacking {
public:
  std::optional<std::string> Value(std::string_view app,
                                   std::string_view section,
                                   std::string_view key) const override {
    auto found =
        values.find({std::string(app), std::string(section), std::string(key)});
    if (found == values.end()) {
      return std::nullopt;
    }
    return found->second;
  }

  Outcome SetValue(std::string_view app, std::string_view section,
                   std::string_view key, std::string_view text) override {
    if (failWrites) {
      return Outcome::Failed(*failWrites);
    }
    values[{std::string(app), std::string(section), std::string(key)}] =
        std::string(text);
    writes.push_back(std::string(section) + "/" + std::string(key));
    return {};
  }

  std::string ReadProblem(std::string_view /*app*/) const override {
    return readProblem;
  }

  std::map<std::tuple<std::string, std::string, std::string>, std::string>
      values;
  // "Section/Key" of every write, in order.
  std::vector<std::string> writes;
  // When set, every write fails with this reason and stores nothing.
  std::optional<std::string> failWrites;
  // What ReadProblem reports (the values are then kept as they are).
  std::string readProblem;
};

} // namespace cantalo::testing
