#pragma once

#include "platform/label.h"
#include "platform/qt/textdecoder.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <QWidget>

namespace cantalo {

// Lines of a label caption as shown in `width` pixels: a new line at each CR,
// and a line wider than `width` broken at the last space that lets it fit
// (the spaces at the break are dropped). A word wider than the label stays
// whole on its own line.
QStringList WrapLabelText(const QString &caption, double width,
                          const QFontMetricsF &metrics);

// The interim label over the lyric surface: transparent, so the surface shows
// between the glyphs.
class QtLabel final : public QWidget, public Label {
  Q_OBJECT

public:
  explicit QtLabel(QWidget *parent = nullptr);

  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view caption) override;
  Colour ForeColor() const override { return foreColor_; }
  void SetForeColor(Colour colour) override;
  SurfaceFont Font() const override { return font_; }
  void SetFont(const SurfaceFont &font) override;

  double Left() const override { return x(); }
  double Top() const override { return y(); }
  double Width() const override { return width(); }
  double Height() const override { return height(); }
  void SetLeft(double left) override;
  void SetTop(double top) override;
  void SetWidth(double width) override;
  void SetHeight(double height) override;
  // What was set, whether or not the surface under it is shown yet.
  bool Visible() const override { return isVisibleTo(parentWidget()); }
  void SetVisible(bool visible) override { setVisible(visible); }

  void Refresh() override { repaint(); }

  // How the caption's bytes are shown: Windows-1252 unless set.
  void SetTextDecoder(TextDecoder decoder);
  const TextDecoder &Decoder() const { return decoder_; }

  // The lines as they are shown now.
  QStringList ShownLines() const;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  std::string caption_;
  Colour foreColor_ = kBlack;
  SurfaceFont font_;
  QFont qfont_;
  TextDecoder decoder_;
};

} // namespace cantalo
