#pragma once

// The pitch line: the guide melody's notes as bars over the coming beats
// and the singer's pitch as a trace, laid out in a band of pixels. Time runs
// left to right with the moment heard at a fixed place; pitch runs upwards
// over the melody's own range (moved by the key setting). A sung pitch is
// drawn in the octave of the note it answers, as matching ignores octaves.
#include "player/singingscore.h"
#include "score/scorer.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace cantalo {

// A melody note's bar, in pixels; `sounding` while the song heard is in it.
struct PitchBar {
  double left = 0;
  double right = 0;
  double top = 0;
  double height = 0;
  bool sounding = false;
};

// A sung point of the trace, in pixels; `hit` when it matched.
struct PitchDot {
  double x = 0;
  double y = 0;
  bool hit = false;
};

struct PitchLinePicture {
  std::vector<PitchBar> bars;
  std::vector<PitchDot> trace;
  // Where the moment heard stands.
  double nowX = 0;
};

// What the band shows of the song: `behind` and `ahead` ticks around the
// tick heard.
struct PitchLineSpan {
  double behind = 0;
  double ahead = 0;
};

// The span for a song of `division` ticks a quarter note: a beat and a half
// behind, four and a half ahead.
PitchLineSpan PitchLineSpanOf(std::int16_t division);

// Lays out the band `width` × `height` pixels at song tick `heard`.
// `melody` sorted by start as the scorer keeps it; `key` the key setting in
// semitones.
PitchLinePicture LayOutPitchLine(const std::vector<MelodyNote> &melody,
                                 const std::deque<SungPoint> &trace,
                                 double heard, int key, PitchLineSpan span,
                                 double width, double height);

} // namespace cantalo
