/*
 * Appends each shown message to a list and returns at once, so calls stay in order and repeats are
 * kept.
 */
#pragma once

#include "platform/messagebox.h"

#include <string>
#include <vector>

namespace cantalo::testing {

// Records every message instead of showing it.
class RecordingMessageBox final : public MessageBox {
public:
  struct Message {
    std::string text;
    std::string title;
    MessageIcon icon;
    // Memberwise equality lets a test compare a whole message, icon included.
    bool operator==(const Message &) const = default;
  };

  void Show(const std::string &text, const std::string &title,
            MessageIcon icon) override {
    messages.push_back({text, title, icon});
  }

  std::vector<Message> messages;
};

} // namespace cantalo::testing
