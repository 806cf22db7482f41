#pragma once

// What the fuzz targets share: a message box that counts instead of showing,
// and a check that stops the run on a broken promise of a reader.
#include "platform/messagebox.h"
#include "song/readoptions.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

// The promises of an outcome that both readers make: a refusal shows exactly
// one exclamation box, titled "Cantalo Player 1.5", whose text is the
// result's message and ends in `suffix`; an error shows none.
inline void CheckMessages(const Outcome &result,
                          const CountingMessageBox &messages,
                          std::string_view suffix) {
  switch (result.Code()) {
  case Outcome::kDone:
    Check(messages.count == 0, "a read file shows no message");
    break;
  case Outcome::kRefused:
    Check(messages.count == 1, "a refusal shows one message");
    Check(messages.lastText == result.Message(),
          "the refusal carries its message");
    Check(messages.lastTitle == "Cantalo Player 1.5", "message title");
    Check(messages.lastIcon == MessageIcon::Exclamation, "message icon");
    Check(result.Message().ends_with(suffix), "message suffix");
    break;
  case Outcome::kFailed:
    Check(messages.count == 0, "an error shows no message");
    break;
  }
}

} // namespace cantalo::fuzz
