/*
 * Stacks two arrow buttons that fill the widget and forwards their clicks as SpinUp and SpinDown.
 */
#include "settings/ui/spinbutton.h"

namespace cantalo {

SpinButton::SpinButton(QWidget *parent)
    : QWidget(parent), up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
  up_->setObjectName("Up");
  down_->setObjectName("Down");
  up_->setAccessibleName(tr("Up"));
  down_->setAccessibleName(tr("Down"));
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton *arrow : {up_, down_}) {
    // While an arrow is held, its clicks repeat, and so do the notifications.
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
  }
  connect(up_, &QToolButton::clicked, this, &SpinButton::SpinUp);
  connect(down_, &QToolButton::clicked, this, &SpinButton::SpinDown);
}

void SpinButton::resizeEvent(QResizeEvent *) {
  // The lower arrow gets the odd pixel: a height of 25 splits into 12 and 13.
  const int upper = height() / 2;
  up_->setGeometry(0, 0, width(), upper);
  down_->setGeometry(0, upper, width(), height() - upper);
}

} // namespace cantalo
