#include "app/startupreads.h"

#include <QFontDatabase>
#include <QIcon>

namespace cantalo {

StartUpReads::StartUpReads()
    : fonts_([] {
        // Listing the families reads the whole database.
        (void)QFontDatabase::families();
      }),
      icons_([] {
        // The first look-up reads the theme's index; the folder list's
        // open folder is the first icon the browser shows.
        (void)QIcon::fromTheme(QStringLiteral("folder-open"));
      }) {}

StartUpReads::~StartUpReads() = default;

void StartUpReads::WaitForIcons() {
  if (icons_.joinable()) {
    icons_.join();
  }
}

} // namespace cantalo
