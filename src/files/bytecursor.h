#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace cantalo {

// Reads a file's bytes in order, never past their end. Positions may be set
// beyond the end (a chunk length that runs past the file); every read there
// fails instead of touching memory outside the data.
class ByteCursor {
public:
  explicit ByteCursor(std::span<const std::uint8_t> data) : data_(data) {}

  std::uint64_t Position() const { return position_; }
  std::uint64_t Size() const { return data_.size(); }
  std::uint64_t Remaining() const {
    return position_ < data_.size() ? data_.size() - position_ : 0;
  }

  // Makes the next read start at `offset`, which may lie past the end.
  void Seek(std::uint64_t offset) { position_ = offset; }
  // Moves `count` bytes on; false (and at the end) when fewer are left.
  bool Skip(std::uint64_t count) {
    if (count > Remaining()) {
      position_ = data_.size();
      return false;
    }
    position_ += count;
    return true;
  }

  // Up to `count` bytes from the position on, fewer when the data ends
  // sooner; nothing is consumed.
  std::span<const std::uint8_t> Peek(std::uint64_t count) const {
    const std::uint64_t taken = count < Remaining() ? count : Remaining();
    return data_.subspan(static_cast<std::size_t>(Size() - Remaining()),
                         static_cast<std::size_t>(taken));
  }

  bool ReadByte(std::uint8_t &value) {
    if (Remaining() < 1) {
      return false;
    }
    value = data_[static_cast<std::size_t>(position_++)];
    return true;
  }

  // The next `count` bytes; false (nothing consumed) when fewer are left.
  bool ReadBytes(std::uint64_t count, std::span<const std::uint8_t> &bytes) {
    if (count > Remaining()) {
      return false;
    }
    bytes = data_.subspan(static_cast<std::size_t>(position_),
                          static_cast<std::size_t>(count));
    position_ += count;
    return true;
  }

  // A big-endian 4-byte number.
  bool ReadUint32(std::uint32_t &value) {
    std::span<const std::uint8_t> bytes;
    if (!ReadBytes(4, bytes)) {
      return false;
    }
    value = static_cast<std::uint32_t>(bytes[0]) << 24 |
            static_cast<std::uint32_t>(bytes[1]) << 16 |
            static_cast<std::uint32_t>(bytes[2]) << 8 |
            static_cast<std::uint32_t>(bytes[3]);
    return true;
  }

  // Reads 4 bytes and tells whether they are exactly `tag`; a file that ends
  // sooner does not hold the tag.
  bool ReadTag(std::string_view tag) {
    std::span<const std::uint8_t> bytes;
    if (!ReadBytes(4, bytes)) {
      position_ = data_.size();
      return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
      if (bytes[i] != static_cast<std::uint8_t>(tag[i])) {
        return false;
      }
    }
    return true;
  }

private:
  std::span<const std::uint8_t> data_;
  std::uint64_t position_ = 0;
};

} // namespace cantalo
