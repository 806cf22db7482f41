#pragma once

#include "platform/colour.h"
#include "settings/displayoptions.h"

#include <optional>
#include <string>
#include <string_view>

namespace cantalo {

// What the font dialog gives back: the size as a single-precision number of
// points.
struct FontChoice {
  std::string name;
  float size = 0;
  bool bold = false;
  bool italic = false;

  bool operator==(const FontChoice &) const = default;
};

// The system's colour, font and open-file dialogs. Each starts from the given
// value and gives the chosen one, or nothing when the user cancels. The real
// ones are modal Qt dialogs; tests answer with a value or a cancel.
class CommonDialogs {
public:
  virtual ~CommonDialogs() = default;

  // The colour dialog, starting from `colour`.
  virtual std::optional<Colour> ChooseColour(Colour colour) = 0;
  // The font dialog over the screen fonts, starting from `font`.
  virtual std::optional<FontChoice> ChooseFont(const SongFont &font) = 0;
  // The open-file dialog for an existing file matching `filter`, given as
  // pairs of description and patterns ("Bitmap Files (*.BMP)|*.BMP");
  // patterns match without regard to case. The chosen file's full name.
  virtual std::optional<std::string>
  ChooseOpenFile(std::string_view filter) = 0;
};

} // namespace cantalo
