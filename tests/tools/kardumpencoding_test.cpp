#include "support/scriptsongs.h"
#include "support/tempdir.h"

#include "runkardump.h"

#include <gtest/gtest.h>

#include <string>

namespace cantalo::kardump {
namespace {

using testing::KaraokeFile;
using testing::LineSyllables;
using testing::ScriptKaraokeSong;
using testing::ScriptSong;
using testing::ScriptSongs;
using testing::TempDir;

std::string Quoted(const std::string &path) { return "'" + path + "'"; }

bool Has(const std::string &out, const std::string &text) {
  return out.find(text) != std::string::npos;
}

// The song of each script, read with Automatic: the encoding found, and the
// title and the syllables in UTF-8 (the first line's second syllable, which
// carries no mark, as it stands in the table; a byte-order mark is no
// character of the text).
TEST(KardumpEncoding, AutomaticWritesTheEncodingFoundAndTheTextsInUtf8) {
  TempDir dir;
  for (const ScriptSong &song : ScriptSongs()) {
    const std::string path =
        dir.Write("song.kar", KaraokeFile(ScriptKaraokeSong(song)));
    const auto run = RunKardump("--encoding Automatic " + Quoted(path));
    EXPECT_EQ(run.status, 0) << song.script;
    EXPECT_TRUE(Has(run.out, std::string("\"encoding\": \"") +
                                 std::string(TextEncodingText(song.encoding)) +
                                 "\""))
        << song.script << "\n"
        << run.out.substr(0, 200);
    EXPECT_TRUE(Has(run.out, std::string("\"title\": \"") + song.title + "\""))
        << song.script;
    EXPECT_TRUE(
        Has(run.out, std::string("\"songInfo\": \"") + song.title + "\\r\\n"))
        << song.script;
    const auto syllables = LineSyllables(song.lines[0], song.perCharacter);
    ASSERT_GE(syllables.size(), 2u) << song.script;
    EXPECT_TRUE(Has(run.out, "\"text\": \"" + syllables[1] + "\""))
        << song.script << ": " << syllables[1];
  }
}

// A named encoding is the one used, right or wrong for the song; without
// the option nothing changes: no "encoding", each byte its Windows-1252
// character.
TEST(KardumpEncoding, ANamedEncodingIsUsedAsItStandsAndNoneKeepsTheBytes) {
  const ScriptSong *cyrillic = nullptr;
  for (const ScriptSong &song : ScriptSongs()) {
    if (song.encoding == TextEncoding::Windows1251) {
      cyrillic = &song;
    }
  }
  ASSERT_NE(cyrillic, nullptr);
  TempDir dir;
  const std::string path =
      dir.Write("beryoza.kar", KaraokeFile(ScriptKaraokeSong(*cyrillic)));

  const auto named = RunKardump("--encoding windows-1251 " + Quoted(path));
  EXPECT_EQ(named.status, 0);
  EXPECT_TRUE(Has(named.out, "\"encoding\": \"Windows-1251\""));
  EXPECT_TRUE(Has(named.out, "\"title\": \"Во поле берёза стояла\""));

  const auto western = RunKardump("--encoding Windows-1252 " + Quoted(path));
  EXPECT_TRUE(Has(western.out, "\"encoding\": \"Windows-1252\""));
  EXPECT_TRUE(Has(western.out, "\"title\": \"Âî ïîëå"));

  const auto plain = RunKardump(Quoted(path));
  EXPECT_EQ(plain.status, 0);
  EXPECT_FALSE(Has(plain.out, "\"encoding\""));
  EXPECT_FALSE(Has(plain.out, "\"title\""));
  EXPECT_TRUE(Has(plain.out, "\"songInfo\": \"Âî ïîëå"));
  EXPECT_EQ(plain.out.find("\"info\""), 4u) << "the output starts as before";
}

TEST(KardumpEncoding, RefusesAnEncodingItDoesNotOffer) {
  const auto run = RunKardump("--encoding KOI8-R song.kar");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.out.empty());
  const auto missing = RunKardump("song.kar --encoding");
  EXPECT_EQ(missing.status, 2);
}

TEST(KardumpEncoding, NamesTheOptionInItsUsage) {
  const auto run = RunKardump("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(Has(run.out, "--encoding NAME|Automatic"));
}

} // namespace
} // namespace cantalo::kardump
