#pragma once

#include <string_view>

namespace cantalo {

// The application's title: the windows' captions, the readers' message
// boxes, and the name the settings are stored under.
inline constexpr std::string_view kAppName = "Cantalo Player 1.5";

// The title a message box shows when it is given none.
inline constexpr std::string_view kAppTitle = "Cantalo";

} // namespace cantalo
