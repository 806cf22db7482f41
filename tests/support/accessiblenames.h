#pragma once

// The controls of a window that assistive technology could not name: what a
// screen reader would read as nothing. Through Qt's accessibility API, as a
// screen reader sees them.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <string>
#include <vector>

namespace cantalo::testing {

inline std::vector<std::string> ControlsWithoutAccessibleName(QWidget &window) {
  std::vector<std::string> unnamed;
  QList<QWidget *> widgets = window.findChildren<QWidget *>();
  widgets.prepend(&window);
  for (QWidget *widget : widgets) {
    auto *label = qobject_cast<QLabel *>(widget);
    const bool control =
        qobject_cast<QAbstractButton *>(widget) ||
        qobject_cast<QAbstractSpinBox *>(widget) ||
        qobject_cast<QAbstractSlider *>(widget) ||
        qobject_cast<QComboBox *>(widget) ||
        qobject_cast<QAbstractItemView *>(widget) ||
        (qobject_cast<QLineEdit *>(widget) &&
         !qobject_cast<QAbstractSpinBox *>(widget->parentWidget()) &&
         !qobject_cast<QComboBox *>(widget->parentWidget())) ||
        // A picture, or a view painted by the program.
        (label != nullptr && label->text().isEmpty()) ||
        widget->objectName() == QLatin1String("Picture1");
    // A list's or a scroll area's own scroll bars are read as part of it.
    const QWidget *parent = widget->parentWidget();
    const bool partOfAView =
        qobject_cast<QAbstractSlider *>(widget) && parent != nullptr &&
        parent->objectName().startsWith(QLatin1String("qt_scrollarea_"));
    if (!control || partOfAView) {
      continue;
    }
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (face == nullptr || face->text(QAccessible::Name).trimmed().isEmpty()) {
      unnamed.push_back(widget->metaObject()->className() + std::string(" ") +
                        widget->objectName().toStdString());
    }
  }
  return unnamed;
}

} // namespace cantalo::testing
