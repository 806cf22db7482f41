// The song browser reading folders of empty *.kar files: starting in a
// folder of N songs and opening one in the running browser, each against a
// plain listing of the same folder into one list widget, in alternation.
// Offscreen.
#include "browser/ui/form1.h"
#include "files/drivepaths.h"
#include "platform/apptitle.h"
#include "platform/qt/dirlistbox.h"
#include "platform/qt/drivelistbox.h"
#include "platform/qt/drives.h"
#include "settings/settingskeys.h"
#include "testkit/memorysettingsbacking.h"
#include "testkit/recordingmessagebox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <array>
#include <chrono>
#include <map>
#include <memory>

namespace cantalo {
namespace {

// Two folders of `songs` empty songs each, made once per size; iterations
// alternate between them so that each one opens a folder anew.
std::array<QString, 2> Folders(int songs) {
  static QTemporaryDir root;
  static std::map<int, std::array<QString, 2>> made;
  auto found = made.find(songs);
  if (found != made.end()) {
    return found->second;
  }
  std::array<QString, 2> folders;
  for (std::size_t which = 0; which < 2; ++which) {
    const QString name = QStringLiteral("%1-%2").arg(songs).arg(which);
    QDir(root.path()).mkpath(name);
    folders[which] = QDir::cleanPath(root.path() + "/" + name);
    for (int song = 0; song < songs; ++song) {
      QFile file(folders[which] + QStringLiteral("/Song %1.kar").arg(song));
      file.open(QIODevice::WriteOnly);
    }
  }
  made.emplace(songs, folders);
  return folders;
}

// The reference: the folder's songs, sorted as the song list sorts them.
void PlainListing(QListWidget &list, const QString &folder) {
  list.clear();
  list.addItems(QDir(folder).entryList({QStringLiteral("*.kar")}, QDir::Files,
                                       QDir::Name | QDir::IgnoreCase |
                                           QDir::LocaleAware));
}

std::unique_ptr<Form1> Browser(testing::MemorySettingsBacking &settings,
                               testing::RecordingMessageBox &messages,
                               DriveDirectories &memory,
                               const QString &folder) {
  settings.SetValue(kAppName, settings::kOptions, settings::kPath,
                    PathBytes(folder));
  auto browser = std::make_unique<Form1>(settings, messages, BrowserWindows{},
                                         Drives{MountedVolumes(), &memory});
  browser->Load(nullptr);
  return browser;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// Each iteration times the browser and then the plain listing on the same
// folder, so that the machine's drift falls on both; the benchmark's time is
// the browser's, the counters give the listing's and the ratio.
void Report(benchmark::State &state, double browser, double plain) {
  state.counters["plain_ms"] = benchmark::Counter(
      plain * 1000 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = browser / plain;
}

// Start-up in a folder: the browser built, loaded and shown, against a
// window with one list widget filled and shown.
void BM_StartInFolder(benchmark::State &state) {
  const auto folders = Folders(static_cast<int>(state.range(0)));
  testing::MemorySettingsBacking settings;
  testing::RecordingMessageBox messages;
  DriveDirectories memory;
  std::size_t which = 0;
  double browserTotal = 0;
  double plainTotal = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    auto browser = Browser(settings, messages, memory, folders[which]);
    benchmark::DoNotOptimize(browser->FileDirectory());
    const double browserTime = Seconds(start);
    browser.reset();

    start = Clock::now();
    auto window = std::make_unique<QWidget>();
    auto *list = new QListWidget(window.get());
    (new QVBoxLayout(window.get()))->addWidget(list);
    PlainListing(*list, folders[which]);
    window->show();
    benchmark::DoNotOptimize(list->count());
    plainTotal += Seconds(start);
    window.reset();

    browserTotal += browserTime;
    state.SetIterationTime(browserTime);
    which = 1 - which;
  }
  Report(state, browserTotal, plainTotal);
}
BENCHMARK(BM_StartInFolder)
    ->Arg(1000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Opening a folder in the running browser (as a double-click does) against
// a plain listing of it into a list widget on the screen.
void BM_OpenFolder(benchmark::State &state) {
  const auto folders = Folders(static_cast<int>(state.range(0)));
  testing::MemorySettingsBacking settings;
  testing::RecordingMessageBox messages;
  DriveDirectories memory;
  auto browser = Browser(settings, messages, memory, folders[1]);
  auto *dirs = browser->findChild<DirListBox *>(QStringLiteral("Dir1"));
  QListWidget list;
  list.show();
  std::size_t which = 0;
  double browserTotal = 0;
  double plainTotal = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    dirs->SetPath(folders[which]);
    benchmark::DoNotOptimize(browser->FileDirectory());
    const double browserTime = Seconds(start);

    start = Clock::now();
    PlainListing(list, folders[which]);
    benchmark::DoNotOptimize(list.count());
    plainTotal += Seconds(start);

    browserTotal += browserTime;
    state.SetIterationTime(browserTime);
    which = 1 - which;
  }
  Report(state, browserTotal, plainTotal);
}
BENCHMARK(BM_OpenFolder)
    ->Arg(1000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace cantalo

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
