/*
 * Puts song search, a singing queue and a list of the songs sung into the browser window, and
 * keeps the library up to date with a background scan. Typed text goes through Search to the
 * result list, and AddToQueue turns a result or a listed song into a queue entry. Queue changes
 * end in SaveQueue, which stores the queue and redraws it. Scans run in a cycle: Rescan reads the
 * folder list, StartScan runs the thread, ScanDone takes the result back on the window's thread
 * and sets the folder watches, and a watched change leads to Rescan again.
 */
#include "browser/ui/librarypanel.h"

#include "browser/ui/form1.h"
#include "platform/qt/drivelistbox.h"
#include "platform/qt/filelistbox.h"
#include "platform/qt/qttext.h"
#include "score/scorer.h"
#include "settings/settingsstore.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <chrono>
#include <filesystem>

namespace cantalo {

namespace {

// The most search results shown.
constexpr int kMostResults = 500;
// The queue panel's width, in twips.
constexpr int kPanelTwips = 3600;
// The songs sung the panel lists, the newest.
constexpr int kHistoryShown = 50;
constexpr int kPathRole = Qt::UserRole;

// Paths are kept in list items as raw bytes, not as a QString, so a file name that is not valid
// UTF-8 comes back from FromBytes unchanged and still names the same file.
QByteArray Bytes(const std::string &text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromBytes(const QVariant &value) {
  const QByteArray bytes = value.toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString Utf8(const std::string &text) { return QString::fromStdString(text); }

// Title "Song" with author "Band" gives "Song – Band"; without an author the dash is left out too.
QString HitText(const std::string &title, const std::string &author) {
  return author.empty()
             ? Utf8(title)
             : Utf8(title) + QStringLiteral(" \u2013 ") + Utf8(author);
}

} // namespace

// The browser is the QObject parent and so deletes the panel. The library and the store are opened
// before the controls are built, because the Show methods query them and test libraryOpen_ and
// storeOpen_. When either fails to open, its flag stays false and the methods that need it do
// without.
LibraryPanel::LibraryPanel(Form1 &browser, SettingsBacking &settings,
                           MessageBox &messages, LibraryFiles files)
    : QObject(&browser), browser_(browser), settings_(settings),
      messages_(messages), files_(std::move(files)) {
  (void)ReadQueueSettings(settings_, queueSettings_);
  const sql::Opening opened = library_.Open(files_.library);
  libraryOpen_ = opened.status.Ok();
  // Tested before the plain failure, so that at most one message about the library appears, and a
  // file set aside is reported whether or not the opening then succeeded.
  if (!opened.setAside.empty()) {
    messages_.Show(LibrarySetAsideMessage(opened), "",
                   MessageIcon::Exclamation);
  } else if (!libraryOpen_) {
    messages_.Show(
        "The song library cannot be opened: " + opened.status.message + ".", "",
        MessageIcon::Exclamation);
  }
  const sql::Opening store = store_.Open(files_.store);
  storeOpen_ = store.status.Ok();
  if (!store.setAside.empty()) {
    messages_.Show("The queue and history file could not be read (" +
                       store.reason + "). It was set aside as " +
                       store.setAside +
                       "; the queue was kept where it could be read.",
                   "", MessageIcon::Exclamation);
  }
  if (storeOpen_) {
    (void)store_.LoadQueue(queue_);
  }
  BuildControls();
  ShowQueue();
  ShowHistory();
  // A queue left from an earlier run brings its panel up at once.
  if (!queue_.Empty()) {
    browser_.ShowSidePanel(true);
  }
  // Each directory change starts this single-shot timer again, so a burst of changes, such as a
  // folder being copied in, leads to one Rescan a second after the last of them.
  rescanSoon_.setSingleShot(true);
  rescanSoon_.setInterval(1000);
  connect(&rescanSoon_, &QTimer::timeout, this, &LibraryPanel::Rescan);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &rescanSoon_,
          qOverload<>(&QTimer::start));
  Rescan();
}

// The scan thread uses this object's atomics, so it must end before they go. They are declared
// after scan_ and would be destroyed before it, so its own joining destructor would come too late;
// the flag is also set first, to ask the scan to stop early.
LibraryPanel::~LibraryPanel() {
  stopScan_ = true;
  if (scan_.joinable()) {
    scan_.join();
  }
}

// The order matters: BuildShortcuts connects to searchBox_, SetSidePanel needs the panel_ that
// BuildQueuePanel makes, and ShowStatus writes into the search box.
void LibraryPanel::BuildControls() {
  BuildSearch();
  BuildAddButton();
  BuildShortcuts();
  BuildQueuePanel();
  browser_.SetSidePanel(panel_, kPanelTwips);
  ShowStatus();
}

void LibraryPanel::BuildSearch() {
  searchBox_ = new QLineEdit;
  searchBox_->setObjectName(QStringLiteral("SearchBox"));
  searchBox_->setClearButtonEnabled(true);
  browser_.AddAboveSongList(searchBox_, 5100, 1275, 2835, 285);
  searchBox_->installEventFilter(this);
  connect(searchBox_, &QLineEdit::textChanged, this, &LibraryPanel::Search);

  results_ = new QListWidget;
  results_->setObjectName(QStringLiteral("SearchResults"));
  results_->setDragEnabled(true);
  browser_.AddInSongListPlace(results_);
  results_->hide();
  results_->installEventFilter(this);
  connect(results_, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem *item) { ResultChosen(item); });
  // Plays whatever the browser has chosen. The activated row was made current first, so
  // ResultChosen has already passed its path on.
  connect(results_, &QListWidget::itemActivated, this,
          [this] { browser_.PlayChosenSong(); });
}

void LibraryPanel::BuildAddButton() {
  addButton_ = new QPushButton(tr("Add to queue"));
  addButton_->setObjectName(QStringLiteral("AddToQueue"));
  addButton_->setToolTip(tr("Adds the selected song to the queue (Insert)"));
  browser_.AddInButtonRow(addButton_, 1215, 1455);
  connect(addButton_, &QPushButton::clicked, this, &LibraryPanel::AddToQueue);
  browser_.SongList()->setDragEnabled(true);
}

void LibraryPanel::BuildShortcuts() {
  auto *add = new QShortcut(QKeySequence(Qt::Key_Insert), &browser_);
  connect(add, &QShortcut::activated, this, &LibraryPanel::AddToQueue);
  auto *addFolder =
      new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), &browser_);
  connect(addFolder, &QShortcut::activated, this,
          &LibraryPanel::AddFolderShown);
  // Ctrl+U shows the queue panel, or hides it.
  auto *showQueue =
      new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_U), &browser_);
  connect(showQueue, &QShortcut::activated, this,
          [this] { browser_.ShowSidePanel(!panel_->isVisible()); });
  auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &browser_);
  connect(find, &QShortcut::activated, searchBox_,
          [this] { searchBox_->setFocus(); });
}

void LibraryPanel::BuildQueuePanel() {
  panel_ = new QWidget;
  panel_->setObjectName(QStringLiteral("QueuePanel"));
  auto *layout = new QVBoxLayout(panel_);
  layout->addWidget(new QLabel(tr("Queue")));
  singer_ = new QLineEdit;
  singer_->setObjectName(QStringLiteral("SingerName"));
  singer_->setPlaceholderText(tr("Singer"));
  layout->addWidget(singer_);
  queueList_ = new QListWidget;
  queueList_->setObjectName(QStringLiteral("QueueList"));
  queueList_->setDragEnabled(true);
  queueList_->setAcceptDrops(true);
  queueList_->setDropIndicatorShown(true);
  queueList_->setDragDropMode(QAbstractItemView::DragDrop);
  // Two filters are needed: drag and drop events reach the list's viewport, while key presses
  // reach the list itself.
  queueList_->viewport()->installEventFilter(this);
  queueList_->installEventFilter(this);
  layout->addWidget(queueList_, 1);
  rotation_ = new QLabel;
  rotation_->setObjectName(QStringLiteral("RotationOrder"));
  rotation_->setWordWrap(true);
  layout->addWidget(rotation_);
  note_ = new QLabel;
  note_->setObjectName(QStringLiteral("QueueNote"));
  note_->setWordWrap(true);
  layout->addWidget(note_);
  auto *buttons = new QHBoxLayout;
  auto *remove = new QPushButton(tr("Remove"));
  remove->setObjectName(QStringLiteral("RemoveFromQueue"));
  auto *clear = new QPushButton(tr("Clear"));
  clear->setObjectName(QStringLiteral("ClearQueue"));
  buttons->addWidget(remove);
  buttons->addWidget(clear);
  layout->addLayout(buttons);
  connect(remove, &QPushButton::clicked, this, [this] {
    if (queue_.Remove(static_cast<std::size_t>(queueList_->currentRow()))) {
      SaveQueue();
    }
  });
  connect(clear, &QPushButton::clicked, this, [this] {
    queue_.Clear();
    SaveQueue();
  });
  // The songs sung, with their scores.
  layout->addWidget(new QLabel(QStringLiteral("Sung")));
  history_ = new QListWidget;
  history_->setObjectName(QStringLiteral("HistoryList"));
  layout->addWidget(history_, 1);
}

// Returning true ends the event here; anything not handled goes on to the widget as usual.
bool LibraryPanel::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    // Escape is taken only while results are showing; otherwise it keeps its normal meaning in the
    // window.
    if ((watched == searchBox_ || watched == results_) &&
        key->key() == Qt::Key_Escape && results_->isVisible()) {
      CloseSearch();
      return true;
    }
    if (watched == searchBox_ && key->key() == Qt::Key_Down &&
        results_->isVisible() && results_->count() > 0) {
      results_->setFocus();
      // A row that is already current is kept. Otherwise making the first one current also chooses
      // its song, through ResultChosen.
      if (results_->currentRow() < 0) {
        results_->setCurrentRow(0);
      }
      return true;
    }
    if (watched == queueList_ && key->key() == Qt::Key_Delete) {
      if (queue_.Remove(static_cast<std::size_t>(queueList_->currentRow()))) {
        SaveQueue();
      }
      return true;
    }
  }
  if (watched == queueList_->viewport() &&
      (event->type() == QEvent::DragEnter ||
       event->type() == QEvent::DragMove)) {
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. The enter event is
    // kept from the list, but a move still goes on to it, so that it can do its own drag handling,
    // such as the drop indicator.
    auto *drag = static_cast<QDragMoveEvent *>(event);
    drag->acceptProposedAction();
    return event->type() == QEvent::DragEnter;
  }
  if (watched == queueList_->viewport() && event->type() == QEvent::Drop) {
    auto *drop = static_cast<QDropEvent *>(event);
    QObject *source = drop->source();
    if (source == queueList_) {
      // A move within the queue: before the entry dropped on, or last.
      const int from = queueList_->currentRow();
      const QModelIndex at = queueList_->indexAt(drop->position().toPoint());
      // A drop below the last entry has no valid index and means the last row: in a queue of four,
      // row 0 dropped on the empty space gives `to` = 3.
      int to = at.isValid() ? at.row() : queueList_->count() - 1;
      if (from >= 0 && queue_.Move(static_cast<std::size_t>(from),
                                   static_cast<std::size_t>(to))) {
        SaveQueue();
        // SaveQueue has redrawn the list with the old row number selected, so the selection is
        // moved after it to follow the dragged entry.
        queueList_->setCurrentRow(to);
      }
    } else if (source == results_ || source == browser_.SongList()) {
      AddToQueue();
    }
    // The list has already been rebuilt from queue_. If the drop were reported as a move, Qt's
    // item view would remove the dragged row from the source list afterwards; a copy leaves the
    // rows alone.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

// Runs on each change of the text. Text of spaces alone counts as empty and brings the song list
// back.
void LibraryPanel::Search(const QString &text) {
  if (text.trimmed().isEmpty()) {
    CloseSearch();
    return;
  }
  std::vector<SearchHit> hits;
  if (libraryOpen_) {
    const sql::Status status =
        library_.Search(text.toStdString(), kMostResults, hits);
    if (!status.Ok() && status.damaged) {
      Rebuild(status);
    }
  }
  {
    // Without the blocker, clearing and refilling the list could announce a current item and
    // choose a song the user never picked.
    const QSignalBlocker quiet(results_);
    results_->clear();
    for (const SearchHit &hit : hits) {
      QString shown = HitText(hit.title, hit.author);
      if (hit.state == SongState::Damaged) {
        shown += tr(" (damaged)");
      } else if (hit.state == SongState::Refused) {
        shown += tr(" (not a karaoke file)");
      }
      auto *item = new QListWidgetItem(shown, results_);
      item->setData(kPathRole, Bytes(hit.path));
      item->setToolTip(PathText(hit.path));
    }
  }
  browser_.ShowSongList(false);
  results_->show();
  // With no result to pick, the earlier choice is dropped, so that a song no longer in view cannot
  // be played from here.
  if (results_->count() == 0) {
    browser_.ChooseSong(std::nullopt);
  }
}

// Does nothing when no search is open, so that the song list's choice and the keyboard focus are
// left as they are.
void LibraryPanel::CloseSearch() {
  if (!results_->isVisible() && searchBox_->text().isEmpty()) {
    return;
  }
  {
    // Clearing the box would otherwise emit textChanged and enter this method again through
    // Search.
    const QSignalBlocker quiet(searchBox_);
    searchBox_->clear();
  }
  results_->hide();
  results_->clear();
  browser_.ChooseSong(std::nullopt);
  browser_.ShowSongList(true);
  browser_.SongList()->setFocus();
}

// The item is null when the list loses its current row, as when CloseSearch clears it; the choice
// is then left to the caller.
void LibraryPanel::ResultChosen(QListWidgetItem *item) {
  if (item == nullptr) {
    return;
  }
  browser_.ChooseSong(FromBytes(item->data(kPathRole)));
}

// While results are showing they alone count: with none of them current nothing is added, even if
// the hidden song list has a selection.
void LibraryPanel::AddToQueue() {
  std::string path;
  if (results_->isVisible()) {
    if (const QListWidgetItem *item = results_->currentItem()) {
      path = FromBytes(item->data(kPathRole));
    }
  } else if (const std::optional<ChosenSong> song = browser_.SelectedSong()) {
    path = song->directory;
    // Adds a slash only where it is missing: "/songs" and "a.kar" give "/songs/a.kar", while "/"
    // gives "/a.kar" rather than "//a.kar".
    path += path.ends_with('/') ? "" : "/";
    path += song->fileName;
  }
  if (path.empty()) {
    return;
  }
  QueueEntry entry;
  entry.path = path;
  std::optional<SongRecord> known;
  // The library's record saves reading the file; a closed library, a failed lookup and an unknown
  // path all lead to reading the song itself.
  if (libraryOpen_ && library_.Find(path, known).Ok() && known) {
    entry.title = known->title;
    entry.author = known->author;
  } else {
    // A song of a folder outside the library: its own texts.
    const SongRecord read = ReadSongRecordFile(path, files_.reading);
    entry.title = read.title;
    entry.author = read.author;
  }
  entry.singer = singer_->text().trimmed().toStdString();
  queue_.Add(std::move(entry));
  if (!queueSettings_.autoAdvance) {
    // Queueing a song is asking for the queue to go on by itself.
    queueSettings_.autoAdvance = true;
    if (const Outcome write = WriteQueueSettings(settings_, queueSettings_);
        !write.Ok()) {
      messages_.Show(SaveFailureText(write), "", MessageIcon::Exclamation);
    }
  }
  SaveQueue();
  browser_.ShowSidePanel(true);
}

// Each pass takes one entry out for good, so the loop ends at the first file found or at an empty
// queue. With two gone files ahead of a good one, both are dropped, the note names the second, and
// the third is returned.
std::optional<QueueEntry> LibraryPanel::TakeNextSong() {
  while (std::optional<QueueEntry> next = queue_.TakeNext()) {
    std::error_code error;
    // The error_code form does not throw; a path that cannot be examined counts as gone.
    if (std::filesystem::is_regular_file(next->path, error)) {
      SaveQueue();
      browser_.ChooseSong(next->path);
      return next;
    }
    SetNote(tr("Skipped \u201c%1\u201d%2: the file %3 is no longer there.")
                .arg(Utf8(next->title),
                     next->singer.empty()
                         ? QString()
                         : QStringLiteral(" (%1)").arg(Utf8(next->singer)),
                     PathText(next->path)));
  }
  // Reached with the queue used up; saving here also removes the skipped entries from the stored
  // queue and the list.
  SaveQueue();
  return std::nullopt;
}

void LibraryPanel::PutBack(const QueueEntry &entry) {
  queue_.PutBack(entry);
  SaveQueue();
}

void LibraryPanel::Sung(const QueueEntry &entry, std::optional<int> score) {
  if (!storeOpen_) {
    return;
  }
  const auto now = std::chrono::system_clock::now();
  (void)store_.AddHistory(
      {entry.path, entry.title, entry.author, entry.singer,
       std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch())
           .count(),
       score});
  ShowHistory();
  ShowQueue(); // a singer's best may have changed
}

void LibraryPanel::ShowHistory() {
  // Cleared before the store is asked, so a closed store or a failed search leaves an empty list
  // rather than an outdated one.
  history_->clear();
  std::vector<HistoryEntry> entries;
  if (!storeOpen_ || !store_.SearchHistory("", kHistoryShown, entries).Ok()) {
    return;
  }
  for (const HistoryEntry &entry : entries) {
    QString text = HitText(entry.title, entry.author);
    if (!entry.singer.empty()) {
      text = Utf8(entry.singer) + QStringLiteral(": ") + text;
    }
    if (entry.score) {
      text += QStringLiteral("  ") + Utf8(ScoreText(*entry.score));
    }
    auto *item = new QListWidgetItem(text, history_);
    item->setToolTip(PathText(entry.path));
  }
}

std::optional<SungWay> LibraryPanel::RememberedWay(const std::string &singer,
                                                   const std::string &path) {
  std::optional<SungWay> way;
  if (!storeOpen_) {
    return way;
  }
  if (!singer.empty()) {
    (void)store_.Remembered(singer, path, way);
  }
  // An empty singer name is the key for the song's own way. It is also the fallback for a named
  // singer who has nothing remembered for this song, if the setting is on.
  if (!way && queueSettings_.rememberSongWay) {
    (void)store_.Remembered("", path, way);
  }
  return way;
}

// One call can write two records, one under the singer and one under the empty name, matching the
// two lookups in RememberedWay.
void LibraryPanel::RememberWay(const std::string &singer,
                               const std::string &path, const SungWay &way) {
  if (!storeOpen_) {
    return;
  }
  if (!singer.empty()) {
    (void)store_.Remember(singer, path, way);
  }
  if (queueSettings_.rememberSongWay) {
    (void)store_.Remember("", path, way);
  }
}

std::optional<int> LibraryPanel::PickedMelody(const std::string &path) {
  std::optional<int> channel;
  if (storeOpen_) {
    (void)store_.PickedMelody(path, channel);
  }
  return channel;
}

void LibraryPanel::PickMelody(const std::string &path, int channel) {
  if (storeOpen_) {
    (void)store_.PickMelody(path, channel);
  }
}

void LibraryPanel::SetNote(const QString &note) { note_->setText(note); }

QString LibraryPanel::Note() const { return note_->text(); }

// The result of storing is ignored: the queue in memory is what counts for this run, and the list
// is redrawn from it either way.
void LibraryPanel::SaveQueue() {
  if (storeOpen_) {
    (void)store_.SaveQueue(queue_);
  }
  ShowQueue();
}

void LibraryPanel::ShowQueue() {
  // Clearing the list loses the selection, so its row number is kept, not its entry. After
  // removing row 2 of five, the entry that moved up into row 2 is selected; after removing the
  // last, row 4, nothing is.
  const int current = queueList_->currentRow();
  queueList_->clear();
  for (const QueueEntry &entry : queue_.Entries()) {
    QString text = HitText(entry.title, entry.author);
    if (!entry.singer.empty()) {
      text = Utf8(entry.singer) + QStringLiteral(": ") + text;
    }
    std::optional<int> best;
    if (storeOpen_ && !entry.singer.empty() &&
        store_.BestScore(entry.singer, entry.path, best).Ok() && best) {
      text += QStringLiteral("  (best ") + Utf8(ScoreText(*best)) +
              QStringLiteral(")");
    }
    auto *item = new QListWidgetItem(text, queueList_);
    item->setToolTip(PathText(entry.path));
    std::error_code error;
    // The file is looked up on each redraw, so the mark comes and goes with the file; the entry
    // stays queued until TakeNextSong reaches it.
    if (!std::filesystem::is_regular_file(entry.path, error)) {
      item->setText(text + tr(" (file gone)"));
    }
  }
  if (current >= 0 && current < queueList_->count()) {
    queueList_->setCurrentRow(current);
  }
  QStringList order;
  for (const std::string &singer : queue_.Rotation()) {
    order << Utf8(singer);
  }
  rotation_->setText(order.isEmpty()
                         ? QString()
                         : tr("Rotation: ") + order.join(QStringLiteral(", ")));
}

void LibraryPanel::ShowStatus() {
  std::vector<std::string> folders;
  if (libraryOpen_) {
    (void)library_.Folders(folders);
  }
  QString text;
  if (scanning_) {
    // The scan thread writes these two counts while this runs on the window's thread, which is why
    // they are atomic.
    text = tr("Reading the song folders: %1 of %2")
               .arg(scanDone_.load())
               .arg(scanFound_.load());
  } else if (folders.empty()) {
    text = tr("Search (Ctrl+L adds the folder shown to the library)");
  } else {
    text = tr("Search %1 songs").arg(songCount_);
  }
  searchBox_->setPlaceholderText(text);
  searchBox_->setToolTip(text);
}

void LibraryPanel::AddFolderShown() {
  if (!libraryOpen_) {
    return;
  }
  const std::string folder = PathBytes(browser_.SongList()->Path());
  if (library_.AddFolder(folder).Ok()) {
    Rescan();
  }
}

void LibraryPanel::Rescan() {
  std::vector<std::string> folders;
  if (!libraryOpen_ || !library_.Folders(folders).Ok()) {
    return;
  }
  StartScan(std::move(folders));
}

void LibraryPanel::StartScan(std::vector<std::string> folders) {
  // One scan runs at a time. Requests made meanwhile fold into a single flag, so three of them
  // still cause one further scan, started by ScanDone.
  if (scanning_) {
    rescanAgain_ = true;
    return;
  }
  if (folders.empty()) {
    ShowStatus();
    return;
  }
  scanning_ = true;
  scanFound_ = 0;
  scanDone_ = 0;
  // Refreshes the count four times a second from the window's thread, since the scan thread must
  // not touch widgets. ScanFinished disposes of the timer, so each scan has its own.
  auto *progress = new QTimer(this);
  progress->setInterval(250);
  connect(progress, &QTimer::timeout, this, &LibraryPanel::ShowStatus);
  connect(this, &LibraryPanel::ScanFinished, progress, &QObject::deleteLater);
  progress->start();
  ShowStatus();
  scan_ = std::jthread([this, folders = std::move(folders),
                        path = files_.library, reading = files_.reading] {
    // A connection of the scan's own: the window's searches go on.
    SongLibrary library;
    ScanCounts counts;
    std::vector<std::string> listed;
    sql::Status status = library.OpenExisting(path);
    if (status.Ok()) {
      ScanRequest request;
      request.folders = folders;
      request.reading = reading;
      request.stop = &stopScan_;
      request.listed = &listed;
      request.progress = [this](const ScanProgress &at) {
        scanFound_ = at.found;
        scanDone_ = at.done;
      };
      status = ScanFolders(library, request, counts);
    }
    // The queued call runs ScanDone in the event loop of the panel's thread, where widgets and
    // library_ may be used; the results travel as copies inside the lambda.
    QMetaObject::invokeMethod(
        this,
        [this, counts, status, listed = std::move(listed)] {
          ScanDone(counts, status, listed);
        },
        Qt::QueuedConnection);
  });
}

void LibraryPanel::ScanDone(const ScanCounts &, const sql::Status &status,
                            const std::vector<std::string> &listed) {
  // The thread posts this call as its last act, so the join is short. It leaves scan_ free to take
  // the next thread.
  if (scan_.joinable()) {
    scan_.join();
  }
  scanning_ = false;
  if (!status.Ok() && status.damaged) {
    Rebuild(status);
  }
  (void)library_.SongCount(songCount_);
  Watch(listed);
  ShowStatus();
  // The scan may have been set off by files coming or going, so the "(file gone)" marks are worked
  // out anew.
  ShowQueue();
  emit ScanFinished();
  // Comes after Rebuild, which sets the flag, so a library just made anew is filled by a scan at
  // once. The flag is cleared first, or each scan would start another.
  if (rescanAgain_) {
    rescanAgain_ = false;
    Rescan();
  }
}

// The damaged file is closed, its folder list rescued through a second connection, and that closed
// as well before the file is set aside. The folders are then added to the new library; songs come
// back only with a scan.
void LibraryPanel::Rebuild(const sql::Status &status) {
  library_.Close();
  std::vector<std::string> folders;
  // The folders are read from the file while it can still be.
  SongLibrary old;
  if (old.OpenExisting(files_.library).Ok()) {
    (void)old.Folders(folders);
  }
  old.Close();
  sql::Opening opened;
  opened.reason = status.message;
  opened.setAside = sql::SetAside(files_.library);
  opened.status = library_.Open(files_.library).status;
  libraryOpen_ = opened.status.Ok();
  messages_.Show(LibrarySetAsideMessage(opened), "", MessageIcon::Exclamation);
  for (const std::string &folder : folders) {
    (void)library_.AddFolder(folder);
  }
  rescanAgain_ = true;
}

// Replaces the whole set of watches, so folders that are gone or were removed drop out. The
// emptiness tests avoid Qt's warning about an empty list.
void LibraryPanel::Watch(const std::vector<std::string> &folders) {
  const QStringList watched = watcher_.directories();
  if (!watched.isEmpty()) {
    watcher_.removePaths(watched);
  }
  QStringList paths;
  // Within what the system allows one program by default.
  constexpr std::size_t kMostWatched = 8000;
  for (std::size_t i = 0; i < folders.size() && i < kMostWatched; ++i) {
    paths << PathText(folders[i]);
  }
  if (!paths.isEmpty()) {
    watcher_.addPaths(paths);
  }
}

void LibraryPanel::WaitForScan() {
  if (!scanning_) {
    return;
  }
  // A nested event loop is needed: ScanDone arrives as a queued call on this thread, so simply
  // blocking until scanning_ turned false would never end. It returns after the scan under way,
  // not after a further one that ScanDone starts.
  QEventLoop loop;
  connect(this, &LibraryPanel::ScanFinished, &loop, &QEventLoop::quit);
  loop.exec();
}

} // namespace cantalo
