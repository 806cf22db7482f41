#pragma once

#include <string_view>

// Sections and keys of the settings store, as they are written.
namespace cantalo::settings {

inline constexpr std::string_view kOptions = "Options";
inline constexpr std::string_view kWindow = "Window";
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kBrowser = "Browser";
inline constexpr std::string_view kLyrics = "Lyrics";
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kQueue = "Queue";
// The lyric offset kept for each output the sound went to (soundsettings.h).
inline constexpr std::string_view kLyricOffsets = "LyricOffsets";

// Section "Options".
inline constexpr std::string_view kFontName = "FontName";
inline constexpr std::string_view kFontSize = "FontSize";
inline constexpr std::string_view kFontBold = "FontBold";
inline constexpr std::string_view kFontItalic = "FontItalic";
inline constexpr std::string_view kFontColor = "FontColor";
inline constexpr std::string_view kBackColor = "BackColor";
inline constexpr std::string_view kHighColor = "HighColor";
inline constexpr std::string_view kBallColor = "BallColor";
inline constexpr std::string_view kBall = "Ball";
inline constexpr std::string_view kBitmap = "Bitmap";
inline constexpr std::string_view kFileName = "FileName";
inline constexpr std::string_view kPath = "Path";
inline constexpr std::string_view kNumLines = "NumLines";
inline constexpr std::string_view kVertJust = "VertJust";

// Section "Window"; positions and sizes in twips.
inline constexpr std::string_view kWindowState = "WindowState";
inline constexpr std::string_view kTop = "Top";
inline constexpr std::string_view kLeft = "Left";
inline constexpr std::string_view kHeight = "Height";
inline constexpr std::string_view kWidth = "Width";

// Section "Sound", settings of our own for the sequencer device
// (soundsettings.h). SoundFont: the SoundFont file the device loads; absent
// or empty, the device looks for an installed General MIDI SoundFont.
inline constexpr std::string_view kSoundFont = "SoundFont";
inline constexpr std::string_view kOutput = "Output";
// With Output "MIDI": the port the song plays on, and the reset it gets.
inline constexpr std::string_view kMidiPort = "MidiPort";
inline constexpr std::string_view kMidiReset = "MidiReset";
inline constexpr std::string_view kGain = "Gain";
inline constexpr std::string_view kReverb = "Reverb";
inline constexpr std::string_view kChorus = "Chorus";
inline constexpr std::string_view kLyricOffset = "LyricOffset";
// The sound server's source the singer is heard through, for scoring;
// absent or empty, none (no scoring).
inline constexpr std::string_view kInput = "Input";

// Section "Browser", a setting of our own: the song browser's client area as
// the user last sized it, in twips (the key names are Window's, in a section
// of their own).
inline constexpr std::string_view kBrowserWidth = "Width";
inline constexpr std::string_view kBrowserHeight = "Height";

// Section "Lyrics", settings of our own: how a song's texts are decoded, and
// whether lyrics in other formats are read.
inline constexpr std::string_view kEncoding = "Encoding";
inline constexpr std::string_view kOtherFormats = "OtherFormats";

// Section "Player", settings of our own: the transport that plays on, the
// singers' screen, the count-in, the colour of the sung text and the pitch
// line shown while the singer is scored.
inline constexpr std::string_view kKeepPlaying = "KeepPlaying";
inline constexpr std::string_view kSingersScreen = "SingersScreen";
inline constexpr std::string_view kCountIn = "CountIn";
inline constexpr std::string_view kHighlightStyle = "HighlightStyle";
inline constexpr std::string_view kPitchLine = "PitchLine";

// Section "Queue", settings of our own for the song queue
// (queuesettings.h): whether the next song in the queue opens by itself when
// one ends, the pause in seconds before it starts, and whether the way a
// song was last sung (key, tempo, offset) is kept for it, whoever sings.
inline constexpr std::string_view kAutoAdvance = "AutoAdvance";
inline constexpr std::string_view kPauseSeconds = "PauseSeconds";
inline constexpr std::string_view kRememberSongWay = "RememberSongWay";

} // namespace cantalo::settings
