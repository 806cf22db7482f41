// Opens the player on the selected song OPENINGS times in the whole program
// (the real device, on the silent output), playing a moment each time, and
// prints the heap in use (malloc's count of bytes handed out) and the
// resident memory every REPORT openings, then the growth per opening over
// the second half, when the first openings' caches are filled.
//
//   openings_bench [OPENINGS [REPORT [held]]]   (in a folder with a .kar file)
//
// With "held" the process ends at once after the openings, so that a heap
// profiler counts everything still held then as never freed.
#include "app/program.h"
#include "browser/ui/form1.h"
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/qt/filelistbox.h"
#include "platform/qt/mmcontrol.h"
#include "player/ui/form3.h"
#include "sound/soundparts.h"
#include "testkit/recordingmessagebox.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Resident memory in KB, from /proc/self/statm.
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The heap in use in KB.
long HeapKb() { return static_cast<long>(mallinfo2().uordblks / 1024); }

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const int openings = argc > 1 ? std::max(2, std::atoi(argv[1])) : 300;
  const int report = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
  const bool held = argc > 3 && std::string(argv[3]) == "held";
  cantalo::SetUpApplication();

  // Messages (the silent output's notice among them) are kept, not shown.
  cantalo::testing::RecordingMessageBox messages;
  cantalo::ProgramSeams seams;
  seams.messages = &messages;
  seams.makeDevice = [](cantalo::MessageBox &boxes,
                        cantalo::SoundFontNotice &notice,
                        const cantalo::FluidSynthOptions &chosen) {
    cantalo::FluidSynthOptions options = chosen;
    options.output = cantalo::AudioOutput::Silent;
    return cantalo::MakeSequencerDevice(
        std::make_unique<cantalo::FluidSynthSequencer>(boxes, notice, options));
  };
  // The sound's parts linked in, as the benchmark is not beside the module.
  seams.loadSound = [](std::string &) { return &cantalo::LinkedSoundParts(); };
  int shown = 0;
  // From each click on Play to its player shown (the song read, the first
  // page laid out).
  std::chrono::steady_clock::time_point clicked;
  std::vector<double> toShown;
  seams.playerShown = [&shown, &clicked, &toShown](cantalo::Form3 &player) {
    ++shown;
    toShown.push_back(std::chrono::duration<double, std::milli>(
                          std::chrono::steady_clock::now() - clicked)
                          .count());
    // Played a moment, then closed by its close box.
    QTimer::singleShot(0, &player, [&player] {
      if (auto *control =
              player.findChild<cantalo::MMControl *>("MMControl1")) {
        control->PlayButton()->click();
      }
      QTimer::singleShot(20, &player, [&player] { player.close(); });
    });
  };
  seams.endProgram = [] {};
  cantalo::Program program(seams);
  program.Start();

  std::vector<long> heap;
  std::vector<long> resident;
  QTimer::singleShot(200, [&] {
    cantalo::Form1 *browser = program.Browser();
    auto *play = browser != nullptr
                     ? browser->findChild<QPushButton *>("Command1(1)")
                     : nullptr;
    if (play == nullptr) {
      std::fputs("no browser\n", stderr);
      QApplication::exit(1);
      return;
    }
    // The first song in the folder.
    if (auto *files = browser->findChild<cantalo::FileListBox *>("File1");
        files != nullptr && files->count() > 0) {
      files->setCurrentRow(0);
    }
    std::printf("%8s %12s %12s\n", "opening", "heap KB", "resident KB");
    for (int opening = 1; opening <= openings; ++opening) {
      clicked = std::chrono::steady_clock::now();
      play->click();
      QApplication::processEvents();
      heap.push_back(HeapKb());
      resident.push_back(ResidentKb());
      if (opening % report == 0 || opening == 1) {
        std::printf("%8d %12ld %12ld\n", opening, heap.back(), resident.back());
      }
    }
    if (shown != openings) {
      std::fprintf(stderr, "the player opened %d times, not %d\n", shown,
                   openings);
      QApplication::exit(1);
      return;
    }
    std::vector<double> later(toShown.begin() + 1, toShown.end());
    std::sort(later.begin(), later.end());
    std::printf("play to player shown: first opening %.1f ms, later openings "
                "median %.1f ms\n",
                toShown.front(), later[later.size() / 2]);
    const std::size_t half = heap.size() / 2;
    const double count = static_cast<double>(heap.size() - 1 - half);
    std::printf("growth per opening over openings %zu..%zu: heap %.2f KB, "
                "resident %.2f KB\n",
                half + 1, heap.size(),
                static_cast<double>(heap.back() - heap[half]) / count,
                static_cast<double>(resident.back() - resident[half]) / count);
    std::fflush(stdout);
    if (held) {
      std::_Exit(0);
    }
    QApplication::exit(0);
  });
  return QApplication::exec();
}
