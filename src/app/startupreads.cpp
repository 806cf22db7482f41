#include "app/startupreads.h"

#include <QAccessible>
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

StartUpReads::StartUpReads() {
  // The first window's show sets up the accessibility bridge, which
  // connects to the session bus; where there is none, D-Bus forks a helper
  // to start one. A thread in the middle of an allocation at that fork can
  // leave the helper stuck for good (a sanitizer's allocator is not safe
  // across fork), and the show waits for it. So the font configuration is
  // finished and the bridge set up before the threads start; the show then
  // finds the bridge ready.
  ReadFontConfigurationOnce();
  (void)QAccessible::isActive();
  fonts_ = std::jthread([] {
    // Listing the families reads the whole database.
    (void)QFontDatabase::families();
  });
  icons_ = std::jthread([] {
    // The first look-up reads the theme's index; the folder list's open
    // folder is the first icon the browser shows.
    (void)QIcon::fromTheme(QStringLiteral("folder-open"));
  });
  imagePlugins_ = std::jthread([] {
    // The style's own folder pictures, used where the theme has none, are
    // read by format detection, which first loads every image-format
    // plugin; listing the formats they read loads them.
    (void)QImageReader::supportedImageFormats();
  });
}

StartUpReads::~StartUpReads() = default;

void StartUpReads::WaitForIcons() {
  for (std::jthread *reading : {&icons_, &imagePlugins_}) {
    if (reading->joinable()) {
      reading->join();
    }
  }
}

} // namespace cantalo
