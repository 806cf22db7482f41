#pragma once

#include <QSpinBox>

namespace cantalo {

// The key as an offset from the song's own: "+3", "0", "-2". A spin box that
// shows the sign of a raise and takes a typed one.
class KeyBox final : public QSpinBox {
public:
  using QSpinBox::QSpinBox;

protected:
  QString textFromValue(int value) const override;
  int valueFromText(const QString &text) const override;
  QValidator::State validate(QString &text, int &position) const override;

private:
  // The typed text without the prefix and a sign of a raise.
  QString Digits(const QString &text) const;
};

} // namespace cantalo
