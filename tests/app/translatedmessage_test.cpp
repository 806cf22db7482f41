#include "app/translations.h"
#include "base/messagetext.h"
#include "files/songfile.h"
#include "platform/qt/translatedmessage.h"
#include "player/ui/livescoring.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cantalo {
namespace {

TEST(FillText, PutsThePartsInPlaceOfTheirNumbers) {
  struct Case {
    const char *pattern;
    std::vector<std::string_view> parts;
    const char *filled;
  };
  const Case cases[] = {
      {"The file %1 cannot be opened: %2.",
       {"/a b.kar", "no such file"},
       "The file /a b.kar cannot be opened: no such file."},
      {"%2 before %1", {"one", "two"}, "two before one"},
      // A part's own % stays as it is; so does a number without a part.
      {"Cannot read %1: %2", {"/50%1.kar"}, "Cannot read /50%1.kar: %2"},
      {"100% sure", {"x"}, "100% sure"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FillText(c.pattern, c.parts), c.filled);
  }
}

// A song that cannot be read: the browser's message names the path and
// holds the file reader's own message, itself naming the path and the
// system's reason. Under German and Spanish both messages show translated
// with the path as it is; under English the message is exactly as built.
TEST(TranslatedMessage, AMessageNamingAPathShowsInTheDesktopsLanguage) {
  int argc = 1;
  char name[] = "translatedmessage_test";
  char *argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  const std::string path = "/no/such/Lied für: 100%1.kar";
  std::vector<std::uint8_t> bytes;
  const Outcome read = LoadSongFile(path, bytes);
  ASSERT_FALSE(read.Ok());
  const std::string prefix = "Cannot read " + path + ": ";
  ASSERT_TRUE(read.Message().starts_with(prefix)) << read.Message();
  // The system's own reason, in whatever language the system gives it.
  const std::string reason = read.Message().substr(prefix.size());
  const std::string text =
      FillText(message::kFileNotReadBecause, {path, read.Message()});
  ASSERT_EQ(text,
            "The file " + path + " could not be read.\n" + read.Message());
  struct Case {
    const char *locale;
    std::string shown;
  };
  const Case cases[] = {
      {"de_DE", "Die Datei " + path + " konnte nicht gelesen werden.\n" + path +
                    " kann nicht gelesen werden: " + reason},
      {"es_ES", "No se pudo leer el archivo " + path + ".\nNo se puede leer " +
                    path + ": " + reason},
      {"en_US", text},
      {"fr_FR", text},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.locale);
    const Translations translations{QLocale(QString::fromLatin1(c.locale))};
    EXPECT_EQ(TranslatedMessage(text).toStdString(), c.shown);
  }
}

// Whole texts translate as before; a text no template makes stays as it
// is, in every language.
TEST(TranslatedMessage, WholeTextsTranslateAndOthersStayAsTheyAre) {
  int argc = 1;
  char name[] = "translatedmessage_test";
  char *argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  const Translations translations{QLocale(QStringLiteral("de_DE"))};
  ASSERT_TRUE(translations.Loaded());
  EXPECT_EQ(TranslatedMessage("Error reading Filename.").toStdString(),
            "Fehler beim Lesen des Dateinamens.");
  EXPECT_EQ(TranslatedMessage(
                FillText(message::kDamagedLyrics, {"/songs/a.kar", "12"}))
                .toStdString(),
            "Die Datei /songs/a.kar ist nach Silbe 12 ihres Liedtextes "
            "beschädigt: Das Lied öffnet sich mit dem Text bis zu dieser "
            "Stelle.");
  EXPECT_EQ(TranslatedMessage("The file /a.kar was read.").toStdString(),
            "The file /a.kar was read.");
}

// A song reader's refusal is its words for what is missing inside the
// sentence that says the file is no song; both translate, the path stays.
TEST(TranslatedMessage, ASongReadersRefusalShowsInTheDesktopsLanguage) {
  int argc = 1;
  char name[] = "translatedmessage_test";
  char *argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  const std::string text =
      "Missing MIDI Track 1 in /songs/a b.kar.  It is not a valid KAR file.";
  struct Case {
    const char *locale;
    std::string shown;
  };
  const Case cases[] = {
      {"de_DE", "MIDI-Spur 1 fehlt in /songs/a b.kar.  Es ist keine gültige "
                "KAR-Datei."},
      {"es_ES", "Falta la pista MIDI 1 en /songs/a b.kar.  No es un archivo "
                "KAR válido."},
      {"en_US", text},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.locale);
    const Translations translations{QLocale(QString::fromLatin1(c.locale))};
    EXPECT_EQ(TranslatedMessage(text).toStdString(), c.shown);
  }
}

// The live score's texts follow the desktop's language, their numbers
// filled in; in English they are as before.
TEST(TranslatedMessage, TheLiveScoresTextsShowInTheDesktopsLanguage) {
  int argc = 1;
  char name[] = "translatedmessage_test";
  char *argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  struct Case {
    const char *locale;
    std::string line;
    std::string song;
  };
  const Case cases[] = {
      {"de_DE", "Zeile: 8,500   Lied: 7,900", "Punkte für das Lied: 7,900"},
      {"es_ES", "Línea: 8,500   Canción: 7,900",
       "Puntuación de la canción: 7,900"},
      {"en_US", "Line: 8,500   Song: 7,900", "Song score: 7,900"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.locale);
    const Translations translations{QLocale(QString::fromLatin1(c.locale))};
    EXPECT_EQ(LineScoreText(8500, 7900), c.line);
    EXPECT_EQ(SongScoreText(7900), c.song);
  }
}

} // namespace
} // namespace cantalo
