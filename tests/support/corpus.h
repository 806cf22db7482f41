#pragma once

// The folder of real karaoke files beside the checkout, for tests that read
// them. Tests skip with a clear message when it is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace cantalo::testing {

inline std::filesystem::path CorpusDir() { return CANTALO_CORPUS_DIR; }

// Every .kar and .mid file of the corpus, sorted; empty without the corpus.
inline std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto &entry :
       std::filesystem::directory_iterator(CorpusDir(), error)) {
    const auto ext = entry.path().extension();
    if (ext == ".kar" || ext == ".mid") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

} // namespace cantalo::testing

// Skips the current test when the corpus folder is absent.
#define CANTALO_REQUIRE_CORPUS()                                               \
  do {                                                                         \
    if (!std::filesystem::is_directory(::cantalo::testing::CorpusDir())) {     \
      GTEST_SKIP() << "corpus folder " << ::cantalo::testing::CorpusDir()      \
                   << " is absent; the real-file tests are skipped";           \
    }                                                                          \
  } while (false)
