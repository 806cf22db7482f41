// Cost of the Automatic encoding against Windows-1252: the largest corpus
// song read from its file, its encoding chosen, and its lines built and
// wrapped on the Qt surface (offscreen), which decodes as it measures. The
// goal is Automatic at most 1.2 times Windows-1252.
#include "layout/wraplines.h"
#include "platform/messagebox.h"
#include "platform/qt/qtsurface.h"
#include "platform/qt/textdecoder.h"
#include "encoding/textdetection.h"
#include "song/songreader.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace cantalo {
namespace {

class QuietMessages final : public MessageBox {
public:
  void Show(const std::string &, const std::string &, MessageIcon) override {}
};

// The largest corpus file the reader takes; empty without the corpus.
std::string LargestSong() {
  std::string best;
  std::uintmax_t bestSize = 0;
  std::error_code error;
  for (const auto &entry :
       std::filesystem::directory_iterator(CANTALO_CORPUS_DIR, error)) {
    QuietMessages messages;
    SyllableArray syllables;
    std::int16_t division = 0;
    TempoMap tempoMap;
    const std::string path = entry.path().string();
    if (entry.file_size() > bestSize &&
        ReadSong(path, syllables, division, tempoMap, messages).Ok()) {
      best = path;
      bestSize = entry.file_size();
    }
  }
  return best;
}

void LoadAndLayOut(benchmark::State &state, TextEncoding chosen) {
  static const std::string path = LargestSong();
  if (path.empty()) {
    state.SkipWithError("the corpus folder is absent");
    return;
  }
  QtSurface surface;
  surface.resize(540, 360);
  surface.SetFont({"DejaVu Sans", 14, false, false});
  QuietMessages messages;
  for (auto _ : state) {
    SyllableArray syllables;
    std::int16_t division = 0;
    TempoMap tempoMap;
    ReadSong(path, syllables, division, tempoMap, messages);
    surface.SetTextDecoder(TextDecoder(SongTextEncoding(chosen, syllables)));
    LyricLineArray sourceLines;
    LyricLineArray displayLines;
    std::int16_t lineIndex = 0;
    BuildSourceLines(syllables, sourceLines);
    WrapLines(surface, syllables, sourceLines, displayLines, lineIndex, 1);
    benchmark::DoNotOptimize(displayLines);
  }
  state.SetLabel(std::filesystem::path(path).filename().string());
}

void BM_LoadAndLayOutWindows1252(benchmark::State &state) {
  LoadAndLayOut(state, TextEncoding::Windows1252);
}
void BM_LoadAndLayOutAutomatic(benchmark::State &state) {
  LoadAndLayOut(state, TextEncoding::Automatic);
}
BENCHMARK(BM_LoadAndLayOutWindows1252)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAndLayOutAutomatic)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace cantalo

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
