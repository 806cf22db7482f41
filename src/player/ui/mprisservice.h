#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <cstdint>
#include <functional>

class QDBusObjectPath;

namespace cantalo {

class Form3;

// The player on the session bus as org.mpris.MediaPlayer2.cantalo (MPRIS
// 2), so that the desktop's media keys and player controls reach it. Every
// request goes through the player window's own transport buttons and
// position bar, so the transport's rules hold as for a click. With no
// session bus it does nothing, and says nothing.
class MprisService final : public QObject {
  Q_OBJECT

public:
  static constexpr const char *kServiceName = "org.mpris.MediaPlayer2.cantalo";

  explicit MprisService(QObject *parent = nullptr);
  ~MprisService() override;
  MprisService(const MprisService &) = delete;
  MprisService &operator=(const MprisService &) = delete;

  // Whether the service is on the bus.
  bool Registered() const { return registered_; }

  // The player window the requests go to while it is open; Detach when it
  // closes (a window that goes is let go of by itself).
  void Attach(Form3 &player);
  void Detach();

  // The queue of songs that Next and Previous go through: whether each can
  // go now, and what it does (the program closes the player and opens the
  // other song). Without it, or with a function empty, neither goes.
  struct Queue {
    std::function<bool()> canGoNext;
    std::function<bool()> canGoPrevious;
    std::function<void()> next;
    std::function<void()> previous;
  };
  void SetQueue(Queue queue);

  // The interfaces' methods and properties.
  void Play();
  void Pause();
  void PlayPause();
  void Stop();
  // The queue's next song, or the song before this one; only while a
  // player is open and the queue can go that way.
  void Next();
  void Previous();
  bool CanGoNext() const;
  bool CanGoPrevious() const;
  void Seek(qint64 offsetMicroseconds);
  void SetPosition(const QDBusObjectPath &track, qint64 microseconds);
  QString PlaybackStatus() const;
  QVariantMap Metadata() const;
  qint64 Position() const;
  bool SongOpen() const;

signals:
  // The position jumped (a seek, a rewind) to `microseconds`.
  void Seeked(qint64 microseconds);

private:
  // Follows the player: tells the bus what changed, and a jump of the
  // position (or a seek just asked for) as Seeked.
  void Follow(bool seeked = false);
  // The follow timer's pace for the player's state: often while it plays,
  // seldom while it rests (its transport tells each change of mode at
  // once); none without a bus.
  void Pace();
  void TellChanged(const QVariantMap &changed);
  void Remember();

  bool registered_ = false;
  QPointer<Form3> player_;
  QTimer follow_;
  QMetaObject::Connection modeShown_;
  // What the bus was told last.
  QString status_;
  QVariantMap metadata_;
  bool songOpen_ = false;
  bool canGoNext_ = false;
  bool canGoPrevious_ = false;
  Queue queue_;
  qint64 position_ = 0;
  QElapsedTimer sincePosition_;
};

} // namespace cantalo
