// The song tick heard at a moment, worked out from the manual-clock device's
// Position as the player reads it on its status ticks: the tempo map, the
// tempo factor and the lyric offset all move it.
#include "player/heardtick.h"

#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "player/songtime.h"
#include "support/tempdir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace cantalo {
namespace {

using testing::AsString;
using testing::MidiFile;
using testing::Track;
using namespace std::chrono_literals;

constexpr std::int16_t kDivision = 96;

// 120 beats a minute for the first two seconds (384 ticks), then 240.
TempoMap SongTempo() {
  TempoMap map;
  map.Append({500000, 0});
  map.Append({250000, 384});
  return map;
}

// The tick, with its fraction, at `us` song microseconds.
double ExactTick(const TempoMap &tempo, double us) {
  const std::int64_t tick =
      TickAtMicroseconds(tempo, kDivision, static_cast<std::int64_t>(us));
  const auto from = static_cast<double>(MicrosecondsAtTick(tempo, kDivision, tick));
  const auto to =
      static_cast<double>(MicrosecondsAtTick(tempo, kDivision, tick + 1));
  return static_cast<double>(tick) + (us - from) / (to - from);
}

struct Case {
  int tempoPercent;
  int lyricOffsetMs;
};

class ScoreHeardTick : public ::testing::TestWithParam<Case> {
protected:
  ScoreHeardTick() : device(messages, notice, FluidSynthOptions{}, output) {}

  QTemporaryDir dir;
  testing::RecordingMessageBox messages;
  SoundFontNotice notice;
  ManualClockOutput output;
  FluidSynthSequencer device;
  TempoMap tempo = SongTempo();
};

TEST_P(ScoreHeardTick, FollowsTheDevicesHeardPositionWithinFiveMilliseconds) {
  const Case c = GetParam();
  const std::string path = dir.filePath("song.mid").toStdString();
  testing::WriteFile(
      path, AsString(MidiFile(kDivision,
                              {Track().Tempo(0, 500000).Tempo(384, 250000).End(
                                   3000),
                               Track().NoteOn(0, 0, 60, 90).NoteOff(3000, 0, 60)
                                   .End(0)})));
  device.SetTimeFormat(SequencerTimeFormat::SongPointer);
  device.SetFileName(path);
  static_cast<void>(device.Command(SequencerCommand::Open));
  device.SetTempoPercent(c.tempoPercent);
  device.SetLyricOffset(c.lyricOffsetMs);
  device.SetUpdateInterval(1); // as the player plays
  const double factor = c.tempoPercent / 100.0;

  HeardTickClock clock(tempo, kDivision);
  const auto start = std::chrono::steady_clock::time_point{} + 1000s;
  EXPECT_FALSE(clock.TickAt(start));
  device.PressPlay();
  double worstMs = 0;
  for (int ms = 1; ms <= 3000; ++ms) {
    output.Advance(1);
    const auto now = start + std::chrono::milliseconds(ms);
    clock.Observe(now, device.Position(), device.TempoFactor());
    // A moment between status ticks, as a pitch frame's capture is.
    const auto moment = now + 500us;
    const double heardUs = (ms + 0.5 + c.lyricOffsetMs) * 1000.0 * factor;
    const double expected = ExactTick(tempo, heardUs);
    const auto tick = clock.TickAt(moment);
    ASSERT_TRUE(tick);
    // A tick's length in real milliseconds where the song is.
    const double tickMs =
        (expected < 384 ? 500.0 : 250.0) / kDivision / factor;
    // Also while the lyric offset spans the tempo change: the device shifts
    // through the song's tempo changes.
    if (ms > 200) { // once the first sixteenths set the pace
      worstMs = std::max(worstMs, std::abs(*tick - expected) * tickMs);
    }
  }
  EXPECT_LT(worstMs, 5.0);
  RecordProperty("worst_ms", std::to_string(worstMs));

  device.PressPause();
  clock.Reset();
  EXPECT_FALSE(clock.TickAt(start + 4s));
}

INSTANTIATE_TEST_SUITE_P(TempoAndOffset, ScoreHeardTick,
                         ::testing::Values(Case{100, 0}, Case{150, 0},
                                           Case{50, 0}, Case{100, 200},
                                           Case{150, -100}));

// A seek: the clock goes to the new position at once rather than running on
// from the old.
TEST(ScoreHeardTickJump, ASeekTakesTheNewPositionsStart) {
  TempoMap tempo;
  tempo.Append({500000, 0});
  HeardTickClock clock(tempo, kDivision);
  const auto t0 = std::chrono::steady_clock::time_point{} + 10s;
  clock.Observe(t0, 4, 1.0); // tick 96
  EXPECT_DOUBLE_EQ(*clock.TickAt(t0), 96);
  EXPECT_NEAR(*clock.TickAt(t0 + 500ms), 192, 1e-6);
  clock.Observe(t0 + 20ms, 40, 1.0); // sought to tick 960
  EXPECT_DOUBLE_EQ(*clock.TickAt(t0 + 20ms), 960);
  // Going on in the same sixteenth keeps the running estimate.
  clock.Observe(t0 + 30ms, 40, 1.0);
  EXPECT_NEAR(*clock.TickAt(t0 + 30ms), 960 + 10 * 96 / 500.0, 1e-3);
  // A stall: the estimate never runs past the position's sixteenth.
  clock.Observe(t0 + 400ms, 40, 1.0);
  EXPECT_LT(*clock.TickAt(t0 + 400ms), 984);
}

} // namespace
} // namespace cantalo
