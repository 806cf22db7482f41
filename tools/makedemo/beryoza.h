#pragma once

// The Cyrillic demo song: "Во поле берёза стояла" ("A birch tree stood in
// the field"), a traditional Russian folk song with public-domain words, two
// verses in D minor, 4/4, at 80 beats a minute. An accordion plays the tune,
// a nylon guitar the chords; one bar of introduction. Every text of the file
// (title, information, syllables, track names) is in Windows-1251, as the
// Russian karaoke files of its kind are.
//
// The karaoke layout is the one of the Twinkle demo: track 0 the tempo,
// track 1 the information texts, track 2 the title texts and the syllables
// ("\" opening each verse, "/" each further line), then the music.
#include "musictrack.h"
#include "testkit/convertedtext.h"
#include "testkit/midibuilder.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo::demo {

using testing::Bytes;

namespace beryoza {

inline constexpr std::uint16_t kDivision = 480;
constexpr std::uint32_t kEighth = kDivision / 2;
constexpr std::uint32_t kBeat = kDivision;
constexpr std::uint32_t kIntroBeats = 4;
constexpr std::uint32_t kLineBeats = 8;
constexpr std::uint32_t kUsPerQuarter = 750000; // 80 beats a minute

constexpr int kMelodyChannel = 0;
constexpr int kGuitarChannel = 1;
constexpr int kAccordion = 21;
constexpr int kNylonGuitar = 24;

// D minor, from middle C (60).
constexpr int D = 62, E = 64, F = 65, G = 67, A = 69, C5 = 72;

// One sung note: its syllable (UTF-8 here, Windows-1251 in the file), its
// key and its length in eighths. Each line fills 16 eighths.
struct Sung {
  const char *syllable;
  int key;
  std::uint32_t eighths;
};

enum class Harmony { Home, Turn };

struct SongLine {
  Harmony harmony;
  std::vector<Sung> notes;
};

inline const std::vector<SongLine> &SongLines() {
  static const std::vector<SongLine> lines = {
      {Harmony::Home,
       {{"\\Во ", A, 1},
        {"по", A, 1},
        {"ле ", A, 1},
        {"бе", A, 1},
        {"рё", G, 2},
        {"за ", F, 2},
        {"сто", E, 2},
        {"я", E, 2},
        {"ла,", D, 4}}},
      {Harmony::Home,
       {{"/Во ", A, 1},
        {"по", A, 1},
        {"ле ", C5, 1},
        {"куд", A, 1},
        {"ря", G, 1},
        {"ва", F, 1},
        {"я ", F, 2},
        {"сто", E, 2},
        {"я", E, 2},
        {"ла,", D, 4}}},
      {Harmony::Turn,
       {{"/Лю", C5, 2},
        {"ли, ", A, 2},
        {"лю", G, 2},
        {"ли, ", F, 2},
        {"сто", E, 2},
        {"я", E, 2},
        {"ла,", D, 4}}},
      {Harmony::Turn,
       {{"/Лю", C5, 2},
        {"ли, ", A, 2},
        {"лю", G, 2},
        {"ли, ", F, 2},
        {"сто", E, 2},
        {"я", E, 2},
        {"ла.", D, 4}}},
      {Harmony::Home,
       {{"\\Не", A, 1},
        {"ко", A, 1},
        {"му ", A, 1},
        {"бе", A, 1},
        {"рё", G, 1},
        {"зу ", F, 1},
        {"за", F, 2},
        {"ло", E, 2},
        {"ма", E, 2},
        {"ти,", D, 4}}},
      {Harmony::Home,
       {{"/Не", A, 1},
        {"ко", A, 1},
        {"му ", C5, 1},
        {"куд", A, 1},
        {"ря", G, 1},
        {"ву ", F, 1},
        {"за", F, 2},
        {"ло", E, 2},
        {"ма", E, 2},
        {"ти,", D, 4}}},
      {Harmony::Turn,
       {{"/Лю", C5, 2},
        {"ли, ", A, 2},
        {"лю", G, 2},
        {"ли, ", F, 2},
        {"за", E, 2},
        {"ло", E, 1},
        {"ма", E, 1},
        {"ти,", D, 4}}},
      {Harmony::Turn,
       {{"/Лю", C5, 2},
        {"ли, ", A, 2},
        {"лю", G, 2},
        {"ли, ", F, 2},
        {"за", E, 2},
        {"ло", E, 1},
        {"ма", E, 1},
        {"ти.", D, 4}}},
  };
  return lines;
}

// `utf8` in Windows-1251, by the C library's converter.
inline std::string Cp1251(std::string_view utf8) {
  return testing::ConvertText(utf8, "WINDOWS-1251");
}

// The chords of a line, one for each half bar: D minor, F, C, A7.
inline std::array<std::array<int, 4>, 4> LineChords(Harmony harmony) {
  constexpr std::array<int, 4> Dm = {50, 62, 65, 69};
  constexpr std::array<int, 4> Fmaj = {41, 60, 65, 69};
  constexpr std::array<int, 4> Cmaj = {48, 60, 64, 67};
  constexpr std::array<int, 4> A7 = {45, 61, 64, 67};
  if (harmony == Harmony::Home) {
    return {Dm, Dm, A7, Dm};
  }
  return {Fmaj, Cmaj, A7, Dm};
}

// The guitar for a half bar: the bass on its first beat, the chord on its
// second.
inline void AddStrum(std::vector<Note> &guitar, std::uint32_t tick,
                     const std::array<int, 4> &chord) {
  guitar.push_back({tick, kBeat - 40, chord[0], 80});
  for (std::size_t i = 1; i < chord.size(); ++i) {
    guitar.push_back({tick + kBeat, kBeat - 60, chord[i], 62});
  }
}

} // namespace beryoza

// The whole file, byte for byte.
inline Bytes BeryozaFile() {
  using namespace beryoza;
  testing::KaraokeSong song;
  song.division = kDivision;
  song.infoTexts = {
      "@KMIDI KARAOKE FILE", "@V0100", Cp1251("@IДемо-песня для Cantalo"),
      Cp1251("@IРусская народная песня"), Cp1251("@IОбщественное достояние")};
  song.titleTexts = {"@LRUSS", Cp1251("@TВо поле берёза стояла"),
                     Cp1251("@TНародная")};

  std::vector<Note> melody;
  std::vector<Note> guitar;
  AddStrum(guitar, 0, LineChords(Harmony::Home)[2]);
  AddStrum(guitar, 2 * kBeat, LineChords(Harmony::Home)[2]);

  std::uint32_t lineTick = kIntroBeats * kBeat;
  std::uint32_t lastLyricTick = 0;
  for (const SongLine &line : SongLines()) {
    std::uint32_t tick = lineTick;
    for (const Sung &note : line.notes) {
      const std::uint32_t length = note.eighths * kEighth;
      melody.push_back({tick, length - 30, note.key, 100});
      song.lyrics.push_back({tick - lastLyricTick, Cp1251(note.syllable)});
      lastLyricTick = tick;
      tick += length;
    }
    const auto chords = LineChords(line.harmony);
    for (std::uint32_t slot = 0; slot < chords.size(); ++slot) {
      AddStrum(guitar, lineTick + slot * 2 * kBeat, chords[slot]);
    }
    lineTick += kLineBeats * kBeat;
  }
  const std::uint32_t endTick = lineTick;

  testing::Track tempoTrack;
  tempoTrack.TrackName(0, Cp1251("Во поле берёза стояла"))
      .Meta(0, 0x58, Bytes{4, 2, 24, 8}) // 4/4
      .Meta(0, 0x59, Bytes{0xFF, 1})     // D minor
      .Tempo(0, kUsPerQuarter)
      .End(endTick);

  return testing::MidiBuilder()
      .Division(kDivision)
      .AddTrack(tempoTrack)
      .AddTrack(testing::KaraokeInfoTrack(song))
      .AddTrack(testing::KaraokeLyricTrack(song))
      .AddTrack(MusicTrack(Cp1251("Баян").c_str(), kMelodyChannel, kAccordion,
                           100, melody, endTick))
      .AddTrack(MusicTrack(Cp1251("Гитара").c_str(), kGuitarChannel,
                           kNylonGuitar, 105, guitar, endTick))
      .Build();
}

} // namespace cantalo::demo
