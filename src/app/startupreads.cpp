#include "app/startupreads.h"

#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace cantalo {

namespace {

// Fontconfig reads its configuration and font caches once per process; a
// second reader while the first is at it would read them all again, so
// both wait for the one reading.
void ReadFontConfigurationOnce() {
  static std::once_flag read;
  std::call_once(read, [] { (void)FcInit(); });
}

} // namespace

std::jthread StartUpReads::ReadFontConfiguration() {
  return std::jthread(ReadFontConfigurationOnce);
}

StartUpReads::StartUpReads()
    : fonts_([] {
        ReadFontConfigurationOnce();
        // Listing the families reads the whole database.
        (void)QFontDatabase::families();
      }),
      icons_([] {
        // The first look-up reads the theme's index; the folder list's
        // open folder is the first icon the browser shows.
        (void)QIcon::fromTheme(QStringLiteral("folder-open"));
      }),
      imagePlugins_([] {
        // The style's own folder pictures, used where the theme has none,
        // are read by format detection, which first loads every
        // image-format plugin; listing the formats they read loads them.
        (void)QImageReader::supportedImageFormats();
      }) {}

StartUpReads::~StartUpReads() = default;

void StartUpReads::WaitForIcons() {
  for (std::jthread *reading : {&icons_, &imagePlugins_}) {
    if (reading->joinable()) {
      reading->join();
    }
  }
}

} // namespace cantalo
