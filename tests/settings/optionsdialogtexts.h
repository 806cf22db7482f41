#pragma once

#include "settings/settingskeys.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cantalo::testing {

// The fourteen option keys, in the order the options dialog's OK writes them.
inline const std::vector<std::string> kOptionsWriteOrder = {
    "Options/FontName",   "Options/FontSize",  "Options/FontBold",
    "Options/FontItalic", "Options/FontColor", "Options/BackColor",
    "Options/HighColor",  "Options/BallColor", "Options/Ball",
    "Options/Bitmap",     "Options/FileName",  "Options/Path",
    "Options/NumLines",   "Options/VertJust"};

// Every option but Path in its written form, as OK writes it after these
// changes to the defaults: the font DejaVu Sans 9.75 bold, the background
// 0x123456, 4 lines, Center, no ball.
inline const std::vector<std::pair<std::string_view, std::string>>
    kChangedOptionTexts = {{settings::kFontName, "DejaVu Sans"},
                           {settings::kFontSize, "9.75"},
                           {settings::kFontBold, "True"},
                           {settings::kFontItalic, "False"},
                           {settings::kFontColor, "0"},
                           {settings::kBackColor, "1193046"},
                           {settings::kHighColor, "65535"},
                           {settings::kBallColor, "0"},
                           {settings::kBall, "False"},
                           {settings::kBitmap, "False"},
                           {settings::kFileName, ""},
                           {settings::kNumLines, "4"},
                           {settings::kVertJust, "1"}};

} // namespace cantalo::testing
