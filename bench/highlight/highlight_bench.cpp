// The highlight on the screen, seen from outside the program: the player
// window plays a song on the FluidSynth device (silent output) under an X
// server, while a thread of this process grabs the lyric area from the X
// server (shared-memory images, about 400 a second) and notes when the
// highlight box moves. Each syllable's first lit frame is compared with its
// time in the song: the song-pointer position it falls due at, turned into
// milliseconds through the tempo map, from the start of the play (the start
// taken as the median of the moments the device's position reached each
// syllable, less the song time: this takes out the output's constant
// latency, which is 0 on the silent output). HIGHLIGHT_OUTPUT=system plays
// through the system's sound server instead of the silent output.
//
// Rounds alternate between the device's own ticks ("device") and the
// program's paced ticks ("paced", PacedTicksDevice over the same device),
// each round playing the first SECONDS of each song.
//
//   highlight_bench ROUNDS SECONDS SONG...
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/fluidsynth/soundfontnotice.h"
#include "platform/qt/mmcontrol.h"
#include "platform/steadyclock.h"
#include "player/pacedticks.h"
#include "player/player.h"
#include "player/ui/form3.h"
#include "player/ui/qtpacertimers.h"
#include "testkit/memorysettingsbacking.h"

#include "benchsupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace cantalo {
namespace {

using WallClock = std::chrono::steady_clock;

using bench::Ms;
using bench::Percentile;


// The song time of `tick` in ms, through the tempo map.
double SongMs(const PlayerState &state, std::int64_t tick) {
  double ms = 0;
  std::int64_t at = 0;
  double usPerQuarter = 500000;
  for (int i = 1; i <= state.tempoMap.Upper(); ++i) {
    const TempoEntry &entry = state.tempoMap[i];
    if (entry.tick >= tick) {
      break;
    }
    ms += static_cast<double>(entry.tick - at) * usPerQuarter / 1000.0 /
          state.division;
    at = entry.tick;
    usPerQuarter = entry.usPerQuarter;
  }
  return ms + static_cast<double>(tick - at) * usPerQuarter / 1000.0 /
                  state.division;
}

// Between the device and the core: when each tick draws syllables.
class TickWatch final : public SequencerListener {
public:
  TickWatch(PlayerCore &core, const PlayerState &state,
            std::vector<WallClock::time_point> &drawn)
      : core_(core), state_(state), drawn_(drawn) {}
  void PlayRequested() override { core_.PlayRequested(); }
  void PauseRequested() override { core_.PauseRequested(); }
  void RewindRequested() override { core_.RewindRequested(); }
  TickNeed NextTickNeed() const override { return core_.NextTickNeed(); }
  void StatusUpdate() override {
    const std::int32_t before = std::max(1, state_.syllableIndex);
    core_.StatusUpdate();
    ++ticks;
    const auto now = WallClock::now();
    const auto last = static_cast<std::int32_t>(drawn_.size()) - 1;
    for (std::int32_t s = before; s < state_.syllableIndex && s <= last; ++s) {
      if (drawn_[static_cast<std::size_t>(s)] == WallClock::time_point{}) {
        drawn_[static_cast<std::size_t>(s)] = now;
      }
    }
  }
  long ticks = 0;

private:
  PlayerCore &core_;
  const PlayerState &state_;
  std::vector<WallClock::time_point> &drawn_;
};

// Grabs a rectangle of the screen from the X server until stopped, noting
// each moment the highlight box's extent changes.
class HighlightCapture {
public:
  using Extent = std::tuple<int, int, int, int>;
  struct Change {
    WallClock::time_point at;
    Extent extent;
  };

  HighlightCapture(int x, int y, int width, int height, unsigned rgb)
      : x_(x), y_(y), width_(width), height_(height), rgb_(rgb) {}

  bool Start() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr || !XShmQueryExtension(display_)) {
      return false;
    }
    const int screen = DefaultScreen(display_);
    image_ = XShmCreateImage(display_, DefaultVisual(display_, screen),
                             static_cast<unsigned>(DefaultDepth(display_, screen)),
                             ZPixmap, nullptr, &shm_,
                             static_cast<unsigned>(width_),
                             static_cast<unsigned>(height_));
    if (image_ == nullptr) {
      return false;
    }
    shm_.shmid = shmget(IPC_PRIVATE,
                        static_cast<std::size_t>(image_->bytes_per_line) *
                            static_cast<std::size_t>(image_->height),
                        IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char *>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display_, &shm_);
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  void Stop() {
    running_ = false;
    if (thread_.joinable()) {
      thread_.join();
    }
    if (display_ != nullptr) {
      if (image_ != nullptr) {
        XShmDetach(display_, &shm_);
        XDestroyImage(image_);
        shmdt(shm_.shmaddr);
      }
      XCloseDisplay(display_);
    }
  }

  std::vector<Change> changes;
  long frames = 0;
  double seconds = 0;

private:
  void Run() {
    const Window root = DefaultRootWindow(display_);
    Extent previous{-1, -1, -1, -1};
    const auto begin = WallClock::now();
    auto next = begin;
    constexpr auto kPeriod = std::chrono::microseconds(2500);
    while (running_) {
      XShmGetImage(display_, root, image_, x_, y_, AllPlanes);
      const auto at = WallClock::now();
      ++frames;
      int minX = width_, minY = height_, maxX = -1, maxY = -1;
      for (int row = 0; row < height_; row += 2) {
        for (int column = 0; column < width_; column += 2) {
          if ((XGetPixel(image_, column, row) & 0xFFFFFF) == rgb_) {
            minX = std::min(minX, column);
            maxX = std::max(maxX, column);
            minY = std::min(minY, row);
            maxY = std::max(maxY, row);
          }
        }
      }
      const Extent extent{minX, minY, maxX, maxY};
      if (extent != previous) {
        changes.push_back({at, extent});
        previous = extent;
      }
      next += kPeriod;
      if (next > WallClock::now()) {
        std::this_thread::sleep_until(next);
      } else {
        next = WallClock::now();
      }
    }
    seconds = Ms(begin, WallClock::now()) / 1000;
  }

  int x_, y_, width_, height_;
  unsigned rgb_;
  Display *display_ = nullptr;
  XImage *image_ = nullptr;
  XShmSegmentInfo shm_{};
  std::atomic<bool> running_{false};
  std::thread thread_;
};

struct Figures {
  std::vector<double> litMs;    // first lit frame - song time
  std::vector<double> drawnMs;  // drawn into the surface - song time
  double captureHz = 0;
  double ticksPerSecond = 0;
  std::string output;
  bool ok = false;
};

Figures Play(const std::string &song, bool paced, int seconds) {
  Figures figures;
  bench::PrintedMessages messages;
  testing::MemorySettingsBacking store;
  SteadyClock clock;
  FluidSynthOptions options;
  // HIGHLIGHT_OUTPUT=system: through the system's sound server.
  const char *chosen = std::getenv("HIGHLIGHT_OUTPUT");
  options.output = chosen != nullptr && std::string(chosen) == "system"
                       ? AudioOutput::System
                       : AudioOutput::Silent;
  SoundFontNotice notice;
  auto owned = std::make_unique<FluidSynthSequencer>(messages, notice, options);
  FluidSynthSequencer &raw = *owned;
  figures.output = raw.OutputName();
  std::unique_ptr<Sequencer> device = std::move(owned);
  if (paced) {
    device = std::make_unique<PacedTicksDevice>(
        std::move(device), std::make_unique<QtPacerTimers>());
  }
  Form3 form(store, messages, *device, clock);
  const std::filesystem::path path(song);
  if (form.Load({path.parent_path().string(), path.filename().string(), "",
                 LyricsSettings{}})
          .Code() != Outcome::kDone) {
    return figures;
  }
  const PlayerState &state = form.State();
  const int last = state.syllables.Upper() - 1;
  std::vector<WallClock::time_point> drawn(static_cast<std::size_t>(last + 1));
  TickWatch ticks(form.Core(), state, drawn);
  device->SetListener(&ticks);
  form.show();
  {
    QEventLoop settle;
    QTimer::singleShot(700, &settle, &QEventLoop::quit);
    settle.exec();
  }
  QWidget *picture = form.findChild<QWidget *>("Picture1");
  const QPoint corner = picture->mapToGlobal(QPoint(0, 0));
  const Colour high = state.options.highlightColor;
  const unsigned rgb = ((high & 0xFF) << 16) | (high & 0xFF00) |
                       ((high >> 16) & 0xFF);
  const qreal ratio = picture->devicePixelRatioF();
  HighlightCapture capture(static_cast<int>(corner.x() * ratio),
                           static_cast<int>(corner.y() * ratio),
                           static_cast<int>(picture->width() * ratio),
                           static_cast<int>(picture->height() * ratio), rgb);
  if (!capture.Start()) {
    std::fputs("cannot grab the screen (no X server with MIT-SHM)\n", stderr);
    return figures;
  }

  // When the device's position first reached each value, for the start.
  std::vector<std::pair<WallClock::time_point, std::int32_t>> seen;
  std::mutex seenMutex;
  std::atomic<bool> watching{true};
  std::thread watcher([&] {
    std::int32_t previous = -1;
    while (watching) {
      const std::int32_t position = raw.Position();
      if (position != previous) {
        std::lock_guard lock(seenMutex);
        seen.emplace_back(WallClock::now(), position);
        previous = position;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });

  const auto start = WallClock::now();
  form.findChild<MMControl *>("MMControl1")->PlayButton()->click();
  QEventLoop playing;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (raw.Mode() != SequencerMode::Playing ||
        Ms(start, WallClock::now()) > seconds * 1000.0) {
      playing.quit();
    }
  });
  poll.start(50);
  playing.exec();
  const double played = Ms(start, WallClock::now()) / 1000;
  watching = false;
  watcher.join();
  capture.Stop();
  form.close();
  figures.captureHz = static_cast<double>(capture.frames) / capture.seconds;
  figures.ticksPerSecond = static_cast<double>(ticks.ticks) / played;

  // The play's start in wall time: each syllable's moment of reaching, less
  // its song time; the median of those.
  std::vector<double> origins;
  std::vector<double> dueMs(static_cast<std::size_t>(last + 1), -1);
  for (int s = 1; s <= last; ++s) {
    const std::int32_t due = SongPointer(state.syllables[s].tick, state.division);
    dueMs[static_cast<std::size_t>(s)] =
        SongMs(state, std::int64_t{due} * state.division / 4 +
                          ((std::int64_t{due} * state.division) % 4 != 0));
    const auto reached = std::find_if(seen.begin(), seen.end(),
                                      [&](auto &p) { return p.second >= due; });
    if (reached != seen.end() && drawn[static_cast<std::size_t>(s)] !=
                                     WallClock::time_point{}) {
      origins.push_back(Ms(start, reached->first) -
                        dueMs[static_cast<std::size_t>(s)]);
    }
  }
  const double origin = Percentile(origins, 0.5);
  for (int s = 1; s <= last; ++s) {
    const auto drawnAt = drawn[static_cast<std::size_t>(s)];
    if (drawnAt == WallClock::time_point{}) {
      continue;
    }
    const double songAt = origin + dueMs[static_cast<std::size_t>(s)];
    figures.drawnMs.push_back(Ms(start, drawnAt) - songAt);
    const auto lit = std::find_if(
        capture.changes.begin(), capture.changes.end(),
        [&](const HighlightCapture::Change &c) { return c.at >= drawnAt; });
    if (lit != capture.changes.end()) {
      figures.litMs.push_back(Ms(start, lit->at) - songAt);
    }
  }
  figures.ok = !figures.litMs.empty();
  return figures;
}

} // namespace
} // namespace cantalo

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fputs("usage: highlight_bench ROUNDS SECONDS SONG...\n", stderr);
    return 2;
  }
  const int rounds = std::max(1, std::atoi(argv[1]));
  const int seconds = std::max(1, std::atoi(argv[2]));
  std::printf("%-28s %-7s %5s %9s %9s %9s %9s %9s %8s\n", "song", "ticks",
              "round", "syllables", "lit med", "lit p99", "drawn med",
              "drawn p99", "ticks/s");
  for (int round = 1; round <= rounds; ++round) {
    for (int song = 3; song < argc; ++song) {
      for (const bool paced : {false, true}) {
        const cantalo::Figures f = cantalo::Play(argv[song], paced, seconds);
        if (!f.ok) {
          std::fprintf(stderr, "%s: no figures\n", argv[song]);
          continue;
        }
        std::printf("%-28s %-7s %5d %9zu %9.2f %9.2f %9.2f %9.2f %8.0f  "
                    "(grabbed at %.0f Hz, %s)\n",
                    std::filesystem::path(argv[song]).filename().c_str(),
                    paced ? "paced" : "device", round, f.litMs.size(),
                    cantalo::bench::Percentile(f.litMs, 0.5),
                    cantalo::bench::Percentile(f.litMs, 0.99),
                    cantalo::bench::Percentile(f.drawnMs, 0.5),
                    cantalo::bench::Percentile(f.drawnMs, 0.99), f.ticksPerSecond,
                    f.captureHz, f.output.c_str());
        std::fflush(stdout);
      }
    }
  }
  return 0;
}
