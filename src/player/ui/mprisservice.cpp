/*
 * Puts the open player window on the session bus: calls from the bus pass through two adaptors to
 * MprisService, which works the window's transport or position. After a request, on a change of
 * mode and on a timer, Follow compares the player with the state stored last, stores the new one
 * and sends the differences through TellChanged. Pace sets the timer by the stored status, so
 * Remember has to run before it. Without a bus the requests still work, but nothing is sent and
 * the timer does not run. Attach must supply a player before requests have an effect.
 */
#include "player/ui/mprisservice.h"

#include "platform/qt/mmcontrol.h"
#include "player/ui/form3.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <cstdlib>

namespace cantalo {

namespace {

constexpr auto kObjectPath = "/org/mpris/MediaPlayer2";
constexpr auto kPlayerInterface = "org.mpris.MediaPlayer2.Player";
// The one track: the song the player has open.
constexpr auto kSongTrack = "/org/mpris/MediaPlayer2/cantalo/song";
constexpr auto kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// How often the player is looked at for what the bus should be told, in ms.
constexpr int kFollowMilliseconds = 100;
// The same while the player rests.
constexpr int kRestingFollowMilliseconds = 1000;
// A position further than this from where playing on would have taken it
// is a jump, in microseconds.
constexpr qint64 kJumpMicroseconds = 500000;

// A session bus to talk to: one the environment names, or the user's at
// its standard place. Without either the bus library would try to start
// one, which a desktop session never needs.
bool SessionBusThere() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
    return true;
  }
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // An empty runtime directory must fail here, as the check would otherwise look for /bus at the
  // root.
  return !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus");
}

} // namespace

// org.mpris.MediaPlayer2: who the player is.
class MprisRootAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ CanQuit)
  Q_PROPERTY(bool CanRaise READ CanRaise)
  Q_PROPERTY(bool HasTrackList READ HasTrackList)
  Q_PROPERTY(QString Identity READ Identity)
  Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

public:
  explicit MprisRootAdaptor(MprisService *service)
      : QDBusAbstractAdaptor(service) {}
  bool CanQuit() const { return false; }
  bool CanRaise() const { return false; }
  bool HasTrackList() const { return false; }
  QString Identity() const { return QStringLiteral("Cantalo"); }
  QString DesktopEntry() const { return QStringLiteral("org.cantalo.Cantalo"); }
  QStringList SupportedUriSchemes() const { return {}; }
  QStringList SupportedMimeTypes() const { return {}; }

public slots:
  void Raise() {}
  void Quit() {}
};

// org.mpris.MediaPlayer2.Player: the transport and the song.
class MprisPlayerAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
  Q_PROPERTY(double Rate READ Rate WRITE SetRate)
  Q_PROPERTY(double MinimumRate READ Rate)
  Q_PROPERTY(double MaximumRate READ Rate)
  Q_PROPERTY(QVariantMap Metadata READ Metadata)
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(qlonglong Position READ Position)
  Q_PROPERTY(bool CanGoNext READ CanGoNext)
  Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
  Q_PROPERTY(bool CanPlay READ SongOpen)
  Q_PROPERTY(bool CanPause READ SongOpen)
  Q_PROPERTY(bool CanSeek READ SongOpen)
  Q_PROPERTY(bool CanControl READ Yes)

public:
  explicit MprisPlayerAdaptor(MprisService *service)
      : QDBusAbstractAdaptor(service), service_(*service) {
    setAutoRelaySignals(true);
  }
  QString PlaybackStatus() const { return service_.PlaybackStatus(); }
  // MinimumRate and MaximumRate read this too, so the range offered is 1.0 to 1.0 and SetRate has
  // nothing to change.
  double Rate() const { return 1.0; }
  void SetRate(double) {}
  QVariantMap Metadata() const { return service_.Metadata(); }
  double Volume() const { return 1.0; }
  void SetVolume(double) {}
  qlonglong Position() const { return service_.Position(); }
  bool CanGoNext() const { return service_.CanGoNext(); }
  bool CanGoPrevious() const { return service_.CanGoPrevious(); }
  bool Yes() const { return true; }
  // One answer serves CanPlay, CanPause and CanSeek, which is why Follow announces the three
  // together.
  bool SongOpen() const { return service_.SongOpen(); }

public slots:
  void Play() { service_.Play(); }
  void Pause() { service_.Pause(); }
  void PlayPause() { service_.PlayPause(); }
  void Stop() { service_.Stop(); }
  void Next() { service_.Next(); }
  void Previous() { service_.Previous(); }
  void Seek(qlonglong offset) { service_.Seek(offset); }
  void SetPosition(const QDBusObjectPath &track, qlonglong position) {
    service_.SetPosition(track, position);
  }
  void OpenUri(const QString &) {}

signals:
  void Seeked(qlonglong position);

private:
  MprisService &service_;
};

MprisService::MprisService(QObject *parent) : QObject(parent) {
  // The adaptors become children of this object, which owns them; ExportAdaptors below exports
  // just such children, so they are made before the object is registered.
  new MprisRootAdaptor(this);
  new MprisPlayerAdaptor(this);
  follow_.setInterval(kFollowMilliseconds);
  connect(&follow_, &QTimer::timeout, this, [this] { Follow(); });
  if (!SessionBusThere()) {
    return;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    return;
  }
  // The object comes before the name, so a client that sees the name appear finds the object in
  // place.
  if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors)) {
    return;
  }
  registered_ = bus.registerService(kServiceName);
  // The name may be taken, by a second running player for example; the object is then withdrawn
  // and registered_ stays false, which keeps Follow silent.
  if (!registered_) {
    bus.unregisterObject(kObjectPath);
  }
  // Stores the state without a player as the baseline, so the first Follow tells only what a
  // window changes.
  Remember();
}

MprisService::~MprisService() {
  if (registered_) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The reverse of the constructor: the name goes first, so that it does not stand without its
    // object.
    bus.unregisterService(kServiceName);
    bus.unregisterObject(kObjectPath);
  }
}

void MprisService::Attach(Form3 &player) {
  player_ = &player;
  // The former window's control must no longer call Follow once another player is attached.
  disconnect(modeShown_);
  if (auto *control = player.findChild<MMControl *>("MMControl1")) {
    modeShown_ = connect(control, &MMControl::ModeShown, this,
                         [this] { Follow(); });
  }
  Follow();
}

void MprisService::Detach() {
  player_ = nullptr;
  disconnect(modeShown_);
  // With player_ null this tells the bus Stopped and the empty track, and Pace stops the timer.
  Follow();
}

void MprisService::Pace() {
  if (!registered_ || !player_) {
    follow_.stop();
    return;
  }
  const int interval = status_ == QLatin1String("Playing")
                           ? kFollowMilliseconds
                           : kRestingFollowMilliseconds;
  // A running timer with the right interval is left alone, since start would begin its wait anew
  // at each call.
  if (!follow_.isActive() || follow_.interval() != interval) {
    follow_.start(interval);
  }
}

bool MprisService::SongOpen() const { return !player_.isNull(); }

void MprisService::SetQueue(Queue queue) {
  queue_ = std::move(queue);
  Follow();
}

bool MprisService::CanGoNext() const {
  // Both functions must be set and the player open before the queue is asked; calling an empty
  // std::function would throw.
  return player_ && queue_.canGoNext && queue_.next && queue_.canGoNext();
}

bool MprisService::CanGoPrevious() const {
  return player_ && queue_.canGoPrevious && queue_.previous &&
         queue_.canGoPrevious();
}

void MprisService::Next() {
  if (CanGoNext()) {
    queue_.next();
    Follow();
  }
}

void MprisService::Previous() {
  if (CanGoPrevious()) {
    queue_.previous();
    Follow();
  }
}

void MprisService::Play() {
  if (player_) {
    player_->Press(Form3::Transport::Play);
    Follow();
  }
}

void MprisService::Pause() {
  if (player_) {
    player_->Press(Form3::Transport::Pause);
    Follow();
  }
}

void MprisService::PlayPause() {
  if (player_) {
    player_->Press(player_->Playing() ? Form3::Transport::Pause
                                      : Form3::Transport::Play);
    Follow();
  }
}

// Stop is a pause and a rewind to the start, as with the player's buttons.
void MprisService::Stop() {
  if (player_) {
    player_->Press(Form3::Transport::Pause);
    player_->Press(Form3::Transport::Rewind);
    Follow();
  }
}

void MprisService::Seek(qint64 offsetMicroseconds) {
  if (player_) {
    // A seek back past the start lands on it: at 2,000,000 an offset of -5,000,000 gives
    // -3,000,000, held to 0.
    player_->SeekToMicroseconds(
        std::max<qint64>(0, Position() + offsetMicroseconds));
    Follow(true);
  }
}

void MprisService::SetPosition(const QDBusObjectPath &track,
                               qint64 microseconds) {
  // Requests with another track id or a position outside the song are dropped, not clamped as in
  // Seek; the length itself is still allowed.
  if (!player_ || track.path() != QLatin1String(kSongTrack) ||
      microseconds < 0 || microseconds > player_->LengthMicroseconds()) {
    return;
  }
  player_->SeekToMicroseconds(microseconds);
  Follow(true);
}

QString MprisService::PlaybackStatus() const {
  if (!player_) {
    return QStringLiteral("Stopped");
  }
  if (player_->Playing()) {
    return QStringLiteral("Playing");
  }
  // A halted player counts as Paused only away from the start. Stop rewinds after its pause, so
  // once the position is 0 the status reads Stopped.
  return player_->PositionMicroseconds() > 0 ? QStringLiteral("Paused")
                                             : QStringLiteral("Stopped");
}

QVariantMap MprisService::Metadata() const {
  if (!player_) {
    return {{QStringLiteral("mpris:trackid"),
             QVariant::fromValue(QDBusObjectPath(kNoTrack))}};
  }
  // The length is stored as qlonglong so that it goes out as the 64-bit integer MPRIS asks for.
  QVariantMap metadata{
      {QStringLiteral("mpris:trackid"),
       QVariant::fromValue(QDBusObjectPath(kSongTrack))},
      {QStringLiteral("mpris:length"),
       QVariant::fromValue<qlonglong>(player_->LengthMicroseconds())},
      {QStringLiteral("xesam:url"),
       QUrl::fromLocalFile(player_->SongFile()).toString(QUrl::FullyEncoded)},
  };
  const QString title = player_->SongTitle();
  metadata.insert(QStringLiteral("xesam:title"),
                  title.isEmpty() ? QFileInfo(player_->SongFile()).fileName()
                                  : title);
  // MPRIS gives xesam:artist as a list, so one author still becomes a list of one; an empty author
  // leaves the key out.
  if (const QString author = player_->SongAuthor(); !author.isEmpty()) {
    metadata.insert(QStringLiteral("xesam:artist"), QStringList{author});
  }
  return metadata;
}

qint64 MprisService::Position() const {
  return player_ ? player_->PositionMicroseconds() : 0;
}

void MprisService::Follow(bool seeked) {
  const bool wasPlaying = status_ == QLatin1String("Playing");
  // The position to expect if nothing jumped: the last one stored, plus the time since if it was
  // playing, from milliseconds to microseconds. From 10,000,000 after 100 ms that is 10,100,000; a
  // position of 10,300,000 is no jump, 12,000,000 is.
  const qint64 expected = position_ + (wasPlaying && sincePosition_.isValid()
                                           ? sincePosition_.elapsed() * 1000
                                           : 0);
  QVariantMap changed;
  if (const QString status = PlaybackStatus(); status != status_) {
    changed.insert(QStringLiteral("PlaybackStatus"), status);
  }
  if (const QVariantMap metadata = Metadata(); metadata != metadata_) {
    changed.insert(QStringLiteral("Metadata"), metadata);
  }
  if (SongOpen() != songOpen_) {
    for (const char *name : {"CanPlay", "CanPause", "CanSeek"}) {
      changed.insert(QString::fromLatin1(name), SongOpen());
    }
  }
  if (CanGoNext() != canGoNext_) {
    changed.insert(QStringLiteral("CanGoNext"), CanGoNext());
  }
  if (CanGoPrevious() != canGoPrevious_) {
    changed.insert(QStringLiteral("CanGoPrevious"), CanGoPrevious());
  }
  const qint64 position = Position();
  const bool jumped =
      seeked || std::abs(position - expected) > kJumpMicroseconds;
  // Runs after the comparisons, because it overwrites the values compared and restarts the clock,
  // and also without a bus.
  Remember();
  Pace();
  if (!registered_) {
    return;
  }
  if (!changed.isEmpty()) {
    TellChanged(changed);
  }
  // Detach takes the position to 0, which can look like a jump; with no player left, no Seeked
  // follows.
  if (jumped && player_) {
    emit Seeked(position);
  }
}

void MprisService::Remember() {
  status_ = PlaybackStatus();
  metadata_ = Metadata();
  songOpen_ = SongOpen();
  canGoNext_ = CanGoNext();
  canGoPrevious_ = CanGoPrevious();
  position_ = Position();
  // The clock restarts with the stored position, as Follow adds its time to it.
  sincePosition_.start();
}

void MprisService::TellChanged(const QVariantMap &changed) {
  QDBusMessage signal = QDBusMessage::createSignal(
      kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("PropertiesChanged"));
  // Qt's adaptors send no PropertiesChanged by themselves. The new values go along, so the list of
  // invalidated names stays empty.
  signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
  QDBusConnection::sessionBus().send(signal);
}

} // namespace cantalo

#include "mprisservice.moc"
