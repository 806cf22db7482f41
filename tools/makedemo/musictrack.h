#pragma once

// What the demo songs share: a note of a music track, and the track made
// from a list of them.
#include "testkit/midibuilder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cantalo::demo {

struct Note {
  std::uint32_t tick = 0;
  std::uint32_t length = 0;
  int key = 0;
  int velocity = 0;
};

// A music track: its name, program and volume, then its notes in time order
// (at the same tick, a note ends before the next begins).
inline testing::Track MusicTrack(const char *name, int channel, int program,
                                 int volume, const std::vector<Note> &notes,
                                 std::uint32_t endTick) {
  struct Event {
    std::uint32_t tick;
    bool on;
    int key;
    int velocity;
  };
  std::vector<Event> events;
  for (const auto &note : notes) {
    events.push_back({note.tick, true, note.key, note.velocity});
    events.push_back({note.tick + note.length, false, note.key, 0});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Event &a, const Event &b) {
                     return a.tick != b.tick ? a.tick < b.tick : !a.on && b.on;
                   });
  testing::Track track;
  track.TrackName(0, name);
  if (program >= 0) {
    track.Program(0, channel, program);
  }
  track.Controller(0, channel, 7, volume);
  std::uint32_t now = 0;
  for (const auto &event : events) {
    const std::uint32_t delta = event.tick - now;
    now = event.tick;
    if (event.on) {
      track.NoteOn(delta, channel, event.key, event.velocity);
    } else {
      track.NoteOff(delta, channel, event.key);
    }
  }
  return track.End(endTick - now);
}

} // namespace cantalo::demo
