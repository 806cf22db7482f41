#pragma once

#include "base/outcome.h"
#include "platform/textencoding.h"

namespace cantalo {

// Choices of the song readers beyond the karaoke layout; all off by default.
struct SongReadOptions {
  // Where the karaoke layout gives no lyrics (no lyric Text events, or no
  // track 1 or 2, as in a format-0 file), read them from the Lyric events
  // of the track that holds the most, or else from the Text events of a
  // format-0 file. The refusal stands when there are none. The information
  // reader then takes a file without track 1 or 2 without a message, and
  // gives a file without title texts the first track name, or else its
  // first texts, as its song information.
  bool otherFormats = false;
  // The encoding the texts are in. In a double-byte set the markers "\" and
  // "/" and the tags count only as characters of their own, never as the
  // second byte of a character, and the first character dropped with a
  // marker is a whole one. Every other encoding reads as the karaoke layout
  // says, byte by byte.
  TextEncoding textEncoding = TextEncoding::Windows1252;
};

} // namespace cantalo
