#include "platform/qt/qtmessagebox.h"

#include <QMessageBox>

namespace cantalo {

void QtMessageBox::Show(const std::string &text, const std::string &title,
                        MessageIcon icon) {
  const std::string shownTitle = title.empty() ? std::string(kAppTitle) : title;
  QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                   : QMessageBox::NoIcon,
                  QString::fromStdString(shownTitle),
                  QString::fromStdString(text), QMessageBox::Ok, parent_);
  box.exec();
}

} // namespace cantalo
