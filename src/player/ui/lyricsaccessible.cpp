/*
 * Hands assistive technology the lyric line and syllable of the player window, by way of a factory
 * that Qt asks for an object's accessible interface.
 */
#include "player/ui/lyricsaccessible.h"

#include "player/ui/form3.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

namespace cantalo {

namespace {

class LyricsAccessible final : public QAccessibleWidget {
public:
  LyricsAccessible(QWidget *surface, Form3 &player)
      : QAccessibleWidget(surface, QAccessible::StaticText), player_(&player) {}

  QString text(QAccessible::Text kind) const override {
    if (!player_) {
      return QAccessibleWidget::text(kind);
    }
    switch (kind) {
    case QAccessible::Value:
      return player_->LyricLine();
    case QAccessible::Description:
      return player_->LitSyllable();
    default:
      return QAccessibleWidget::text(kind);
    }
  }

private:
  // Cleared by Qt when the window goes, so text() falls back to the base class instead of reading
  // a destroyed player.
  QPointer<Form3> player_;
};

QAccessibleInterface *LyricsFactory(const QString & /*className*/,
                                    QObject *object) {
  auto *surface = qobject_cast<QWidget *>(object);
  if (surface == nullptr ||
      surface->objectName() != QLatin1String("Picture1")) {
    // A null tells Qt that this factory does not serve the object.
    return nullptr;
  }
  if (auto *player = qobject_cast<Form3 *>(surface->parentWidget())) {
    return new LyricsAccessible(surface, *player);
  }
  return nullptr;
}

} // namespace

void InstallLyricsAccessibility() {
  // The static's initialiser runs once, so further calls install nothing more.
  static const bool installed = [] {
    QAccessible::installFactory(LyricsFactory);
    return true;
  }();
  (void)installed;
}

} // namespace cantalo
