/*
 * Changes nothing unless the stored palette is exactly "Dark", letter case included; the dark
 * palette is applied even when the Fusion style cannot be created.
 */
#include "platform/qt/appearance.h"

#include "platform/apptitle.h"
#include "platform/qt/qtcolour.h"

#include <QApplication>
#include <QStyleFactory>

namespace cantalo {

void UseAppearanceSettings(const SettingsBacking &store) {
  const auto palette = store.Value(kAppName, "Appearance", "Palette");
  if (!palette || *palette != "Dark") {
    return;
  }
  if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
  QApplication::setPalette(DarkPalette());
}

} // namespace cantalo
