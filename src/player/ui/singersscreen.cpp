/*
 * Lays out a window that shows the lyrics a second time, and mirrors the drawing onto it. The
 * window half places a lyric surface, an optional pitch band and two text labels, and reports size
 * changes through a callback. The mirroring half passes drawing calls to the player's surface and
 * repeats them on the singers' surface, shifted so that the player's area is centred. Measures,
 * colours and the print position are read from the player's surface; with no singers' surface
 * attached, only the player's is drawn on. The singers' background is a picture of its own, so
 * erasing there paints back from that picture.
 */
#include "player/ui/singersscreen.h"

#include "platform/qt/qtpicture.h"
#include "platform/rounding.h"
#include "player/ui/pitchlinewidget.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace cantalo {

namespace {

// The pitch line's band takes this share of the screen's height.
constexpr int kPitchLineShare = 6;
// The score's room from the screen's edges, pixels.
constexpr int kScoreMargin = 16;

// A line of large light text on a dark veil, over the lyrics.
QLabel *OverlayLabel(QWidget *parent, const char *name) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, "
                                      "160); color: white; padding: 8px; }"));
  QFont font = label->font();
  font.setPointSize(28);
  font.setBold(true);
  label->setFont(font);
  label->hide();
  return label;
}

} // namespace

SingersScreen::SingersScreen(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("SingersScreenWindow");
  setWindowTitle(tr("Cantalo - Singers"));
  surface_ = new QtSurface(this);
  surface_->setObjectName("SingersPicture");
  note_ = OverlayLabel(this, "SingersNote");
  score_ = OverlayLabel(this, "SingersScore");
}

void SingersScreen::Place() {
  // At a height of 1080 the band takes 1080 / 6 = 180 and the surface keeps 900; without a band
  // the surface has the full height.
  const int bandHeight = pitchLine_ != nullptr ? height() / kPitchLineShare : 0;
  const int surfaceHeight = height() - bandHeight;
  surface_->setGeometry(0, 0, width(), surfaceHeight);
  if (pitchLine_ != nullptr) {
    pitchLine_->setGeometry(0, surfaceHeight, width(), bandHeight);
  }
  note_->adjustSize();
  note_->setGeometry(0, surfaceHeight - note_->height(), width(),
                     note_->height());
  // A band created later is stacked above its older siblings, so the labels are raised again at
  // each placing.
  note_->raise();
  score_->adjustSize();
  // The score keeps to the right margin: at width 1920 a label 200 wide starts at 1704. One too
  // wide for the screen starts at 0, so its beginning stays readable.
  score_->move(std::max(0, width() - score_->width() - kScoreMargin),
               kScoreMargin);
  score_->raise();
}

void SingersScreen::SetNote(const QString &note) {
  note_->setText(note);
  note_->setVisible(!note.isEmpty());
  // The label's size follows its text, so a new text needs a new placing.
  Place();
}

void SingersScreen::SetScore(const QString &score) {
  score_->setText(score);
  score_->setVisible(!score.isEmpty());
  Place();
}

void SingersScreen::ShowPitchLine(const SingingScore *score, QColor back,
                                  QColor text, QColor high) {
  // No band before and none wanted: the surface keeps its height, and the page need not be drawn
  // again.
  if (score == nullptr && pitchLine_ == nullptr) {
    return;
  }
  // The band holds a reference to its score from construction on, so another score means another
  // widget.
  delete pitchLine_;
  pitchLine_ = nullptr;
  if (score != nullptr) {
    pitchLine_ = new PitchLineWidget(*score, this);
    pitchLine_->setObjectName("SingersPitchLine");
    pitchLine_->SetColours(back, text, high);
    // A child added to a window already on the screen stays hidden until it is shown itself.
    pitchLine_->show();
  }
  Place();
  // The surface changed its height: the page is drawn again for it.
  if (resized_) {
    resized_();
  }
}

void SingersScreen::UpdatePitchLine() {
  if (pitchLine_ != nullptr && isVisible()) {
    pitchLine_->update();
  }
}

void SingersScreen::ShowOn(QScreen *screen) {
  if (screen != nullptr) {
    // Before the first showing, so a platform that cannot move windows
    // (Wayland) puts the full screen on that output.
    winId();
    // The native window made by winId() provides this handle, and the screen has to be set before
    // showFullScreen().
    if (windowHandle() != nullptr) {
      windowHandle()->setScreen(screen);
    }
    setGeometry(screen->geometry());
  }
  showFullScreen();
  // On the player's own screen it covers the player.
  raise();
  activateWindow();
}

void SingersScreen::keyPressEvent(QKeyEvent *event) {
  // Only a plain Escape closes; with a modifier it goes on to the player like other keys. The
  // window does not hide itself here but leaves that to the callback.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (closed_) {
      closed_();
    }
    event->accept();
    return;
  }
  if (parentWidget() != nullptr) {
    // Qt does not pass a key event on from a window to its parent, so a copy is sent by hand.
    // sendEvent() returns after delivery, which lets the copy live on the stack.
    QKeyEvent forwarded(event->type(), event->key(), event->modifiers(),
                        event->text(), event->isAutoRepeat(),
                        static_cast<quint16>(event->count()));
    QCoreApplication::sendEvent(parentWidget(), &forwarded);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SingersScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The surface takes its size now, so the page is drawn for it.
  Place();
  if (resized_) {
    resized_();
  }
}

int SingersTee::OffsetX() const {
  if (singers_ == nullptr) {
    return 0;
  }
  // Half the difference in whole pixels: 1920 against 1280 gives 320. On a narrower singers'
  // screen the offset is negative, and both sides of the player's area fall outside.
  return RoundToInt32(singers_->ScaleWidth() - player_.ScaleWidth()) / 2;
}

int SingersTee::OffsetY() const {
  if (singers_ == nullptr) {
    return 0;
  }
  return RoundToInt32(singers_->ScaleHeight() - player_.ScaleHeight()) / 2;
}

// The surface is not owned: Attach(nullptr) must come before it is destroyed. The setters below
// pass on only later changes, so the present state is copied here; the page itself comes with
// Redraw().
void SingersTee::Attach(QtSurface *singers) {
  singers_ = singers;
  if (singers_ == nullptr) {
    return;
  }
  singers_->SetTextDecoder(player_.Decoder());
  singers_->SetFont(player_.Font());
  singers_->SetBackColor(player_.BackColor());
  singers_->SetForeColor(player_.ForeColor());
  singers_->SetFillColor(player_.FillColor());
  FitPicture();
}

void SingersTee::FitPicture() {
  if (singers_ == nullptr) {
    return;
  }
  // Dropped first, so that with no usable picture or an empty screen the handle stays null, which
  // the erasing code takes as no background to put back.
  singersPicture_.reset();
  const auto *own = dynamic_cast<const QtPicture *>(player_.Picture().get());
  // In the screen's device pixels, so a high-DPI screen shows the picture
  // at its own resolution.
  const double ratio = singers_->devicePixelRatioF();
  // Rounded up so that no strip at the edge stays uncovered: 1366 at a ratio of 1.25 is 1707.5,
  // hence 1708.
  const QSize room(
      static_cast<int>(std::ceil(singers_->ScaleWidth() * ratio)),
      static_cast<int>(std::ceil(singers_->ScaleHeight() * ratio)));
  if (own != nullptr && !own->Image().isNull() && !room.isEmpty()) {
    // Scaled to cover the screen, its aspect kept, the overflow cut off
    // equally on both sides.
    const QImage scaled = own->Image().scaled(
        room, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // For a room of 1920 x 1080 a 1600 x 1200 picture is scaled to 1920 x 1440, and 180 rows are
    // cut off above and below.
    QImage cover = scaled.copy((scaled.width() - room.width()) / 2,
                               (scaled.height() - room.height()) / 2,
                               room.width(), room.height());
    // Lets the picture count in logical pixels again: 3840 device pixels at ratio 2 stand for
    // 1920.
    cover.setDevicePixelRatio(ratio);
    singersPicture_ = std::make_shared<QtPicture>(
        cover, singers_->logicalDpiX(), singers_->logicalDpiY());
  }
  singers_->SetPicture(singersPicture_);
}

void SingersTee::Redraw(const std::string &page, double top) {
  if (singers_ == nullptr) {
    return;
  }
  // Fitted before the clearing, since the screen may have another size than at the last fit.
  FitPicture();
  singers_->Cls();
  MirrorPrint(page, 0, top, nullptr);
}

void SingersTee::MirrorPrint(std::string_view text, double x, double y,
                             const std::pair<double, double> *clip) {
  if (singers_ == nullptr) {
    return;
  }
  const double dx = OffsetX();
  const double dy = OffsetY();
  // The line step is the player's, so that the mirrored lines keep its spacing.
  const double line = player_.TextHeight("");
  std::string_view rest = text;
  double at = x + dx;
  double down = y + dy;
  while (true) {
    // With offsets 320 and 60, "ab\rcd" printed at x 100 puts "ab" at 420 and "cd" at 320 one line
    // lower. Without a CR, substr() takes all that remains and the loop ends after it.
    const auto cr = rest.find('\r');
    singers_->SetCurrentX(at);
    singers_->SetCurrentY(down);
    if (clip != nullptr) {
      // The clip bounds come in the player's coordinates and need the same shift as the text.
      singers_->PrintClipped(rest.substr(0, cr), clip->first + dx,
                             clip->second + dx);
    } else {
      singers_->Print(rest.substr(0, cr));
    }
    if (cr == std::string_view::npos) {
      break;
    }
    rest = rest.substr(cr + 1);
    at = dx;
    down += line;
  }
}

void SingersTee::Print(std::string_view text) {
  // Mirrored first, because the position must be read before the player's own print can move it.
  MirrorPrint(text, player_.CurrentX(), player_.CurrentY(), nullptr);
  player_.Print(text);
}

void SingersTee::PrintClipped(std::string_view text, double clipLeft,
                              double clipRight) {
  const std::pair<double, double> clip{clipLeft, clipRight};
  MirrorPrint(text, player_.CurrentX(), player_.CurrentY(), &clip);
  player_.PrintClipped(text, clipLeft, clipRight);
}

void SingersTee::Cls() {
  player_.Cls();
  if (singers_ != nullptr) {
    singers_->Cls();
  }
}

void SingersTee::Line(double x1, double y1, double x2, double y2,
                      Colour colour) {
  player_.Line(x1, y1, x2, y2, colour);
  if (singers_ != nullptr) {
    const double dx = OffsetX();
    const double dy = OffsetY();
    singers_->Line(x1 + dx, y1 + dy, x2 + dx, y2 + dy, colour);
    // The background colour marks an erase. min and abs allow the corners in either order, and the
    // + 1 counts both end pixels: x from 10 to 19 is 10 wide.
    if (colour == player_.BackColor()) {
      // An erase: the singers' picture covers the whole screen, so it is
      // put back wherever the box went, not only where the player's
      // picture reaches.
      PatchSingers(std::min(x1, x2) + dx, std::min(y1, y2) + dy,
                   std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    }
  }
}

void SingersTee::PatchSingers(double x, double y, double width, double height) {
  if (singers_ != nullptr && singersPicture_) {
    // Source and target are the same rectangle, because the fitted picture covers the screen from
    // its top left corner.
    singers_->PaintPicture(singersPicture_, x, y, width, height, x, y, width,
                           height);
  }
}

void SingersTee::Circle(double x, double y, double radius, Colour colour) {
  player_.Circle(x, y, radius, colour);
  if (singers_ != nullptr) {
    // Taken from the player's surface each time, so the disc matches even if the colour was set
    // there directly.
    singers_->SetFillColor(player_.FillColor());
    singers_->Circle(x + OffsetX(), y + OffsetY(), radius, colour);
    // Both outline and fill must be the background colour; otherwise a ball is being drawn. Radius
    // 5 around x 100 restores 95 to 105, 11 pixels.
    if (colour == player_.BackColor() &&
        player_.FillColor() == player_.BackColor()) {
      // The ball erased: its square of the singers' picture.
      PatchSingers(x + OffsetX() - radius, y + OffsetY() - radius,
                   2 * radius + 1, 2 * radius + 1);
    }
  }
}

void SingersTee::PaintPicture(const PictureHandle &picture, double x, double y,
                              double width, double height, double sourceX,
                              double sourceY, double sourceWidth,
                              double sourceHeight) {
  player_.PaintPicture(picture, x, y, width, height, sourceX, sourceY,
                       sourceWidth, sourceHeight);
  // The picture passed in is not used here. Shifting source and target alike keeps them in
  // register: with offsets 320 and 60, a source at (10, 20) becomes (330, 80).
  if (singers_ != nullptr && singersPicture_) {
    // The same place of the singers' own background, which covers it.
    const double dx = OffsetX();
    const double dy = OffsetY();
    singers_->PaintPicture(singersPicture_, x + dx, y + dy, width, height,
                           sourceX + dx, sourceY + dy, sourceWidth,
                           sourceHeight);
  }
}

void SingersTee::SetBackColor(Colour colour) {
  player_.SetBackColor(colour);
  if (singers_ != nullptr) {
    singers_->SetBackColor(colour);
  }
}

void SingersTee::SetForeColor(Colour colour) {
  player_.SetForeColor(colour);
  if (singers_ != nullptr) {
    singers_->SetForeColor(colour);
  }
}

void SingersTee::SetFillColor(Colour colour) {
  player_.SetFillColor(colour);
  if (singers_ != nullptr) {
    singers_->SetFillColor(colour);
  }
}

void SingersTee::SetFont(const SurfaceFont &font) {
  player_.SetFont(font);
  if (singers_ != nullptr) {
    singers_->SetFont(font);
  }
}

void SingersTee::SetPicture(PictureHandle picture) {
  // The player's surface comes first, because FitPicture() reads the picture back from it.
  player_.SetPicture(std::move(picture));
  FitPicture();
}

} // namespace cantalo
