#pragma once

#include "platform/messagebox.h"
#include "platform/textencoding.h"
#include "song/readoptions.h"
#include "song/song.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cantalo {

// uchardet's answer for `texts` fed to it together, as one of the
// encodings the program offers: a set it names that the program offers, or
// the Windows code page whose letters stand where that set's do (ISO-8859-2
// as Windows-1250, TIS-620 as Windows-874, GB18030 as GBK, UHC as EUC-KR).
// None when it has no answer, sees only ASCII, or names a set whose letters
// stand elsewhere (KOI8-R, ISO-8859-5, EUC-JP).
std::optional<TextEncoding>
DetectTextEncoding(std::span<const std::string_view> texts);

// The encoding Automatic stands for: the detected one, else the song
// library's rule (GuessTextEncoding).
TextEncoding AutomaticTextEncoding(std::span<const std::string_view> texts);

// `chosen`, or for Automatic the encoding of the texts.
TextEncoding ResolveTextEncoding(TextEncoding chosen,
                                 std::span<const std::string_view> texts);

// The encoding a song's texts are shown in: `chosen`, or for Automatic the
// one of all its texts together, its syllables and its song information, so
// that the lyrics, the browser's labels and the caption agree.
TextEncoding SongTextEncoding(TextEncoding chosen,
                              const SyllableArray &syllables,
                              std::string_view songInfo = {});

// ReadSong with Automatic resolved. For Automatic, the song is read byte by
// byte, its encoding found from its syllables and `songInfo`, and, when that
// is a double-byte set, it is read again in that set, so that its marks
// count only as whole characters, as when the set is chosen. `encoding`
// gets the encoding the texts are in (the chosen one otherwise).
Outcome ReadSongInEncoding(const std::string &path, SyllableArray &syllables,
                           std::int16_t &division, TempoMap &tempoMap,
                           MessageBox &messages, const SongReadOptions &options,
                           std::string_view songInfo, TextEncoding &encoding);

// ReadSongInfo with Automatic resolved: for Automatic, the encoding of the
// whole song (its syllables, read without a message, and its song
// information), the information read again in it when it is a double-byte
// set. `encoding` gets the encoding the texts are in.
Outcome ReadSongInfoInEncoding(const std::string &path, std::string &fileInfo,
                               std::string &songInfo, MessageBox &messages,
                               const SongReadOptions &options,
                               TextEncoding &encoding);

// The first of a song's lyrics as they stand in the file (the syllables of
// its first lines, about `bytes` of them, whole syllables), and the
// encoding Automatic finds for it, for the "Lyrics" dialog's samples. The
// song is read without a message; `text` is empty when it has no lyrics.
struct SongLyricsSample {
  std::string text;
  TextEncoding automatic = TextEncoding::Windows1252;
};
SongLyricsSample ReadSongLyricsSample(const std::string &path,
                                      std::string_view songInfo,
                                      std::size_t bytes = 60);

} // namespace cantalo
