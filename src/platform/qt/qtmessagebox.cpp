/*
 * Turns a message request into a modal QMessageBox with translated text and a title that falls
 * back to kAppTitle, and returns only once the user has dismissed it.
 */
#include "platform/qt/qtmessagebox.h"

#include "platform/qt/qttext.h"
#include "platform/qt/translatedmessage.h"

#include <QMessageBox>

namespace cantalo {

void QtMessageBox::Show(const std::string &text, const std::string &title,
                        MessageIcon icon) {
  const std::string_view shownTitle =
      title.empty() ? kAppTitle : std::string_view(title);
  const QString shownText = TranslatedMessage(text);
  // Icons other than Exclamation show none.
  QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                   : QMessageBox::NoIcon,
                  ToQString(shownTitle), shownText, QMessageBox::Ok, parent_);
  box.exec();
}

} // namespace cantalo
