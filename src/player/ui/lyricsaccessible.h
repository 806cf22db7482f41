#pragma once

namespace cantalo {

// Gives the player's lyric surface (a custom-painted view that assistive
// technology cannot read by itself) an accessible interface: its name
// "Lyrics", as its value the line being sung and as its description the
// syllable lit last. Installed once for the whole program; the player window
// tells of each change (Form3::TellLyricsChanged).
void InstallLyricsAccessibility();

} // namespace cantalo
