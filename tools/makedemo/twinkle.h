#pragma once

// The demo song: "Twinkle, Twinkle, Little Star", a traditional melody with
// public-domain words, two verses in C major, 4/4. A flute plays the tune,
// a piano an oom-pah accompaniment, the drums keep a soft beat. Two bars of
// introduction and two between the verses; the second verse goes a little
// faster and the last line slows down to the end.
//
// The karaoke layout: track 0 the tempo changes, track 1 the information
// texts, track 2 the title texts and the lyric syllables (one per melody
// note, "\" opening each verse and "/" each further line), then the melody,
// piano and drum tracks.
#include "musictrack.h"
#include "testkit/midibuilder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cantalo::demo {

using testing::Bytes;

inline constexpr std::uint16_t kDivision = 480;

// One line of the song: seven notes of a phrase and the seven syllables sung
// on them. The first six notes are quarter notes, the last a half note.
enum class Phrase { A, B, C };

struct SongLine {
  Phrase phrase;
  std::array<const char *, 7> syllables;
};

// Both verses, line by line.
inline const std::vector<SongLine> &SongLines() {
  static const std::vector<SongLine> lines = {
      {Phrase::A, {"\\Twin", "kle, ", "twin", "kle, ", "lit", "tle ", "star,"}},
      {Phrase::B, {"/How ", "I ", "won", "der ", "what ", "you ", "are!"}},
      {Phrase::C, {"/Up ", "a", "bove ", "the ", "world ", "so ", "high,"}},
      {Phrase::C, {"/Like ", "a ", "dia", "mond ", "in ", "the ", "sky."}},
      {Phrase::A, {"/Twin", "kle, ", "twin", "kle, ", "lit", "tle ", "star,"}},
      {Phrase::B, {"/How ", "I ", "won", "der ", "what ", "you ", "are!"}},
      {Phrase::A, {"\\When ", "the ", "bla", "zing ", "sun ", "is ", "gone,"}},
      {Phrase::B, {"/When ", "he ", "no", "thing ", "shines ", "up", "on,"}},
      {Phrase::C,
       {"/Then ", "you ", "show ", "your ", "lit", "tle ", "light,"}},
      {Phrase::C,
       {"/Twin", "kle, ", "twin", "kle, ", "all ", "the ", "night."}},
      {Phrase::A, {"/Twin", "kle, ", "twin", "kle, ", "lit", "tle ", "star,"}},
      {Phrase::B, {"/How ", "I ", "won", "der ", "what ", "you ", "are!"}},
  };
  return lines;
}

namespace detail {

constexpr std::uint32_t kBeat = kDivision;
constexpr int kLinesPerVerse = 6;
constexpr std::uint32_t kIntroBeats = 8;
constexpr std::uint32_t kInterludeBeats = 8;
constexpr std::uint32_t kLineBeats = 8;
constexpr std::uint32_t kFinalNoteBeats = 4;

constexpr int kMelodyChannel = 0;
constexpr int kPianoChannel = 1;
constexpr int kDrumChannel = 9;
constexpr int kFlute = 73;
constexpr int kPiano = 0;

// Drum keys of the General MIDI kit.
constexpr int kBassDrum = 36;
constexpr int kSideStick = 37;
constexpr int kClosedHiHat = 42;
constexpr int kCrash = 49;

// The melody of each phrase, one key per note (middle C is 60).
inline std::array<int, 7> PhraseKeys(Phrase phrase) {
  switch (phrase) {
  case Phrase::A:
    return {72, 72, 79, 79, 81, 81, 79};
  case Phrase::B:
    return {77, 77, 76, 76, 74, 74, 72};
  case Phrase::C:
    return {79, 79, 77, 77, 76, 76, 74};
  }
  return {};
}

enum class Chord { C, F, G, G7 };

// The harmony of each phrase: one chord for each half bar of its two bars.
inline std::array<Chord, 4> PhraseChords(Phrase phrase) {
  switch (phrase) {
  case Phrase::A:
    return {Chord::C, Chord::C, Chord::F, Chord::C};
  case Phrase::B:
    return {Chord::F, Chord::C, Chord::G, Chord::C};
  case Phrase::C:
    return {Chord::C, Chord::F, Chord::C, Chord::G};
  }
  return {};
}

inline int BassKey(Chord chord) {
  switch (chord) {
  case Chord::C:
    return 48;
  case Chord::F:
    return 41;
  case Chord::G:
  case Chord::G7:
    return 43;
  }
  return 48;
}

inline std::array<int, 3> ChordKeys(Chord chord) {
  switch (chord) {
  case Chord::C:
    return {60, 64, 67};
  case Chord::F:
    return {60, 65, 69};
  case Chord::G:
    return {59, 62, 67};
  case Chord::G7:
    return {59, 65, 67};
  }
  return {};
}

// Adds the piano's part for one half-note slot: the bass on its first beat,
// the chord on its second.
inline void AddOomPah(std::vector<Note> &piano, std::uint32_t tick,
                      Chord chord) {
  piano.push_back({tick, kBeat - 40, BassKey(chord), 84});
  for (int key : ChordKeys(chord)) {
    piano.push_back({tick + kBeat, kBeat - 40, key, 68});
  }
}

// The drums' part for one bar: kick on beats 1 and 3, side stick on 2 and
// 4, the hi-hat on every beat.
inline void AddDrumBar(std::vector<Note> &drums, std::uint32_t tick) {
  for (std::uint32_t beat = 0; beat < 4; ++beat) {
    const std::uint32_t at = tick + beat * kBeat;
    drums.push_back({at, 120, kClosedHiHat, 44});
    drums.push_back({at, 120, beat % 2 == 0 ? kBassDrum : kSideStick,
                     beat % 2 == 0 ? 64 : 48});
  }
}

} // namespace detail

// The whole file, byte for byte.
inline Bytes TwinkleFile() {
  using namespace detail;
  testing::KaraokeSong song;
  song.division = kDivision;
  song.infoTexts = {"@KMIDI KARAOKE FILE", "@V0100",
                    "@IDemo song made for Cantalo",
                    "@ITraditional melody and words", "@IPublic domain"};
  song.titleTexts = {"@LENGL", "@TTwinkle, Twinkle, Little Star",
                     "@TTraditional"};

  std::vector<Note> melody;
  std::vector<Note> piano;
  std::vector<Note> drums;

  // Introduction: two bars of chords and hi-hat.
  const std::array<Chord, 4> intro = {Chord::C, Chord::F, Chord::C, Chord::G7};
  for (std::uint32_t slot = 0; slot < 4; ++slot) {
    AddOomPah(piano, slot * 2 * kBeat, intro[slot]);
  }
  for (std::uint32_t beat = 0; beat < kIntroBeats; ++beat) {
    drums.push_back({beat * kBeat, 120, kClosedHiHat, 36});
  }

  const auto &lines = SongLines();
  std::uint32_t lineTick = kIntroBeats * kBeat;
  std::uint32_t lastLyricTick = 0;
  std::uint32_t secondVerseTick = 0;
  std::uint32_t lastLineTick = 0;
  std::uint32_t finalNoteTick = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto &line = lines[i];
    const bool last = i + 1 == lines.size();
    if (i == kLinesPerVerse) {
      // Interlude: two bars of piano and drums before the second verse.
      const std::array<Chord, 4> interlude = {Chord::F, Chord::C, Chord::G,
                                              Chord::G7};
      for (std::uint32_t slot = 0; slot < 4; ++slot) {
        AddOomPah(piano, lineTick + slot * 2 * kBeat, interlude[slot]);
      }
      AddDrumBar(drums, lineTick);
      AddDrumBar(drums, lineTick + 4 * kBeat);
      lineTick += kInterludeBeats * kBeat;
      secondVerseTick = lineTick;
    }
    const auto keys = PhraseKeys(line.phrase);
    for (std::uint32_t n = 0; n < 7; ++n) {
      const std::uint32_t tick = lineTick + n * kBeat;
      std::uint32_t length = n < 6 ? kBeat - 40 : 2 * kBeat - 40;
      if (last && n == 6) {
        length = kFinalNoteBeats * kBeat - 20;
        finalNoteTick = tick;
      }
      melody.push_back({tick, length, keys[n], 100});
      song.lyrics.push_back({tick - lastLyricTick, line.syllables[n]});
      lastLyricTick = tick;
    }
    const auto chords = PhraseChords(line.phrase);
    const std::uint32_t slots = last ? 3 : 4;
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
      AddOomPah(piano, lineTick + slot * 2 * kBeat, chords[slot]);
    }
    if (last) {
      lastLineTick = lineTick;
    }
    AddDrumBar(drums, lineTick);
    if (!last) {
      AddDrumBar(drums, lineTick + 4 * kBeat);
    } else {
      // The last bar: two beats of drums, then the held final chord.
      for (std::uint32_t beat = 4; beat < 6; ++beat) {
        drums.push_back({lineTick + beat * kBeat, 120, kClosedHiHat, 44});
      }
    }
    lineTick += kLineBeats * kBeat;
  }

  // The ending: the final chord held under the last note, with a crash.
  const std::uint32_t endTick = finalNoteTick + kFinalNoteBeats * kBeat;
  piano.push_back({finalNoteTick, kFinalNoteBeats * kBeat - 20, 48, 72});
  for (int key : ChordKeys(Chord::C)) {
    piano.push_back({finalNoteTick, kFinalNoteBeats * kBeat - 20, key, 60});
  }
  drums.push_back({finalNoteTick, 2 * kBeat, kCrash, 60});
  drums.push_back({finalNoteTick, 120, kBassDrum, 64});

  // Tempo: 100 beats a minute, 110 for the second verse, 90 for its last
  // line and 75 for the final note.
  song.tempos = {{0, 600000},
                 {secondVerseTick, 545455},
                 {lastLineTick - secondVerseTick, 666667},
                 {finalNoteTick - lastLineTick, 800000}};

  testing::Track tempoTrack;
  tempoTrack.TrackName(0, "Twinkle, Twinkle, Little Star")
      .Meta(0, 0x58, Bytes{4, 2, 24, 8}) // 4/4
      .Meta(0, 0x59, Bytes{0, 0});       // C major
  std::uint32_t tempoTick = 0;
  for (const auto &tempo : song.tempos) {
    tempoTrack.Tempo(tempo.delta, tempo.usPerQuarter);
    tempoTick += tempo.delta;
  }
  tempoTrack.End(endTick - tempoTick);

  return testing::MidiBuilder()
      .Division(kDivision)
      .AddTrack(tempoTrack)
      .AddTrack(testing::KaraokeInfoTrack(song))
      .AddTrack(testing::KaraokeLyricTrack(song))
      .AddTrack(
          MusicTrack("Melody", kMelodyChannel, kFlute, 100, melody, endTick))
      .AddTrack(MusicTrack("Piano", kPianoChannel, kPiano, 115, piano, endTick))
      .AddTrack(MusicTrack("Drums", kDrumChannel, -1, 80, drums, endTick))
      .Build();
}

} // namespace cantalo::demo
