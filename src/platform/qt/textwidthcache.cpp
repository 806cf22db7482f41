/*
 * Tallies the newer generation's bytes as widths go in, and turns it into the older one before an
 * entry would take it past the limit.
 */
#include "platform/qt/textwidthcache.h"

#include <utility>

namespace cantalo {

void KnownCharWidths::Merge(const KnownCharWidths &other) {
  for (std::size_t c = 0; c < known.size(); ++c) {
    if (!known[c] && other.known[c]) {
      widths[c] = other.widths[c];
      known[c] = true;
    }
  }
}

void TextWidthCache::Keep(std::string_view text, double width) {
  const std::size_t bytes = text.size() + kEntryBytes;
  MakeRoom(bytes);
  if (newer_.emplace(text, width).second) {
    newerBytes_ += bytes;
  }
}

void TextWidthCache::Take(TextWidths &measured) {
  while (!measured.empty()) {
    auto entry = measured.extract(measured.begin());
    // Read before the insertion below, which empties the node handle.
    const std::size_t bytes = entry.key().size() + kEntryBytes;
    MakeRoom(bytes);
    if (newer_.insert(std::move(entry)).inserted) {
      newerBytes_ += bytes;
    }
  }
}

void TextWidthCache::Clear() {
  newer_.clear();
  older_.clear();
  newerBytes_ = 0;
}

void TextWidthCache::MakeRoom(std::size_t bytes) {
  // An entry too big for the limit by itself still goes into an empty generation.
  if (newerBytes_ + bytes > kMaxBytes && !newer_.empty()) {
    older_ = std::move(newer_);
    // A moved-from map may still hold entries, so it is replaced.
    newer_ = TextWidths();
    newerBytes_ = 0;
  }
}

} // namespace cantalo
