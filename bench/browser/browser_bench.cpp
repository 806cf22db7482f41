// The song browser reading folders of empty *.kar files: starting in a
// folder of N songs and opening one in the running browser, each against a
// plain listing of the same folder into one list widget in the same run.
// Offscreen.
#include "browser/form1.h"
#include "platform/apptitle.h"
#include "platform/fake/memorysettingsbacking.h"
#include "platform/fake/recordingmessagebox.h"
#include "platform/qt/dirlistbox.h"
#include "platform/qt/drivelistbox.h"
#include "settings/settingskeys.h"
#include "ui/drives.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <array>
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

void BM_StartPlainListing(benchmark::State &state) {
  const auto folders = Folders(static_cast<int>(state.range(0)));
  std::size_t which = 0;
  for (auto _ : state) {
    auto window = std::make_unique<QWidget>();
    auto *list = new QListWidget(window.get());
    (new QVBoxLayout(window.get()))->addWidget(list);
    PlainListing(*list, folders[which]);
    window->show();
    benchmark::DoNotOptimize(list->count());
    state.PauseTiming();
    window.reset();
    which = 1 - which;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartPlainListing)
    ->Arg(1000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

void BM_StartBrowser(benchmark::State &state) {
  const auto folders = Folders(static_cast<int>(state.range(0)));
  testing::MemorySettingsBacking settings;
  testing::RecordingMessageBox messages;
  DriveDirectories memory;
  std::size_t which = 0;
  for (auto _ : state) {
    auto browser = Browser(settings, messages, memory, folders[which]);
    benchmark::DoNotOptimize(browser->FileDirectory());
    state.PauseTiming();
    browser.reset();
    which = 1 - which;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartBrowser)
    ->Arg(1000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

void BM_OpenPlainListing(benchmark::State &state) {
  const auto folders = Folders(static_cast<int>(state.range(0)));
  QListWidget list;
  list.show();
  std::size_t which = 0;
  for (auto _ : state) {
    PlainListing(list, folders[which]);
    benchmark::DoNotOptimize(list.count());
    which = 1 - which;
  }
}
BENCHMARK(BM_OpenPlainListing)
    ->Arg(1000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

void BM_OpenFolderInBrowser(benchmark::State &state) {
  const auto folders = Folders(static_cast<int>(state.range(0)));
  testing::MemorySettingsBacking settings;
  testing::RecordingMessageBox messages;
  DriveDirectories memory;
  auto browser = Browser(settings, messages, memory, folders[1]);
  auto *dirs = browser->findChild<DirListBox *>(QStringLiteral("Dir1"));
  std::size_t which = 0;
  for (auto _ : state) {
    dirs->SetPath(folders[which]);
    benchmark::DoNotOptimize(browser->FileDirectory());
    which = 1 - which;
  }
}
BENCHMARK(BM_OpenFolderInBrowser)
    ->Arg(1000)
    ->Arg(20000)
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
