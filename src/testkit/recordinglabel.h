/*
 * Stands in for a label with plain public fields: each setter overwrites one field and the
 * matching getter reads it back. Code under test works through the Label interface, while a test
 * reads or presets the fields directly.
 */
#pragma once

#include "platform/label.h"

#include <string>

namespace cantalo::testing {

// A label that keeps what it is given and counts its refreshes.
class RecordingLabel final : public Label {
public:
  std::string Caption() const override { return caption; }
  void SetCaption(std::string_view value) override {
    // The view is copied into an owned string, so the caption stays valid after the caller's
    // buffer is gone.
    caption = std::string(value);
  }
  Colour ForeColor() const override { return foreColor; }
  void SetForeColor(Colour colour) override { foreColor = colour; }
  SurfaceFont Font() const override { return font; }
  void SetFont(const SurfaceFont &value) override { font = value; }

  double Left() const override { return left; }
  double Top() const override { return top; }
  double Width() const override { return width; }
  double Height() const override { return height; }
  void SetLeft(double value) override { left = value; }
  void SetTop(double value) override { top = value; }
  void SetWidth(double value) override { width = value; }
  void SetHeight(double value) override { height = value; }
  bool Visible() const override { return visible; }
  void SetVisible(bool value) override { visible = value; }

  // Setters leave this count alone, so it tells exactly how often a refresh was asked for.
  void Refresh() override { ++refreshes; }

  std::string caption;
  Colour foreColor = kBlack;
  SurfaceFont font;
  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  int refreshes = 0;
};

} // namespace cantalo::testing
