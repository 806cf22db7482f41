#include "library/songqueue.h"

#include <algorithm>
#include <map>

namespace cantalo {

std::size_t SongQueue::SingerIndex(const std::string &singer) {
  const auto found = std::find(singers_.begin(), singers_.end(), singer);
  if (found != singers_.end()) {
    return static_cast<std::size_t>(found - singers_.begin());
  }
  // The end of the list is the end of the current round: the round goes on
  // from the next singer to the last, and the next round starts again at
  // the first. A singer joining while the first is next (a round about to
  // start) is the last of that round.
  singers_.push_back(singer);
  return singers_.size() - 1;
}

std::size_t SongQueue::TurnsAway(const std::string &singer) const {
  const auto found = std::find(singers_.begin(), singers_.end(), singer);
  const std::size_t index = static_cast<std::size_t>(found - singers_.begin());
  return (index + singers_.size() - next_) % singers_.size();
}

std::size_t SongQueue::Add(QueueEntry entry) {
  (void)SingerIndex(entry.singer);
  // Each entry's round is how many requests of its singer come before it;
  // within a round, turns go by the rotation from the next singer. The new
  // request goes before the first entry that comes later by that order.
  std::map<std::string, std::size_t> seen;
  const std::size_t round = static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(),
      [&](const QueueEntry &e) { return e.singer == entry.singer; }));
  const std::size_t turn = TurnsAway(entry.singer);
  std::size_t place = entries_.size();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::size_t entryRound = seen[entries_[i].singer]++;
    const std::size_t entryTurn = TurnsAway(entries_[i].singer);
    if (entryRound > round || (entryRound == round && entryTurn > turn)) {
      place = i;
      break;
    }
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place),
                  std::move(entry));
  return place;
}

void SongQueue::Append(QueueEntry entry) {
  (void)SingerIndex(entry.singer);
  entries_.push_back(std::move(entry));
}

std::optional<QueueEntry> SongQueue::TakeNext() {
  if (entries_.empty()) {
    return std::nullopt;
  }
  QueueEntry entry = std::move(entries_.front());
  entries_.erase(entries_.begin());
  next_ = (SingerIndex(entry.singer) + 1) % singers_.size();
  return entry;
}

void SongQueue::PutBack(QueueEntry entry) {
  next_ = SingerIndex(entry.singer);
  entries_.insert(entries_.begin(), std::move(entry));
}

bool SongQueue::Move(std::size_t from, std::size_t to) {
  if (from >= entries_.size() || to >= entries_.size()) {
    return false;
  }
  QueueEntry entry = std::move(entries_[from]);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(from));
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(to),
                  std::move(entry));
  return true;
}

bool SongQueue::Remove(std::size_t index) {
  if (index >= entries_.size()) {
    return false;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void SongQueue::Clear() { entries_.clear(); }

void SongQueue::RemoveSinger(const std::string &singer) {
  std::erase_if(entries_,
                [&](const QueueEntry &e) { return e.singer == singer; });
  const auto found = std::find(singers_.begin(), singers_.end(), singer);
  if (found == singers_.end()) {
    return;
  }
  const std::size_t index = static_cast<std::size_t>(found - singers_.begin());
  singers_.erase(found);
  // The turn stays with the singer who was next, or passes to the one after
  // the singer who left.
  if (index < next_) {
    --next_;
  }
  if (next_ >= singers_.size()) {
    next_ = 0;
  }
}

std::vector<std::string> SongQueue::Rotation() const {
  std::vector<std::string> order;
  for (std::size_t i = 0; i < singers_.size(); ++i) {
    const std::string &singer = singers_[(next_ + i) % singers_.size()];
    // Requests without a name take turns too, but no one is shown for them.
    if (!singer.empty()) {
      order.push_back(singer);
    }
  }
  return order;
}

void SongQueue::SetRotation(std::vector<std::string> singers,
                            std::size_t next) {
  singers_ = std::move(singers);
  next_ = next < singers_.size() ? next : 0;
  for (const QueueEntry &entry : entries_) {
    (void)SingerIndex(entry.singer);
  }
}

} // namespace cantalo
