#pragma once

#include "settings/commondialogs.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace cantalo {

// The common dialogs over QColorDialog, QFontDialog and QFileDialog, modal
// over `parent`.
class QtCommonDialogs final : public CommonDialogs {
public:
  explicit QtCommonDialogs(QWidget *parent = nullptr);

  void SetParent(QWidget *parent) { parent_ = parent; }

  std::optional<Colour> ChooseColour(Colour colour) override;
  std::optional<FontChoice> ChooseFont(const SongFont &font) override;
  std::optional<std::string> ChooseOpenFile(std::string_view filter) override;

private:
  QPointer<QWidget> parent_;
};

// A filter of description and pattern pairs ("Bitmap Files (*.BMP)|*.BMP")
// as QFileDialog takes it, each pattern in its own, upper and lower case:
// "Bitmap Files (*.BMP *.bmp)".
QString ToQtFileFilter(std::string_view filter);

} // namespace cantalo
