#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

class QEventLoop;

namespace cantalo {

// The splash window: the logo under a small "Loading..." caption, on the
// screen only while the song browser loads. It deletes itself when unloaded,
// so it is created with new.
class Form4 : public QWidget {
  Q_OBJECT
public:
  explicit Form4(QWidget *parent = nullptr);

  // Centres itself, becomes visible, runs `prepare` (when given) while the
  // window system puts it on the screen, waits until it has been painted,
  // and runs `showBrowser`, which loads the browser; the browser unloads the
  // splash. `prepare` must not run the event loop: it builds what needs no
  // events (the browser's controls), so that the wait costs nothing.
  void Load(const std::function<void()> &showBrowser,
            const std::function<void()> &prepare = {});
  // Hides and destroys the splash (at the next turn of the event loop).
  void Unload();
  // Whether the splash has been painted on the screen.
  bool Painted() const { return painted_; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QPixmap picture_;
  bool painted_ = false;
  QEventLoop *waiting_ = nullptr;
};

} // namespace cantalo
