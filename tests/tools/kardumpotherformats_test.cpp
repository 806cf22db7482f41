/*
 * Runs kardump on a MIDI file with lyric events but no second track, without and with
 * --other-formats, and checks that the option turns a refusal into a song.
 */
#include "support/tempdir.h"
#include "testkit/midibuilder.h"

#include "runkardump.h"

#include <gtest/gtest.h>

#include <string>

namespace cantalo::kardump {
namespace {

using testing::MidiBuilder;
using testing::TempDir;
using testing::Track;

std::string Quoted(const std::string &path) { return "'" + path + "'"; }

TEST(KardumpOtherFormats, ReadsLyricEventsOnlyWithTheOption) {
  TempDir dir;
  // A format 0 file has a single track, number 0, so the plain run looks for Track 1 in vain and
  // exits with 1. With the option, the track name becomes the first line of the song info.
  const auto path = dir.Write(
      "zero.mid",
      MidiBuilder()
          .Format(0)
          .AddTrack(
              Track().TrackName(0, "Zero").Lyric(0, "Hel").Lyric(5, "lo").End())
          .Build());
  const auto off = RunKardump(Quoted(path));
  EXPECT_EQ(off.status, 1);
  EXPECT_NE(off.out.find("Missing MIDI Track 1 in "), std::string::npos);

  const auto on = RunKardump("--other-formats " + Quoted(path));
  EXPECT_EQ(on.status, 0);
  EXPECT_NE(on.out.find("\"songInfo\": \"Zero\\r\\n\""), std::string::npos)
      << on.out;
  EXPECT_NE(on.out.find("\"text\": \"Hel\""), std::string::npos) << on.out;
  EXPECT_EQ(on.out.find("Missing MIDI"), std::string::npos) << on.out;
}

TEST(KardumpOtherFormats, NamesTheOptionInItsUsage) {
  const auto help = RunKardump("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--other-formats"), std::string::npos);
}

} // namespace
} // namespace cantalo::kardump
