#pragma once

namespace cantalo {

// Where the player window's lyric surface begins below the controls, and the
// status bar's height, twips.
inline constexpr int kPicture1Top = 2160;
inline constexpr int kStatusBarHeight = 375;
// The pitch line's band above the status bar, when it is shown, twips.
inline constexpr int kPitchLineHeight = 1080;

} // namespace cantalo
