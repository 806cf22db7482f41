/*
 * Shows Qt's colour, font and file dialogs and converts between Qt's types and the program's own.
 * Each chooser blocks until the user has finished and returns no value on a cancel, so callers can
 * tell that from a choice. ToQtFileFilter turns pipe-separated filter pairs into the form
 * QFileDialog takes.
 */
#include "settings/ui/qtcommondialogs.h"

#include "platform/qt/qtcolour.h"
#include "platform/qt/qttext.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFont>
#include <QFontDialog>
#include <QStringList>

#include <cstdint>

namespace cantalo {

namespace {

Colour FromQColor(const QColor &colour) {
  // Red goes into the lowest byte, then green, then blue: red 255, green 128 and blue 0 give
  // 0x0080FF.
  const auto bits = static_cast<std::uint32_t>(colour.red()) |
                    static_cast<std::uint32_t>(colour.green()) << 8 |
                    static_cast<std::uint32_t>(colour.blue()) << 16;
  return static_cast<Colour>(bits);
}

} // namespace

QtCommonDialogs::QtCommonDialogs(QWidget *parent) : parent_(parent) {}

std::optional<Colour> QtCommonDialogs::ChooseColour(Colour colour) {
  const QColor chosen = QColorDialog::getColor(ToQColor(colour), parent_);
  // getColor reports a cancel as an invalid colour.
  if (!chosen.isValid()) {
    return std::nullopt;
  }
  return FromQColor(chosen);
}

std::optional<FontChoice> QtCommonDialogs::ChooseFont(const SongFont &font) {
  QFont initial(ToQString(font.name));
  // QFont does not accept a point size of zero or less, so such a font keeps Qt's default size.
  if (font.size.tenThousandths > 0) {
    initial.setPointSizeF(font.size.ToDouble());
  }
  initial.setBold(font.bold);
  initial.setItalic(font.italic);
  bool confirmed = false;
  const QFont chosen = QFontDialog::getFont(&confirmed, initial, parent_);
  if (!confirmed) {
    return std::nullopt;
  }
  return FontChoice{chosen.family().toStdString(),
                    static_cast<float>(chosen.pointSizeF()), chosen.bold(),
                    chosen.italic()};
}

std::optional<std::string>
QtCommonDialogs::ChooseOpenFile(std::string_view filter) {
  // getOpenFileName offers existing files only, in existing folders.
  const QString file = QFileDialog::getOpenFileName(
      parent_, QString(), QString(), ToQtFileFilter(filter));
  if (file.isEmpty()) {
    return std::nullopt;
  }
  return file.toStdString();
}

QString ToQtFileFilter(std::string_view filter) {
  const QStringList parts = ToQString(filter).split('|');
  QStringList filters;
  // Steps by pairs; a last part without a partner is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // The description's own "(*.BMP)" is replaced by the full pattern list.
    if (description.endsWith(')')) {
      const qsizetype open = description.lastIndexOf('(');
      if (open >= 0) {
        description = description.left(open).trimmed();
      }
    }
    QStringList patterns;
    for (const QString &pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      for (const QString &variant :
           {pattern.trimmed(), pattern.trimmed().toUpper(),
            pattern.trimmed().toLower()}) {
        // Skips a variant equal to one already listed: "*.sf2;*.sf3" gives "*.sf2 *.SF2 *.sf3
        // *.SF3".
        if (!patterns.contains(variant)) {
          patterns.append(variant);
        }
      }
    }
    filters.append(description + " (" + patterns.join(' ') + ")");
  }
  return filters.join(";;");
}

} // namespace cantalo
