#pragma once

// What the fuzz targets share: a message box that counts instead of showing,
// and a check that stops the run on a broken promise of a reader.
#include "platform/messagebox.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace cantalo::fuzz {

class CountingMessageBox final : public MessageBox {
public:
  void Show(const std::string &text, const std::string &title,
            MessageIcon icon) override {
    ++count;
    lastText = text;
    lastTitle = title;
    lastIcon = icon;
  }
  int count = 0;
  std::string lastText;
  std::string lastTitle;
  MessageIcon lastIcon = MessageIcon::None;
};

// Aborts (a crash to the fuzzer, a failure to the replay) when `ok` is false.
inline void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "reader check failed: %s\n", what);
    std::abort();
  }
}

} // namespace cantalo::fuzz
