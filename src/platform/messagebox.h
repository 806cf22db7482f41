#pragma once

#include "platform/apptitle.h"

#include <string>
#include <string_view>

namespace cantalo {

enum class MessageIcon { None, Exclamation };

// Message boxes with an OK button. The real one is modal; the test one records.
class MessageBox {
public:
  virtual ~MessageBox() = default;

  // Shows `text` (UTF-8). An empty `title` shows the application's title.
  virtual void Show(const std::string &text, const std::string &title,
                    MessageIcon icon) = 0;
};

} // namespace cantalo
