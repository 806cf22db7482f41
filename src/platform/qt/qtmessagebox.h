#pragma once

#include "platform/messagebox.h"

class QWidget;

namespace cantalo {

// Message boxes shown with QMessageBox, modal over `parent`.
class QtMessageBox final : public MessageBox {
public:
  explicit QtMessageBox(QWidget *parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget *parent) { parent_ = parent; }

  void Show(const std::string &text, const std::string &title,
            MessageIcon icon) override;

private:
  QWidget *parent_;
};

} // namespace cantalo
