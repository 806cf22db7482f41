#pragma once

#include <cassert>
#include <vector>

namespace cantalo {

// An array with an explicit lower bound, indexed as the system indexes it:
// syllables from 0, every other array from 1. Upper() is Lower() - 1 when
// empty.
template <typename T, int kLower> class IndexedArray {
public:
  static constexpr int Lower() { return kLower; }
  int Upper() const { return kLower + static_cast<int>(items_.size()) - 1; }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  T &operator[](int index) {
    assert(index >= kLower && index <= Upper());
    return items_[static_cast<std::size_t>(index - kLower)];
  }
  const T &operator[](int index) const {
    assert(index >= kLower && index <= Upper());
    return items_[static_cast<std::size_t>(index - kLower)];
  }

  // Grows or shrinks to the bounds Lower()..upper, keeping the contents.
  void ResizePreserve(int upper) {
    items_.resize(static_cast<std::size_t>(upper - kLower + 1));
  }
  void Append(T item) { items_.push_back(std::move(item)); }
  void Clear() { items_.clear(); }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  friend bool operator==(const IndexedArray &, const IndexedArray &) = default;

private:
  std::vector<T> items_;
};

} // namespace cantalo
