// Writes the crafted seed files of fuzz/seeds: small karaoke files that
// reach each part of the readers. Built and run by hand when the seeds
// change:
//   g++ -std=c++20 -I src fuzz/writeseeds.cpp -o /tmp/writeseeds
//   /tmp/writeseeds fuzz/seeds
#include "testkit/midibuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace cantalo::testing;

namespace {

// An existing file of the same name is replaced, so a rerun refreshes the folder. Binary mode
// keeps a 0x0A byte from being widened on systems that translate line ends.
void Write(const std::filesystem::path &dir, const std::string &name,
           const Bytes &bytes) {
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The lyric numbers are gaps from the syllable before, not absolute ticks: 96 + 4 * 48 + 96 = 384
// puts "/Gent" on the second tempo. In karaoke text a leading backslash starts a new screen and a
// slash a new line.
KaraokeSong Song() {
  KaraokeSong song;
  song.division = 96;
  song.tempos = {{0, 500000}, {384, 450000}};
  song.infoTexts = {"@KMIDI KARAOKE FILE", "@V0100", "@IWords", "@IMusic"};
  song.titleTexts = {"@LENGL", "@TA Song", "@TSomeone"};
  song.lyrics = {{96, "\\Row "}, {48, "row "},  {48, "row "}, {48, "your "},
                 {48, "boat"},   {96, "/Gent"}, {24, "ly "},  {24, "down "},
                 {48, "the "},   {24, "stream"}};
  // Running leaves the status byte out, so {60, 0} is another note-on whose velocity 0 ends note
  // 60. Note 62 ends with a real note-off, which covers both ways.
  song.musicTracks = {Track()
                          .Program(0, 0, 1)
                          .NoteOn(0, 0, 60, 100)
                          .Running(96, {60, 0})
                          .Running(0, {62, 100})
                          .NoteOff(96, 0, 62)
                          .End()};
  return song;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: writeseeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);

  // Kept in a variable because the RIFF and cut seeds below are built from the same bytes.
  const Bytes song = KaraokeFile(Song());
  Write(dir, "karaoke.kar", song);

  // Texts over 127 bytes need a length of two bytes: 200 is written 0x81 0x48, and "@I" with 300
  // letters, 302 in all, 0x82 0x2E.
  Write(dir, "long-metas.kar",
        MidiBuilder()
            .AddTrack(Track()
                          .TrackName(0, std::string(200, 'n'))
                          .Tempo(480, 600000)
                          .End())
            .AddTrack(Track().Text(0, "@I" + std::string(300, 'i')).End())
            .AddTrack(Track()
                          .Text(0, "@T" + std::string(130, 't'))
                          .Text(10, "/" + std::string(140, 'w'))
                          .Text(10, "x")
                          .End())
            .Build());

  // The raw pair is a delta of 5 and a lone data byte 0x40 right after a text event. Its meaning
  // depends on whether the reader keeps the program change's status across meta events.
  Write(dir, "running-status.kar",
        MidiBuilder()
            .AddTrack(Track()
                          .NoteOn(0, 9, 36, 90)
                          .Running(10, {36, 0})
                          .Tempo(5, 400000)
                          .End())
            .AddTrack(Track().End())
            .AddTrack(Track()
                          .Text(0, "\\one")
                          .NoteOn(0, 0, 60, 100)
                          .Running(10, {60, 0})
                          .Program(5, 1, 3)
                          .Running(5, {4})
                          .Text(1, "two")
                          .Raw({0x05, 0x40})
                          .Text(1, "three")
                          .End())
            .Build());

  // Only the four letters go in front, so the song's own header stands where RIFF has its size and
  // form type.
  Bytes riff = ToBytes("RIFF");
  riff.insert(riff.end(), song.begin(), song.end());
  Write(dir, "riff.kar", riff);
  // The DISP chunk holds 5 bytes, an odd size, and RIFF aligns chunks to even offsets; "data" is
  // found only if that is reckoned with.
  Write(dir, "rmid.rmi",
        RiffMidi(
            {RiffChunk("DISP", {1, 0, 0, 0, 'x'}), RiffChunk("data", song)}));
  Write(dir, "rmid-no-data.rmi", RiffMidi({RiffChunk("DISP", {1, 2, 3})}));
  Write(dir, "xf.mid", XfKaraokeFile());
  Write(dir, "xf.rmi", RiffMidi({RiffChunk("data", XfKaraokeFile())}));

  // The other seeds built here with words keep them in the third track; this one ends at the
  // second.
  Write(dir, "two-tracks.kar",
        MidiBuilder()
            .AddTrack(Track().Tempo(0, 500000).End())
            .AddTrack(Track().Text(0, "@Iinfo").End())
            .Build());

  // The title is a text event but the syllables are lyric events, so a reader of text events alone
  // finds no words.
  Write(dir, "lyric-events.kar",
        MidiBuilder()
            .AddTrack(Track().End())
            .AddTrack(Track().End())
            .AddTrack(Track()
                          .Text(0, "@TTitle")
                          .Lyric(0, "\\Hel")
                          .Lyric(10, "lo")
                          .End())
            .Build());

  // A lyric whose length swallows the events after it.
  const Bytes swallowed =
      Track().NoteOn(0, 0, 60, 100).Lyric(0, "boat").NoteOff(48, 0, 60).Data();
  // The length is written as a single byte, which holds only while the swallowed events stay under
  // 128 bytes.
  Write(dir, "damaged-lyrics.mid",
        MidiBuilder()
            .AddTrack(Track().End())
            .AddTrack(Track().End())
            .AddTrack(Track().End())
            .AddTrack(Track()
                          .Lyric(0, "\\Row ")
                          .Lyric(48, "row ")
                          .Raw({48, 0xFF, 0x05,
                                static_cast<std::uint8_t>(swallowed.size())})
                          .Raw(swallowed))
            .Build());

  // The extra bytes follow the standard header fields, so the first track is found only by the
  // header's stated length. 0x01E0 is 480 ticks per quarter note.
  Write(dir, "header-extra.kar",
        MidiBuilder()
            .HeaderExtra({0, 0, 0, 0})
            .Division(0x01E0)
            .AddTrack(Track().Tempo(0, 500000).End())
            .AddTrack(Track().End())
            .AddTrack(Track().Text(0, "la").End())
            .Build());

  // The second track's sysex data looks like a text event "@Iok". Its closing FF 01 is a text
  // event's mark to a scan for byte pairs, but a delta time of 16257 to a reader going event by
  // event.
  Write(
      dir, "sysex-and-pairs.kar",
      MidiBuilder()
          .AddTrack(Track().Sysex(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7}).End())
          .AddTrack(Track()
                        .Sysex(0, {0xFF, 0x01, 0x04, '@', 'I', 'o', 'k'})
                        .Raw({0xFF, 0x01}))
          .AddTrack(Track().Text(0, "a@Tb").Text(0, "").Text(3, "ab\\c").End())
          .Build());

  Write(dir, "cut.kar",
        Bytes(song.begin(),
              song.begin() + static_cast<std::ptrdiff_t>(song.size() / 2)));

  // With the top bit set the division is in time code: 0xE7 is -25, for 25 frames a second, and
  // 0x28 is 40 ticks a frame, so 1000 ticks a second.
  Write(dir, "time-code.kar",
        MidiBuilder()
            .Division(0xE728)
            .AddTrack(Track().End())
            .AddTrack(Track().End())
            .AddTrack(Track().Text(0, "la").End())
            .Build());

  // 0x7FFFFFF0 is 15 below the largest signed 32-bit number, so adding it to a file position of 16
  // or more overflows that type.
  Write(dir, "big-lengths.kar",
        MidiBuilder()
            .AddTrack(Track().End())
            .AddTrack(Track().Text(0, "@Ix").End())
            .LastChunkLength(0x7FFFFFF0u)
            .Build());
  return 0;
}
