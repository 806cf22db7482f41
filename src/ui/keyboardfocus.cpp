#include "ui/keyboardfocus.h"

#include <QEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOption>

namespace cantalo {

namespace {

// A focus frame that shows only while its control has the focus.
class FocusMarkFrame final : public QFocusFrame {
public:
  explicit FocusMarkFrame(QWidget &control)
      : QFocusFrame(control.parentWidget()) {
    setObjectName(control.objectName() + QStringLiteral("FocusMark"));
    setWidget(&control);
    setVisible(control.hasFocus());
    control.installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The focus frame itself follows the control's showing and hiding;
    // the mark is shown only while the control has the focus.
    const bool handled = QFocusFrame::eventFilter(watched, event);
    const bool wanted =
        widget() != nullptr && widget()->isVisible() && widget()->hasFocus();
    if (isVisible() != wanted) {
      setVisible(wanted);
      if (wanted) {
        raise();
      }
    }
    return handled;
  }

  void paintEvent(QPaintEvent * /*event*/) override {
    // The frame's own mask leaves only its border; fill it with the
    // highlight colour, which every palette sets apart from the window.
    QPainter painter(this);
    painter.fillRect(rect(),
                     palette().color(QPalette::Active, QPalette::Highlight));
  }
};

// Only the selected button of a group is a Tab stop (every button when none
// is selected); a click still gives any of them the focus, and the arrow
// keys move between them.
void UpdateTabStops(const QList<QRadioButton *> &buttons) {
  bool anyChecked = false;
  for (const QRadioButton *button : buttons) {
    anyChecked = anyChecked || button->isChecked();
  }
  for (QRadioButton *button : buttons) {
    button->setFocusPolicy(!anyChecked || button->isChecked() ? Qt::StrongFocus
                                                              : Qt::ClickFocus);
  }
}

} // namespace

void MarkFocus(QWidget &control) { new FocusMarkFrame(control); }

void TabToCheckedButton(QWidget &group) {
  const QList<QRadioButton *> buttons =
      group.findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
  for (QRadioButton *button : buttons) {
    QObject::connect(button, &QRadioButton::toggled, &group,
                     [buttons] { UpdateTabStops(buttons); });
  }
  UpdateTabStops(buttons);
}

} // namespace cantalo
