#include "platform/qt/qtmessagebox.h"

#include "platform/qt/qttext.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace cantalo {

void QtMessageBox::Show(const std::string &text, const std::string &title,
                        MessageIcon icon) {
  const std::string_view shownTitle =
      title.empty() ? kAppTitle : std::string_view(title);
  // A whole text marked for translation shows in the desktop's language;
  // any other as it is.
  const QString shownText =
      text.find('\0') == std::string::npos
          ? QCoreApplication::translate("Messages", text.c_str())
          : ToQString(text);
  QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                   : QMessageBox::NoIcon,
                  ToQString(shownTitle), shownText, QMessageBox::Ok, parent_);
  box.exec();
}

} // namespace cantalo
