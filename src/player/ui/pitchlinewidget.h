#pragma once

// The pitch line's band in the player: the guide melody's notes as bars
// over the coming beats and the singer's pitch as a trace, the hits in the
// highlight colour. It draws what the live scoring holds at the moment it
// paints; the player asks for a paint on each status tick, so it follows
// the display's pace and costs nothing while the song stands still.
#include "player/singingscore.h"

#include <QColor>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace cantalo {

class PitchLineWidget final : public QWidget {
  Q_OBJECT

public:
  explicit PitchLineWidget(const SingingScore &score,
                           QWidget *parent = nullptr);

  // The lyric display's colours: its background, text and highlight.
  void SetColours(QColor back, QColor text, QColor high);
  // What tells the moment painted; the steady clock unless a test sets a
  // clock of its own.
  void SetNow(std::function<SingingScore::SteadyTime()> now) {
    now_ = std::move(now);
  }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  const SingingScore &score_;
  std::function<SingingScore::SteadyTime()> now_ = [] {
    return std::chrono::steady_clock::now();
  };
  QColor back_ = Qt::black;
  QColor text_ = Qt::white;
  QColor high_ = Qt::yellow;
  // The tick heard at the last paint, kept while the song stands still.
  double heard_ = 0;
};

} // namespace cantalo
