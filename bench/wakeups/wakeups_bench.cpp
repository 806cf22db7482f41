// The whole program's wake-ups and CPU with the player open, per thread, in
// each state a user leaves it in: open but not played, playing, paused, and
// left open after the song's end. The real program (browser, player window,
// paced ticks, the FluidSynth device on the system's output: the sound
// server PULSE_SERVER names) opens SONG as a song named on the command line
// is opened; the states follow one another on timers of the player window.
// BENCH_SERVER_PID names the sound server, whose CPU is shown too.
//
//   wakeups_bench SONG [SECONDS [PLAY_SECONDS [noend]]]
//
// SECONDS (10) is each resting state's measure, PLAY_SECONDS (20) the
// playing one's; the song then plays on to its end unmeasured, and the
// state after the end is measured 2 s after it ("noend" after the seconds:
// not). Each state also names the window thread's timers that ran in it
// (their receivers' classes and names, with how often they ran).
#include "app/program.h"
#include "platform/apptitle.h"
#include "platform/qt/qtsettingsbacking.h"
#include "platform/qt/mmcontrol.h"
#include "player/ui/form3.h"
#include "sound/soundparts.h"
#include "testkit/recordingmessagebox.h"

#include <QApplication>
#include <QEvent>
#include <map>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "threadload.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using cantalo::bench::ThreadFigures;
using cantalo::bench::ThreadWatch;

// The timer events the window thread's objects get, by receiver.
class TimerCount final : public QObject {
public:
  TimerCount() { QCoreApplication::instance()->installEventFilter(this); }
  ~TimerCount() override {
    QCoreApplication::instance()->removeEventFilter(this);
  }
  TimerCount(const TimerCount &) = delete;
  TimerCount &operator=(const TimerCount &) = delete;
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Timer) {
      // A timer object is named by its owner and its period.
      QString name = Name(watched);
      if (const auto *timer = qobject_cast<QTimer *>(watched)) {
        name += QStringLiteral(" %1 ms of %2")
                    .arg(timer->interval())
                    .arg(watched->parent() != nullptr
                             ? Name(watched->parent())
                             : QStringLiteral("none"));
      }
      ++counts_[name];
    }
    return false;
  }
  void Print(double seconds) const {
    for (const auto &[receiver, count] : counts_) {
      std::printf("      timer of %-40s %7.1f a second\n",
                  receiver.toStdString().c_str(),
                  static_cast<double>(count) / seconds);
    }
  }

private:
  static QString Name(const QObject *object) {
    return QStringLiteral("%1 %2").arg(
        QString::fromLatin1(object->metaObject()->className()),
        object->objectName());
  }
  std::map<QString, long> counts_;
};

// One state's measure of the program, and of the server beside it.
class Measure {
public:
  Measure() : program_(getpid()) {
    if (const char *pid = std::getenv("BENCH_SERVER_PID")) {
      server_.emplace(static_cast<pid_t>(std::atoi(pid)));
    }
  }
  void Start() {
    program_.Start();
    if (server_) {
      server_->Start();
    }
  }
  void Print(const char *state, double seconds) {
    program_.Sample();
    const std::vector<ThreadFigures> threads = program_.Figures();
    std::printf("%-18s %8.1f wake-ups/s %7.3f %% of a core (whole program)\n",
                state,
                static_cast<double>(ThreadWatch::Switches(threads)) / seconds,
                ThreadWatch::CpuSeconds(threads) / seconds * 100);
    std::fputs(ThreadWatch::Describe(threads, seconds).c_str(), stdout);
    timers_.Print(seconds);
    if (server_) {
      server_->Sample();
      const std::vector<ThreadFigures> server = server_->Figures();
      std::printf("    %-16s %8.1f wake-ups/s %7.3f %% of a core\n",
                  "(sound server)",
                  static_cast<double>(ThreadWatch::Switches(server)) / seconds,
                  ThreadWatch::CpuSeconds(server) / seconds * 100);
    }
    std::fflush(stdout);
  }

private:
  ThreadWatch program_;
  std::optional<ThreadWatch> server_;
  TimerCount timers_;
};

// The player's states, one after another.
class States {
public:
  States(cantalo::Form3 &player, int seconds, int playSeconds, bool toTheEnd,
         const cantalo::testing::RecordingMessageBox &messages)
      : player_(&player), control_(player.findChild<cantalo::MMControl *>(
                              "MMControl1")),
        seconds_(seconds), playSeconds_(playSeconds), toTheEnd_(toTheEnd),
        messages_(messages) {}

  void Run() {
    if (control_ == nullptr) {
      std::fputs("no transport\n", stderr);
      std::fflush(stderr);
      std::_Exit(1);
    }
    // A song named on the command line may start at once: it rests first.
    if (control_->PauseButton()->isEnabled()) {
      control_->PauseButton()->click();
    }
    After(1000, [this] { Measured("open, not played", seconds_, [this] {
      control_->PlayButton()->click();
      After(1000, [this] { Measured("playing", playSeconds_, [this] {
        control_->PauseButton()->click();
        After(1000, [this] { Measured("paused", seconds_, [this] {
          if (!toTheEnd_) {
            Done();
            return;
          }
          control_->PlayButton()->click();
          WaitForTheEnd();
        }); });
      }); });
    }); });
  }

private:
  void After(int milliseconds, std::function<void()> then) {
    QTimer::singleShot(milliseconds, player_, std::move(then));
  }
  void Measured(const char *state, int seconds, std::function<void()> then) {
    auto measure = std::make_shared<Measure>();
    measure->Start();
    After(seconds * 1000, [measure, state, seconds, then] {
      measure->Print(state, seconds);
      then();
    });
  }
  // Unmeasured: a look twice a second until play is enabled again.
  void WaitForTheEnd() {
    After(500, [this] {
      if (!control_->PlayButton()->isEnabled()) {
        WaitForTheEnd();
        return;
      }
      After(2000, [this] {
        Measured("after the end", seconds_, [this] { Done(); });
      });
    });
  }

  // Ends the process at once: the figures are out, and the player's
  // nested event loop need not unwind.
  void Done() {
    for (const auto &message : messages_.messages) {
      std::fprintf(stderr, "message: %s\n", message.text.c_str());
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
  }

  QPointer<cantalo::Form3> player_;
  cantalo::MMControl *control_;
  int seconds_;
  int playSeconds_;
  bool toTheEnd_;
  const cantalo::testing::RecordingMessageBox &messages_;
};

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fputs("usage: wakeups_bench SONG [SECONDS [PLAY_SECONDS [noend]]]\n",
               stderr);
    return 2;
  }
  const std::string song = argv[1];
  const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  const int playSeconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
  const bool toTheEnd = argc <= 4 || std::string(argv[4]) != "noend";
  cantalo::SetUpApplication();
  // Songs named .mid are played too (the corpus names most so).
  if (!cantalo::QtSettingsBacking()
           .SetValue(cantalo::kAppName, "Lyrics", "OtherFormats", "True")
           .Ok()) {
    std::fputs("the settings cannot be written\n", stderr);
    return 1;
  }

  cantalo::testing::RecordingMessageBox messages;
  cantalo::ProgramSeams seams;
  seams.messages = &messages;
  // The sound's parts linked in, as the module the program loads holds them.
  seams.loadSound = [](std::string &) { return &cantalo::LinkedSoundParts(); };
  std::unique_ptr<States> states;
  seams.playerShown = [&](cantalo::Form3 &player) {
    std::printf("%s\n", song.c_str());
    std::fflush(stdout);
    states = std::make_unique<States>(player, seconds, playSeconds, toTheEnd,
                                      messages);
    QTimer::singleShot(0, &player, [&states] { states->Run(); });
  };
  seams.endProgram = [] {};
  cantalo::Program program(seams);
  program.Start(song);
  return QApplication::exec();
}
