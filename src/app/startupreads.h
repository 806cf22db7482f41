#pragma once

#include <thread>

namespace cantalo {

// The two readings every start makes once for the whole process before the
// browser can show: the font database (the first window with text needs
// it) and the icon theme (the folder list's folder icons). On the
// user-interface thread they would come one after the other, after the
// windows' own work; here each runs on a thread of its own while the splash
// is built and put on the screen. Needs a QGuiApplication.
//
// The font database may be used from any thread at any time (its readers
// wait for it). The icon loader is not safe to share between threads, so
// no icon may be looked up on the user-interface thread until WaitForIcons
// has returned; nothing before the browser's controls looks one up.
class StartUpReads {
public:
  StartUpReads();
  // Waits for both readings.
  ~StartUpReads();
  StartUpReads(const StartUpReads &) = delete;
  StartUpReads &operator=(const StartUpReads &) = delete;

  // Returns once the icon theme has been read.
  void WaitForIcons();

private:
  std::jthread fonts_;
  std::jthread icons_;
};

} // namespace cantalo
