#include "layout/wraplines.h"
#include "platform/qt/qtsurface.h"
#include "song/songreader.h"

#include "platform/fake/recordingmessagebox.h"
#include "support/corpus.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace cantalo {
namespace {

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  std::string word;
  while (in >> word) {
    words.push_back(word);
  }
  return words;
}

// Real songs wrapped on the real surface with real fonts: only what must
// hold whatever the font's widths are.
TEST(WrapLinesOnTheQtSurface, KeepsEveryWordAndFitsEveryLineThatCanFit) {
  CANTALO_REQUIRE_CORPUS();
  int wrappedSongs = 0;
  for (const auto &file : testing::CorpusFiles()) {
    testing::RecordingMessageBox messages;
    SyllableArray syllables;
    std::int16_t division = 0;
    TempoMap tempoMap;
    if (!ReadSong(file.string(), syllables, division, tempoMap, messages)
             .Ok()) {
      continue;
    }
    LyricLineArray sourceLines;
    BuildSourceLines(syllables, sourceLines);
    for (const int width : {160, 320, 640}) {
      QtSurface surface;
      surface.resize(width, 300);
      surface.SetFont({"DejaVu Sans", 18, true, false});
      LyricLineArray displayLines;
      std::int16_t lineIndex = 0;
      WrapLines(surface, syllables, sourceLines, displayLines, lineIndex, 0);
      const std::int16_t wrapWidth = WrapWidth(surface);
      ASSERT_GT(wrapWidth, 0) << file << " at " << width;
      if (displayLines.Count() > sourceLines.Count()) {
        ++wrappedSongs;
      }

      int marks = 0;
      for (const Syllable &syllable : syllables) {
        marks += syllable.kind == WrapStart ? 1 : 0;
      }
      EXPECT_LE(marks, displayLines.Count() - sourceLines.Count())
          << file << " at " << width;

      // Each source line's display lines, in order, hold its words.
      int j = 1;
      for (int k = 1; k <= sourceLines.Count(); ++k) {
        ASSERT_LE(j, displayLines.Count()) << file << " at " << width;
        EXPECT_EQ(displayLines[j].kind, sourceLines[k].kind);
        std::vector<std::string> words;
        do {
          const std::string &text = displayLines[j].text;
          EXPECT_TRUE(surface.TextWidth(text) <= wrapWidth ||
                      TrimSpaces(text).find(' ') == std::string_view::npos)
              << file << " at " << width << ": '" << text << "' is "
              << surface.TextWidth(text) << " wide, room " << wrapWidth;
          for (std::string &word : Words(text)) {
            words.push_back(std::move(word));
          }
          ++j;
        } while (j <= displayLines.Count() &&
                 displayLines[j].kind == WrapStart);
        EXPECT_EQ(words, Words(sourceLines[k].text))
            << file << " at " << width << ", source line " << k;
      }
      EXPECT_EQ(j, displayLines.Count() + 1) << file << " at " << width;
    }
  }
  EXPECT_GT(wrappedSongs, 0) << "no corpus song wrapped at all";
}

} // namespace
} // namespace cantalo
