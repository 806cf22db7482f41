#include "platform/qt/mmcontrol.h"

#include <QApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QIcon>
#include <QPointer>
#include <QStyle>

namespace cantalo {

namespace {

// How often the buttons follow the mode of a device that does not tell its
// changes, in ms.
constexpr int kRefreshMilliseconds = 50;

// The style's icon, made once for the run while the application's style is
// in use: the toolkit keeps the pixmaps drawn from an icon by the icon's own
// key, so an icon made afresh for each player window would leave its
// pixmaps behind each time.
QIcon StandardIcon(QWidget *parent, QStyle::StandardPixmap icon) {
  QStyle *style = parent->style();
  if (style != QApplication::style()) {
    return style->standardIcon(icon);
  }
  static QStyle *madeBy = nullptr;
  static QHash<int, QIcon> made;
  if (madeBy != style) {
    made.clear();
    madeBy = style;
  }
  auto found = made.find(icon);
  if (found == made.end()) {
    found = made.insert(icon, style->standardIcon(icon));
  }
  return *found;
}

QPushButton *MakeButton(QWidget *parent, const char *name,
                        QStyle::StandardPixmap icon, const QString &text) {
  auto *button = new QPushButton(parent);
  button->setObjectName(name);
  button->setIcon(StandardIcon(parent, icon));
  button->setToolTip(text);
  button->setAccessibleName(text);
  button->setFocusPolicy(Qt::StrongFocus);
  button->setAutoDefault(false);
  return button;
}

} // namespace

MMControl::MMControl(Sequencer &sequencer, QWidget *parent)
    : QWidget(parent), sequencer_(sequencer) {
  setObjectName("MMControl1");
  prev_ = MakeButton(this, "PrevButton", QStyle::SP_MediaSkipBackward,
                     tr("Rewind to start"));
  play_ = MakeButton(this, "PlayButton", QStyle::SP_MediaPlay, tr("Play"));
  pause_ = MakeButton(this, "PauseButton", QStyle::SP_MediaPause, tr("Pause"));
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(prev_);
  layout->addWidget(play_);
  layout->addWidget(pause_);

  // The focus is read before the press: the device's word of the new mode
  // may disable the button while it acts.
  connect(prev_, &QPushButton::clicked, this, [this] {
    const bool hadFocus = focusWidget() == prev_;
    sequencer_.PressRewind();
    Pressed(prev_, hadFocus);
  });
  connect(play_, &QPushButton::clicked, this, [this] {
    const bool hadFocus = focusWidget() == play_;
    sequencer_.PressPlay();
    Pressed(play_, hadFocus);
  });
  connect(pause_, &QPushButton::clicked, this, [this] {
    const bool hadFocus = focusWidget() == pause_;
    sequencer_.PressPause();
    Pressed(pause_, hadFocus);
  });
  // The device's word of a change that comes after the control is gone
  // (whichever of the two goes first) finds it gone and does nothing.
  if (!sequencer_.WatchMode([self = QPointer<MMControl>(this)] {
        if (self != nullptr) {
          self->RefreshButtons();
        }
      })) {
    connect(&refreshTimer_, &QTimer::timeout, this, &MMControl::RefreshButtons);
    refreshTimer_.start(kRefreshMilliseconds);
  }
  RefreshButtons();
}

void MMControl::RefreshButtons() {
  const SequencerMode mode = sequencer_.Mode();
  const bool open = mode != SequencerMode::NotReady;
  const bool playing = mode == SequencerMode::Playing;
  prev_->setEnabled(open);
  play_->setEnabled(open && !playing);
  pause_->setEnabled(playing);
  if (mode != shown_) {
    shown_ = mode;
    emit ModeShown();
  }
}

void MMControl::Pressed(QPushButton *button, bool hadFocus) {
  RefreshButtons();
  // Keep the keyboard on the transport: from play to pause and back.
  if (hadFocus && !button->isEnabled()) {
    QPushButton *other = button == play_ ? pause_ : play_;
    (other->isEnabled() ? other : prev_)->setFocus(Qt::TabFocusReason);
  }
}

} // namespace cantalo
