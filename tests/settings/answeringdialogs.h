#pragma once

#include "settings/commondialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace cantalo::testing {

// Common dialogs answered from queues: each call takes the next answer, a
// value or nothing (cancel); an empty queue cancels. Calls are recorded.
class AnsweringDialogs final : public CommonDialogs {
public:
  std::optional<Colour> ChooseColour(Colour colour) override {
    colourStarts.push_back(colour);
    return Next(colours);
  }
  std::optional<FontChoice> ChooseFont(const SongFont &font) override {
    fontStarts.push_back(font);
    return Next(fonts);
  }
  std::optional<std::string> ChooseOpenFile(std::string_view filter) override {
    fileFilters.emplace_back(filter);
    return Next(files);
  }

  std::deque<std::optional<Colour>> colours;
  std::deque<std::optional<FontChoice>> fonts;
  std::deque<std::optional<std::string>> files;
  std::vector<Colour> colourStarts;
  std::vector<SongFont> fontStarts;
  std::vector<std::string> fileFilters;

private:
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>> &queue) {
    if (queue.empty()) {
      return std::nullopt;
    }
    auto answer = queue.front();
    queue.pop_front();
    return answer;
  }
};

} // namespace cantalo::testing
