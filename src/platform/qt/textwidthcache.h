#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// The widths the lyric surface has measured in its current font, kept so
// that the layout, which measures the same words and heads again on every
// wrap and page, measures each only once.
namespace cantalo {

// Widths measured in one font, by the text's bytes.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};
using TextWidths =
    std::unordered_map<std::string, double, TextHash, std::equal_to<>>;

// Single characters' widths, by byte, each measured once.
struct KnownCharWidths {
  std::array<double, 256> widths{};
  std::array<bool, 256> known{};

  std::optional<double> Find(char c) const {
    const auto byte = static_cast<unsigned char>(c);
    return known[byte] ? std::optional<double>(widths[byte]) : std::nullopt;
  }
  void Keep(char c, double width) {
    const auto byte = static_cast<unsigned char>(c);
    widths[byte] = width;
    known[byte] = true;
  }
  // Takes the widths `other` knows and this does not.
  void Merge(const KnownCharWidths &other);
};

// Text widths in two generations, each held below a size: when the newer is
// full it becomes the older and the oldest are forgotten, and a width found
// in the older is kept in the newer again, so what the last wrap measured is
// kept.
class TextWidthCache {
public:
  const TextWidths &Newer() const { return newer_; }
  const TextWidths &Older() const { return older_; }
  // Keeps `width` for `text` in the newer generation.
  void Keep(std::string_view text, double width);
  // Moves the entries of `measured` (texts and all) into the newer
  // generation, emptying it.
  void Take(TextWidths &measured);
  void Clear();

  static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;
  // Each entry costs its text and some bookkeeping.
  static constexpr std::size_t kEntryBytes = 64;

private:
  // Room in the newer generation for an entry of `bytes`.
  void MakeRoom(std::size_t bytes);

  TextWidths newer_;
  TextWidths older_;
  std::size_t newerBytes_ = 0;
};

} // namespace cantalo
