#pragma once

#include "layout/lyricline.h"
#include "platform/surface.h"
#include "settings/displayoptions.h"
#include "settings/playersettings.h"
#include "song/indexedarray.h"
#include "song/song.h"

#include <cstdint>
#include <string>

namespace cantalo {

// One loaded background picture, with an integer kept beside it for later
// use (always 0).
struct BitmapSlot {
  PictureHandle picture;
  std::int32_t reserved = 0;
};

// The bouncing ball's record. Coordinates are pixels on the lyric surface.
struct BallState {
  // Clock reading (ms) of the last highlight, or of the first tick after a
  // start, seek, pause or rewind; 0 means not set.
  std::int32_t timeMark = 0;
  std::int16_t radius = 0;
  // x of the centre of the syllable highlighted last: where the next hop
  // starts.
  std::int16_t anchorX = 0;
  // Centre of the ball as last drawn.
  std::int16_t x = 0;
  std::int16_t y = 0;

  bool operator==(const BallState &) const = default;
};

// The syllable lit last in the Sung and Wipe styles: its text where the
// page printed it (exact pixels, so the lit glyphs fall on the page's), and
// for Wipe how far it has filled.
struct LitSyllable {
  std::string text;
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  // Wipe: pixels filled from the left, the clock reading (ms) at which it
  // began and how long it fills. Not filling: nothing left to fill.
  double filled = 0;
  std::int32_t startMs = 0;
  double durationMs = 0;
  bool filling = false;
};

// What the count-in shows before a page's first syllable: for which
// syllable, how many beats are left (0: none shown) and how far the gap's
// progress line has come, pixels.
struct CountInState {
  std::int32_t syllable = 0;
  int beatsShown = 0;
  std::int32_t progress = 0;
  // The first words of the line to come, shown through a long gap, and
  // where they stand (pixels); `wordsShown` once they have been drawn (or
  // there were none to draw).
  bool wordsShown = false;
  std::string words;
  std::int32_t wordsLeft = 0;
  std::int32_t wordsTop = 0;
  // Where the ball stood at the last tick, whose erase may have taken some of
  // the words or the progress line.
  bool ballSeen = false;
  std::int32_t ballX = 0;
  std::int32_t ballY = 0;
};

// The player window's state: the song as read, where the synchronisation
// is, the lines, the options of this opening.
struct PlayerState {
  SyllableArray syllables;
  // The next syllable to highlight; -1: take it from the position bar at the
  // next tick; N + 2: the lyrics are finished. 32 bits, because N + 2 is
  // 32,768 for the largest song, one past what 16 bits hold.
  std::int32_t syllableIndex = -1;
  // The display line that heads the current page.
  std::int16_t lineIndex = 0;
  TempoMap tempoMap;
  std::int16_t tempoIndex = 1;
  IndexedArray<BitmapSlot, 1> bitmapSlots;
  std::int16_t bitmapIndex = 0;
  BallState ball;
  std::int16_t division = 0;
  LyricLineArray sourceLines;
  LyricLineArray displayLines;
  std::string pageText;
  // Resized since the display lines were last wrapped: the next play request
  // (or seek) wraps them again.
  bool relayoutPending = false;
  DisplayOptions options;
  // How many times faster than the song's own tempo the device plays it (the
  // tempo control's factor, 0.5 to 2): the ball's durations are divided by
  // it. 1 unless the user changed the tempo; set back to 1 when a song opens.
  double tempoFactor = 1.0;

  // The player's own settings (section "Player"): the defaults unless the
  // user chose otherwise.
  PlayerSettings player;
  LitSyllable lit;
  // The singers' screen is open (the count-in runs by default then).
  bool singersScreenOpen = false;
  CountInState countIn;

  // Whether Load read the song. The player core is made only then.
  bool songRead = false;
};

} // namespace cantalo
