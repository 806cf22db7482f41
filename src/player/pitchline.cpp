#include "player/pitchline.h"

#include <algorithm>
#include <cmath>

namespace cantalo {

namespace {

// The band shows at least an octave and a little room above and below.
constexpr int kLeastSemitones = 12;
constexpr int kRoomSemitones = 2;

// `sung` moved by whole octaves as near as it gets to `target`.
double NearestOctave(double sung, double target) {
  return sung + 12.0 * std::round((target - sung) / 12.0);
}

} // namespace

PitchLineSpan PitchLineSpanOf(std::int16_t division) {
  const double quarter = std::max<std::int16_t>(division, 1);
  return {1.5 * quarter, 4.5 * quarter};
}

PitchLinePicture LayOutPitchLine(const std::vector<MelodyNote> &melody,
                                 const std::deque<SungPoint> &trace,
                                 double heard, int key, PitchLineSpan span,
                                 double width, double height) {
  PitchLinePicture picture;
  const double shown = span.behind + span.ahead;
  if (melody.empty() || width <= 0 || height <= 0 || shown <= 0) {
    return picture;
  }
  // The whole song's range, so that the bars keep their heights as it plays.
  int lowest = melody.front().key;
  int highest = lowest;
  for (const MelodyNote &note : melody) {
    lowest = std::min(lowest, note.key);
    highest = std::max(highest, note.key);
  }
  const double middle = (lowest + highest) / 2.0 + key;
  const double semitones =
      std::max(highest - lowest, kLeastSemitones) + 2.0 * kRoomSemitones + 1;
  const double bottom = middle - semitones / 2.0;
  const double pixelsPerSemitone = height / semitones;
  const double pixelsPerTick = width / shown;
  const double first = heard - span.behind;
  const double last = heard + span.ahead;
  const auto xOf = [&](double tick) { return (tick - first) * pixelsPerTick; };
  // The top of the semitone band `pitch` stands in.
  const auto yOf = [&](double pitch) {
    return height - (pitch + 0.5 - bottom) * pixelsPerSemitone;
  };
  picture.nowX = xOf(heard);

  for (const MelodyNote &note : melody) {
    if (note.startTick >= last) {
      break;
    }
    if (note.endTick <= first) {
      continue;
    }
    picture.bars.push_back({std::max(0.0, xOf(note.startTick)),
                            std::min(width, xOf(note.endTick)),
                            yOf(note.key + key), pixelsPerSemitone,
                            note.startTick <= heard && heard < note.endTick});
  }

  // Each point in the octave of the note under it, or of the band's middle.
  auto note = melody.begin();
  for (const SungPoint &point : trace) {
    if (point.tick < first || point.tick > heard) {
      continue;
    }
    while (note != melody.end() && note->endTick <= point.tick) {
      ++note;
    }
    const bool under = note != melody.end() && note->startTick <= point.tick;
    const double target = under ? note->key + key : middle;
    const double pitch = std::clamp(NearestOctave(point.midi, target), bottom,
                                    bottom + semitones - 1);
    picture.trace.push_back(
        {xOf(point.tick), yOf(pitch) + pixelsPerSemitone / 2, point.hit});
  }
  return picture;
}

} // namespace cantalo
