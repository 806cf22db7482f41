#include "ui/formlayout.h"

#include <QAbstractButton>
#include <QFocusFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace cantalo {

int TwipsToPixels(int twips, double logicalDpi) {
  // nearbyint follows the current rounding mode, halves to even by default: at 144 DPI, 25 twips
  // are 2.5 pixels and give 2.
  return static_cast<int>(std::nearbyint(twips * logicalDpi / 1440.0));
}

QRect TwipsRect(int left, int top, int width, int height, double logicalDpi) {
  return {TwipsToPixels(left, logicalDpi), TwipsToPixels(top, logicalDpi),
          TwipsToPixels(width, logicalDpi), TwipsToPixels(height, logicalDpi)};
}

void PlaceInTwips(QWidget &control, int left, int top, int width, int height,
                  double logicalDpi) {
  control.setGeometry(TwipsRect(left, top, width, height, logicalDpi));
}

void FitCaption(QWidget &caption) {
  const int needed = caption.sizeHint().width();
  if (needed > caption.width()) {
    caption.resize(needed, caption.height());
  }
}

namespace {

// Pixels between a caption and the control it ran into.
constexpr int kCaptionGap = 2;

void FitInsideFrame(QGroupBox &frame) {
  std::vector<QWidget *> controls;
  for (QWidget *child :
       frame.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    // A focus mark follows its control by itself.
    if (!child->isWindow() && qobject_cast<QFocusFrame *>(child) == nullptr) {
      controls.push_back(child);
    }
  }
  if (controls.empty()) {
    return;
  }
  std::sort(controls.begin(), controls.end(),
            [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
  const QRect inside = frame.contentsRect();
  int wider = 0;
  // Rows: controls that share more than half of the lower one's height (the
  // places let controls one above the other overlap by a pixel).
  std::vector<bool> placed(controls.size(), false);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (placed[i]) {
      continue;
    }
    std::vector<QWidget *> row{controls[i]};
    placed[i] = true;
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const QRect a = controls[i]->geometry();
      const QRect b = controls[j]->geometry();
      const int shared =
          std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
      if (!placed[j] && 2 * shared > std::min(a.height(), b.height())) {
        row.push_back(controls[j]);
        placed[j] = true;
      }
    }
    for (std::size_t k = 1; k < row.size(); ++k) {
      // A caption keeps a small gap to what follows it; other controls may
      // touch, as they were placed.
      const bool caption = qobject_cast<QAbstractButton *>(row[k - 1]) &&
                           !qobject_cast<QPushButton *>(row[k - 1]);
      const int overlap = row[k - 1]->geometry().right() + 1 +
                          (caption ? kCaptionGap : 0) - row[k]->x();
      if (overlap > 0) {
        row[k]->move(row[k]->x() + overlap, row[k]->y());
      }
    }
    const int past = row.back()->geometry().right() - inside.right();
    const int room = row.front()->x() - inside.left();
    const int back = std::min(past, room);
    if (back > 0) {
      for (QWidget *control : row) {
        control->move(control->x() - back, control->y());
      }
    }
    // What still does not fit widens the frame (its own frame then moves
    // it back in as it can).
    wider = std::max(wider, past - std::max(back, 0));
  }
  int top = controls.front()->y();
  int bottom = controls.front()->geometry().bottom();
  for (QWidget *control : controls) {
    top = std::min(top, control->y());
    bottom = std::max(bottom, control->geometry().bottom());
  }
  const int down = std::max(0, inside.top() - top);
  for (QWidget *control : controls) {
    control->move(control->x(), control->y() + down);
  }
  const int grow = std::max(0, bottom + down - inside.bottom());
  if (grow > 0 || wider > 0) {
    frame.resize(frame.width() + wider, frame.height() + grow);
  }
}

// The frames under `widget`, each after the frames inside it.
void FitFramesUnder(QWidget &widget) {
  for (QWidget *child :
       widget.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    FitFramesUnder(*child);
  }
  if (auto *frame = qobject_cast<QGroupBox *>(&widget)) {
    FitInsideFrame(*frame);
  }
}

} // namespace

void FitInsideFrames(QWidget &window) { FitFramesUnder(window); }

double LogicalDpi(const QWidget *widget) {
  const QScreen *screen =
      widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    screen = QGuiApplication::primaryScreen();
  }
  return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

QPoint CentredTopLeft(const QRect &screen, const QSize &window) {
  // A window wider than the screen gets a negative offset, so it sticks out on both sides.
  return {screen.left() + (screen.width() - window.width()) / 2,
          screen.top() + (screen.height() - window.height()) / 2};
}

void CentreOnScreen(QWidget &window) {
  const QScreen *screen = window.screen();
  if (screen == nullptr) {
    return;
  }
  // Before the window is first shown its frame is not known; its client
  // size stands in for it then.
  const QSize outer =
      window.isVisible() ? window.frameGeometry().size() : window.size();
  window.move(CentredTopLeft(screen->geometry(), outer));
}

} // namespace cantalo
