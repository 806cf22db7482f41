#pragma once

#include <string>

namespace cantalo::testing {

// A fake view's directory list showing `path`: like the toolkit's list, a
// change to another directory runs the controller's Dir1_Change.
template <typename Controller>
void ShowInDirList(std::string &shown, const std::string &path,
                   Controller &controller) {
  if (path != shown) {
    shown = path;
    controller.Dir1_Change(path);
  }
}

} // namespace cantalo::testing
