/*
 * Shows a spin box's raises with a plus sign and reads them back, with validate and valueFromText
 * both stripping the text through Digits first.
 */
#include "player/ui/keybox.h"

namespace cantalo {

QString KeyBox::textFromValue(int value) const {
  return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

int KeyBox::valueFromText(const QString &text) const {
  return Digits(text).toInt();
}

QValidator::State KeyBox::validate(QString &text, int &) const {
  const QString digits = Digits(text);
  if (digits.isEmpty() || digits == QStringLiteral("-")) {
    return QValidator::Intermediate;
  }
  bool number = false;
  const int value = digits.toInt(&number);
  if (!number) {
    return QValidator::Invalid;
  }
  // A number out of range stays Intermediate, so the user can go on editing it; with a maximum of
  // 12, 15 is not refused outright.
  return value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                  : QValidator::Intermediate;
}

QString KeyBox::Digits(const QString &text) const {
  QString digits = text;
  digits.remove(prefix()).remove(QLatin1Char('+'));
  return digits.trimmed();
}

} // namespace cantalo
