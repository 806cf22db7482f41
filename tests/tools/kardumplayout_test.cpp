/*
 * Runs kardump with --layout on a small song in a temporary folder and compares the layout it
 * prints, then calls ParseLayoutSize directly. WriteSong makes the song, and LayoutMember cuts the
 * layout out of the output. The sizes are small enough to work out by hand. Exit status 1 means
 * the song was refused, 2 that the options were.
 */
#include "layoutdump.h"

#include "support/tempdir.h"
#include "testkit/midibuilder.h"

#include "runkardump.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace cantalo::kardump {
namespace {

using cantalo::testing::KaraokeFile;
using cantalo::testing::KaraokeSong;
using cantalo::testing::TempDir;

// 'I love you so' then 'again': with 1-pixel characters, a 17-pixel surface
// leaves a wrap width of 7, room for 'I love ' only.
std::string WriteSong(TempDir &dir) {
  // The backslash gives its line kind 2 and the slash kind 1; neither mark reaches the text. The 7
  // is 17 less five indent characters on either side, and 'I love ' fills it exactly.
  KaraokeSong song;
  song.lyrics = {
      {0, "\\I "}, {10, "love "}, {10, "you "}, {10, "so"}, {10, "/again"}};
  return dir.Write("song.kar", KaraokeFile(song));
}

// Cuts through to the end of the output, so an exact comparison also proves that the layout is the
// last member. Without a layout it returns an empty string, since substr would throw on npos.
std::string LayoutMember(const std::string &out) {
  const auto at = out.find("  \"layout\": ");
  return at == std::string::npos ? std::string() : out.substr(at);
}

TEST(KardumpLayout, LaysTheSongOutOnTheFixedMetricsSurface) {
  TempDir dir;
  const auto run = RunKardump("--layout 17,40,1,10 '" + WriteSong(dir) + "'");
  EXPECT_EQ(run.status, 0);
  // 'you so' is the tail of a wrapped line, hence kind 3. The kinds list has a 0 before, between
  // and after the three display lines: 2 * 3 + 1 = 7 entries.
  EXPECT_EQ(LayoutMember(run.out),
            "  \"layout\": {\n"
            "    \"sourceLines\": [\n"
            "      {\"kind\": 2, \"text\": \"I love you so\"},\n"
            "      {\"kind\": 1, \"text\": \"again\"}\n"
            "    ],\n"
            "    \"displayLines\": [\n"
            "      {\"kind\": 2, \"text\": \"I love \"},\n"
            "      {\"kind\": 3, \"text\": \"you so\"},\n"
            "      {\"kind\": 1, \"text\": \"again\"}\n"
            "    ],\n"
            "    \"kinds\": [0, 2, 0, 3, 0, 1, 0],\n"
            "    \"pageTop\": 20,\n"
            "    \"pages\": [\n"
            "      \"     I love \\r     you so\\r     again\",\n"
            "      \"     you so\\r     again\",\n"
            "      \"     again\"\n"
            "    ]\n"
            "  }\n"
            "}\n");
}

TEST(KardumpLayout, TakesTheLineLimitAndJustification) {
  TempDir dir;
  const auto run = RunKardump("--layout 17,60,1,10 --lines 2 --just 2 '" +
                              WriteSong(dir) + "'");
  EXPECT_EQ(run.status, 0);
  const std::string layout = LayoutMember(run.out);
  // Bottom: 60 less two lines of 10.
  EXPECT_NE(layout.find("\"pageTop\": 40,"), std::string::npos) << layout;
  // A page still starts at each display line but stops after two. No comma follows the last one,
  // so a fourth page would break the match.
  EXPECT_NE(layout.find("\"pages\": [\n"
                        "      \"     I love \\r     you so\",\n"
                        "      \"     you so\\r     again\",\n"
                        "      \"     again\"\n"),
            std::string::npos)
      << layout;
}

TEST(KardumpLayout, LeavesTheLayoutOutForASongThatWasNotRead) {
  TempDir dir;
  KaraokeSong song; // no lyrics: refused
  const auto path = dir.Write("empty.kar", KaraokeFile(song));
  const auto run = RunKardump("--layout 17,40,1,10 '" + path + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.find("\"layout\""), std::string::npos) << run.out;
}

TEST(KardumpLayout, RefusesLayoutOptionsItDoesNotUnderstand) {
  TempDir dir;
  const std::string file = " '" + WriteSong(dir) + "'";
  // All but the last case name a readable song, so the 2 comes from the options and not from the
  // file.
  const std::string cases[] = {
      "--layout 1,2,3" + file,
      "--layout 1,2,3,4,5" + file,
      "--layout a,b,c,d" + file,
      "--layout -1,2,3,4" + file,
      "--layout 1,,3,4" + file,
      "--lines 3" + file, // page options need --layout
      "--layout 9,9,1,1 --lines x" + file,
      "--layout 9,9,1,1 --just 99999" + file,
      "--layout",
  };
  for (const std::string &args : cases) {
    const auto run = RunKardump(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.out, "") << args;
  }
}

TEST(ParseLayoutSize, ReadsFourNumbers) {
  LayoutRequest request;
  ASSERT_TRUE(ParseLayoutSize("640,480.5,7.25,13", request));
  EXPECT_DOUBLE_EQ(request.width, 640);
  EXPECT_DOUBLE_EQ(request.height, 480.5);
  EXPECT_DOUBLE_EQ(request.charWidth, 7.25);
  EXPECT_DOUBLE_EQ(request.lineHeight, 13);
  // The trailing comma makes a fifth, empty field. Standard number parsers can accept 'inf', but a
  // surface needs finite sizes.
  EXPECT_FALSE(ParseLayoutSize("640,480,7,13,", request));
  EXPECT_FALSE(ParseLayoutSize("", request));
  EXPECT_FALSE(ParseLayoutSize("inf,1,1,1", request));
}

} // namespace
} // namespace cantalo::kardump
