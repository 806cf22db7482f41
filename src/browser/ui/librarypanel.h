#pragma once

#include "library/karaokestore.h"
#include "library/libraryscan.h"
#include "library/songlibrary.h"
#include "library/songqueue.h"
#include "platform/messagebox.h"
#include "platform/settingsbacking.h"
#include "settings/queuesettings.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace cantalo {

class Form1;

// Where the song library and the night's store live (the program's data
// folder), and how songs are read for the library.
struct LibraryFiles {
  std::string library;
  std::string store;
  SongReading reading;
};

// The song library, search and queue in the browser: the search box above
// the song list ("SearchBox"), its results in the song list's place
// ("SearchResults"), the "Add to queue" button ("AddToQueue", also the
// Insert key and a drop on the queue) and the queue panel to the right
// ("QueuePanel": the singer's name, the queue in order, the rotation, Remove
// and Clear; Ctrl+U shows or hides it). The library's folders are read on a
// thread of their own and followed while the program runs; Ctrl+L adds the
// folder shown, Ctrl+F goes to the search box. What is
// decided is plain logic (SongLibrary, SongQueue, KaraokeStore); this object
// is the wiring and the thread.
class LibraryPanel : public QObject {
  Q_OBJECT
public:
  LibraryPanel(Form1 &browser, SettingsBacking &settings, MessageBox &messages,
               LibraryFiles files);
  ~LibraryPanel() override;

  // The next song of the queue whose file is there, taken out of the queue
  // (each gone one skipped with a note on the browser); none when the queue
  // is empty. The browser then has it chosen.
  std::optional<QueueEntry> TakeNextSong();
  // A song taken by TakeNextSong that was not sung after all goes back to
  // the head of the queue, its singer next again.
  void PutBack(const QueueEntry &entry);
  // A song of the queue was sung: into the history, with the singer's
  // score when they were scored to its end.
  void Sung(const QueueEntry &entry, std::optional<int> score = std::nullopt);
  // How `singer` last sang the song at `path`; for no singer, the song's
  // own last way when "Queue"/"RememberSongWay" is on. None when nothing
  // is remembered.
  std::optional<SungWay> RememberedWay(const std::string &singer,
                                       const std::string &path);
  // Remembers how the song was sung: for the singer when named, and for
  // the song itself when "Queue"/"RememberSongWay" is on.
  void RememberWay(const std::string &singer, const std::string &path,
                   const SungWay &way);
  // The guide melody's channel picked for the song at `path`, kept for its
  // next opening; none when none was picked (or the store is not open).
  std::optional<int> PickedMelody(const std::string &path);
  void PickMelody(const std::string &path, int channel);
  bool AutoAdvance() const { return queueSettings_.autoAdvance; }
  int PauseSeconds() const { return queueSettings_.pauseSeconds; }
  const SongQueue &Queue() const { return queue_; }
  // Adds the chosen song, or the song list's selection, for the singer
  // named in the panel.
  void AddToQueue();
  // Ctrl+L: adds the folder the song list shows to the library, and reads it.
  void AddFolderShown();
  // Reads the library's folders again (new, changed and gone files).
  void Rescan();
  // Waits for a scan under way to end (tests, and the program's end).
  void WaitForScan();
  // The note on the operator's window (the queue skipping a gone song).
  QString Note() const;

signals:
  void ScanFinished();

private:
  void BuildControls();
  // The search box above the song list and its results in the list's place.
  void BuildSearch();
  // "Add to queue" in the row of the buttons; the song list's songs drag.
  void BuildAddButton();
  // Insert, Ctrl+L, Ctrl+U and Ctrl+F on the browser.
  void BuildShortcuts();
  // The queue panel: the singer's name, the queue, the rotation, the note,
  // Remove and Clear.
  void BuildQueuePanel();
  void Search(const QString &text);
  void CloseSearch();
  void ResultChosen(QListWidgetItem *item);
  void StartScan(std::vector<std::string> folders);
  void ScanDone(const ScanCounts &counts, const sql::Status &status,
                const std::vector<std::string> &listed);
  void Watch(const std::vector<std::string> &folders);
  // A library found damaged while in use: set aside, made anew, read again.
  void Rebuild(const sql::Status &status);
  void ShowQueue();
  // The songs sung last, newest first, each with its score when it had one.
  void ShowHistory();
  void SaveQueue();
  void ShowStatus();
  void SetNote(const QString &note);
  bool eventFilter(QObject *watched, QEvent *event) override;

  Form1 &browser_;
  SettingsBacking &settings_;
  MessageBox &messages_;
  LibraryFiles files_;
  SongLibrary library_;
  KaraokeStore store_;
  SongQueue queue_;
  QueueSettings queueSettings_;
  bool libraryOpen_ = false;
  bool storeOpen_ = false;

  QLineEdit *searchBox_ = nullptr;
  QListWidget *results_ = nullptr;
  QPushButton *addButton_ = nullptr;
  QWidget *panel_ = nullptr;
  QLineEdit *singer_ = nullptr;
  QListWidget *queueList_ = nullptr;
  QListWidget *history_ = nullptr;
  QLabel *rotation_ = nullptr;
  QLabel *note_ = nullptr;

  QFileSystemWatcher watcher_;
  QTimer rescanSoon_;
  std::jthread scan_;
  std::atomic<bool> stopScan_{false};
  std::atomic<std::int64_t> scanFound_{0};
  std::atomic<std::int64_t> scanDone_{0};
  bool scanning_ = false;
  bool rescanAgain_ = false;
  std::int64_t songCount_ = 0;
};

} // namespace cantalo
