#pragma once

#include <thread>

namespace cantalo {

// The readings every start makes once for the whole process before the
// browser can show: the font configuration and database (the first window
// with text needs them), the icon theme (the folder list's folder icons)
// and the image-format plugins (the folder icons' pictures). On the
// user-interface thread they would come one after the other, after the
// windows' own work; here each runs on a thread of its own while the
// toolkit starts and the splash is built and put on the screen.
//
// The font configuration and the font database may be used from any thread
// at any time (their readers wait for them). The icon loader is not safe to
// share between threads, so no icon may be looked up on the user-interface
// thread until WaitForIcons has returned; the first is the folder list's,
// as the browser loads (its controls look none up when they are built).
class StartUpReads {
public:
  // Reads the font configuration on a thread of its own; needs nothing of
  // the toolkit, so it may start before the application object.
  static std::jthread ReadFontConfiguration();

  // Finishes the font configuration and sets up the accessibility bridge
  // (both on this thread, before any other starts), then reads the font
  // database, the icon theme and the image plugins. Needs a
  // QGuiApplication.
  StartUpReads();
  // Waits for all readings.
  ~StartUpReads();
  StartUpReads(const StartUpReads &) = delete;
  StartUpReads &operator=(const StartUpReads &) = delete;

  // Returns once the icon theme and the image plugins have been read.
  void WaitForIcons();

private:
  std::jthread fonts_;
  std::jthread icons_;
  std::jthread imagePlugins_;
};

} // namespace cantalo
