#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cantalo {

// One song waiting in the queue: the file (the file system's bytes), what
// the queue panel shows of it, and who sings it (empty: nobody named).
struct QueueEntry {
  std::string path;
  std::string title;
  std::string author;
  std::string singer;
  friend bool operator==(const QueueEntry &, const QueueEntry &) = default;
};

// The queue of a karaoke night and its singers' rotation. Singers take turns
// in the order they joined (round-robin): a new request goes where its
// singer's turn comes, so that nobody sings twice before everyone who is
// waiting has sung once, and a new singer joins at the end of the current
// round. Requests without a singer's name all count as one singer's, so a
// queue used without names is first come, first served. The operator may
// still move entries by hand; later requests go in by the rotation around
// them.
class SongQueue {
public:
  // Adds a request where its singer's turn comes; its place in the queue.
  std::size_t Add(QueueEntry entry);
  // Adds at the end, whoever sings (the queue read back at start-up).
  void Append(QueueEntry entry);

  // The song to sing next, taken out of the queue; its singer's turn is then
  // over, and the turn goes to the singer after them in the rotation.
  std::optional<QueueEntry> TakeNext();
  // A song taken out by TakeNext and not sung after all (the player went
  // back to the song before it) goes back to the head of the queue, and its
  // singer's turn is next again.
  void PutBack(QueueEntry entry);

  // Moves the entry at `from` to `to` (both places in the queue as it is).
  bool Move(std::size_t from, std::size_t to);
  bool Remove(std::size_t index);
  void Clear();

  // A singer who leaves: out of the rotation, with every request of theirs.
  void RemoveSinger(const std::string &singer);

  const std::vector<QueueEntry> &Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }

  // The singers in the order their turns come, the next first.
  std::vector<std::string> Rotation() const;
  // The rotation as it is kept: singers in the order they joined, and the
  // place of the one whose turn is next.
  const std::vector<std::string> &Singers() const { return singers_; }
  std::size_t NextTurn() const { return next_; }
  // Restores a kept rotation; a `next` past the end starts at the first.
  void SetRotation(std::vector<std::string> singers, std::size_t next);

private:
  std::size_t SingerIndex(const std::string &singer);
  // How many turns after the next one `singer`'s comes (0: theirs is next).
  std::size_t TurnsAway(const std::string &singer) const;

  std::vector<QueueEntry> entries_;
  std::vector<std::string> singers_;
  std::size_t next_ = 0;
};

} // namespace cantalo
