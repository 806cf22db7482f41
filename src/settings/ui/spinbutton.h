#pragma once

#include <QToolButton>
#include <QWidget>

namespace cantalo {

// A spin button: two arrows, one above the other, with no value of its own.
// Each press of an arrow is one notification.
class SpinButton final : public QWidget {
  Q_OBJECT

public:
  explicit SpinButton(QWidget *parent = nullptr);

  QToolButton *UpArrow() const { return up_; }
  QToolButton *DownArrow() const { return down_; }

signals:
  void SpinUp();
  void SpinDown();

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  QToolButton *up_;
  QToolButton *down_;
};

} // namespace cantalo
