/*
 * Builds a per-channel summary of a MIDI file: note count, distinct onset ticks, starting program
 * and the names of the tracks that play there. ReadSongChannels checks the header, then hands each
 * track chunk to WalkTrack, which writes notes and programs straight into the shared result and
 * returns the track's name and the channels it used. Onsets are put in order once the tracks are
 * done. Damaged data ends a track early but keeps what was gathered. The name functions turn a
 * channel's program into display text.
 */
#include "song/songchannels.h"

#include "files/songfile.h"
#include "song/bytecursor.h"

#include <algorithm>
#include <climits>

namespace cantalo {

namespace {

// The position is the zero-based program number as a file stores it, so the order matters: index
// 56 is "Trumpet".
constexpr std::array<std::string_view, 128> kGeneralMidiNames = {
    "Acoustic Grand Piano",
    "Bright Acoustic Piano",
    "Electric Grand Piano",
    "Honky-tonk Piano",
    "Electric Piano 1",
    "Electric Piano 2",
    "Harpsichord",
    "Clavinet",
    "Celesta",
    "Glockenspiel",
    "Music Box",
    "Vibraphone",
    "Marimba",
    "Xylophone",
    "Tubular Bells",
    "Dulcimer",
    "Drawbar Organ",
    "Percussive Organ",
    "Rock Organ",
    "Church Organ",
    "Reed Organ",
    "Accordion",
    "Harmonica",
    "Tango Accordion",
    "Acoustic Guitar (nylon)",
    "Acoustic Guitar (steel)",
    "Electric Guitar (jazz)",
    "Electric Guitar (clean)",
    "Electric Guitar (muted)",
    "Overdriven Guitar",
    "Distortion Guitar",
    "Guitar Harmonics",
    "Acoustic Bass",
    "Electric Bass (finger)",
    "Electric Bass (pick)",
    "Fretless Bass",
    "Slap Bass 1",
    "Slap Bass 2",
    "Synth Bass 1",
    "Synth Bass 2",
    "Violin",
    "Viola",
    "Cello",
    "Contrabass",
    "Tremolo Strings",
    "Pizzicato Strings",
    "Orchestral Harp",
    "Timpani",
    "String Ensemble 1",
    "String Ensemble 2",
    "Synth Strings 1",
    "Synth Strings 2",
    "Choir Aahs",
    "Voice Oohs",
    "Synth Voice",
    "Orchestra Hit",
    "Trumpet",
    "Trombone",
    "Tuba",
    "Muted Trumpet",
    "French Horn",
    "Brass Section",
    "Synth Brass 1",
    "Synth Brass 2",
    "Soprano Sax",
    "Alto Sax",
    "Tenor Sax",
    "Baritone Sax",
    "Oboe",
    "English Horn",
    "Bassoon",
    "Clarinet",
    "Piccolo",
    "Flute",
    "Recorder",
    "Pan Flute",
    "Blown Bottle",
    "Shakuhachi",
    "Whistle",
    "Ocarina",
    "Lead 1 (square)",
    "Lead 2 (sawtooth)",
    "Lead 3 (calliope)",
    "Lead 4 (chiff)",
    "Lead 5 (charang)",
    "Lead 6 (voice)",
    "Lead 7 (fifths)",
    "Lead 8 (bass + lead)",
    "Pad 1 (new age)",
    "Pad 2 (warm)",
    "Pad 3 (polysynth)",
    "Pad 4 (choir)",
    "Pad 5 (bowed)",
    "Pad 6 (metallic)",
    "Pad 7 (halo)",
    "Pad 8 (sweep)",
    "FX 1 (rain)",
    "FX 2 (soundtrack)",
    "FX 3 (crystal)",
    "FX 4 (atmosphere)",
    "FX 5 (brightness)",
    "FX 6 (goblins)",
    "FX 7 (echoes)",
    "FX 8 (sci-fi)",
    "Sitar",
    "Banjo",
    "Shamisen",
    "Koto",
    "Kalimba",
    "Bagpipe",
    "Fiddle",
    "Shanai",
    "Tinkle Bell",
    "Agogo",
    "Steel Drums",
    "Woodblock",
    "Taiko Drum",
    "Melodic Tom",
    "Synth Drum",
    "Reverse Cymbal",
    "Guitar Fret Noise",
    "Breath Noise",
    "Seashore",
    "Bird Tweet",
    "Telephone Ring",
    "Helicopter",
    "Applause",
    "Gunshot"};

// Zero-based, as in the low four bits of a status byte: 0x99 is a note-on here.
constexpr int kDrumChannel = 9;

// A variable-length quantity of at most four bytes.
bool ReadVlq(ByteCursor &cursor, std::uint32_t &value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    std::uint8_t byte = 0;
    if (!cursor.ReadByte(byte)) {
      return false;
    }
    // Seven bits per byte, high group first: 0x81 0x48 gives 1 * 128 + 72 = 200. Four bytes fill
    // 28 bits, so the value cannot overflow.
    value = (value << 7) | (byte & 0x7Fu);
    if ((byte & 0x80u) == 0) {
      return true;
    }
  }
  // The fourth byte still asked for another one, so the quantity is refused.
  return false;
}

// What one walk learns about its track as a whole. It is kept apart from the channels because the
// name event may come after the first notes.
struct TrackNotes {
  std::string name;
  std::array<bool, 16> plays{};
};

// Walks one track's events from the cursor up to `end`, adding its notes
// and programs to `song`. A channel's program is its earliest program change:
// `programTick` holds the tick of the one kept so far.
TrackNotes WalkTrack(ByteCursor &cursor, std::uint64_t end, SongChannels &song,
                     std::array<std::int64_t, 16> &programTick) {
  TrackNotes track;
  std::int64_t tick = 0;
  // The last channel status in this track, 0 before the first. Meta and system-exclusive events
  // leave it alone, so running status carries on after them.
  std::uint8_t status = 0;
  while (cursor.Position() < end) {
    std::uint32_t delta = 0;
    if (!ReadVlq(cursor, delta)) {
      break;
    }
    // Added in 64 bits and held at INT32_MAX, so the later cast to a 32-bit onset cannot overflow
    // however many deltas add up.
    tick = std::min<std::int64_t>(tick + delta, INT32_MAX);
    std::uint8_t first = 0;
    if (!cursor.ReadByte(first)) {
      break;
    }
    if (first == 0xFF) {
      std::uint8_t type = 0;
      std::uint32_t length = 0;
      std::span<const std::uint8_t> data;
      if (!cursor.ReadByte(type) || !ReadVlq(cursor, length) ||
          !cursor.ReadBytes(length, data)) {
        break;
      }
      if (type == 0x2F) {
        break;
      }
      // The first name that isn't empty wins; its bytes are kept as they stand.
      if (type == 0x03 && track.name.empty()) {
        track.name.assign(data.begin(), data.end());
      }
      continue;
    }
    if (first == 0xF0 || first == 0xF7) {
      std::uint32_t length = 0;
      if (!ReadVlq(cursor, length) || !cursor.Skip(length)) {
        break;
      }
      continue;
    }
    std::uint8_t data1 = 0;
    if (first & 0x80) {
      if (first >= 0xF0) {
        break; // a system message has no place in a file
      }
      status = first;
      if (!cursor.ReadByte(data1)) {
        break;
      }
    } else {
      if (status == 0) {
        break; // a data byte without a status
      }
      // Under running status the byte just read is already the first data byte: after 0x90 60 100,
      // a delta and then 62 100 is another note-on.
      data1 = first;
    }
    const int kind = status & 0xF0;
    const int channel = status & 0x0F;
    std::uint8_t data2 = 0;
    // Program change and channel pressure carry one data byte, the other channel events two.
    // Reading the wrong number would shift the events that follow.
    if (kind != 0xC0 && kind != 0xD0 && !cursor.ReadByte(data2)) {
      break;
    }
    SongChannel &facts = song.channels[static_cast<std::size_t>(channel)];
    // A note-on with velocity 0 is MIDI's other way to write a note-off, so it isn't counted.
    if (kind == 0x90 && data2 > 0) {
      ++facts.noteCount;
      facts.onsets.push_back(static_cast<std::int32_t>(tick));
      track.plays[static_cast<std::size_t>(channel)] = true;
    } else if (kind == 0xC0 &&
               tick < programTick[static_cast<std::size_t>(channel)]) {
      programTick[static_cast<std::size_t>(channel)] = tick;
      // The mask keeps the program within 0 to 127 even if the data byte has its top bit set.
      facts.program = data1 & 0x7F;
      facts.programSet = true;
    }
  }
  return track;
}

} // namespace

SongChannels ReadSongChannels(std::span<const std::uint8_t> bytes) {
  SongChannels song;
  // Numbered before any check, so the channels carry their numbers even when `read` stays false.
  for (std::size_t c = 0; c < song.channels.size(); ++c) {
    song.channels[c].channel = static_cast<int>(c);
  }
  std::array<std::int64_t, 16> programTick;
  // Above the highest tick a walk can reach, so a channel's first program change is taken.
  programTick.fill(INT64_MAX);
  ByteCursor cursor(bytes);
  std::uint32_t headerLength = 0;
  if (!cursor.ReadTag("MThd") || !cursor.ReadUint32(headerLength) ||
      headerLength < 6 || !cursor.Skip(headerLength)) {
    return song;
  }
  song.read = true;
  // A chunk needs eight bytes for its tag and length; a shorter tail is ignored.
  while (cursor.Remaining() >= 8) {
    const bool isTrack = cursor.ReadTag("MTrk");
    std::uint32_t length = 0;
    if (!cursor.ReadUint32(length)) {
      break;
    }
    const std::uint64_t start = cursor.Position();
    // 64 bits keep the sum from wrapping. It may lie past the end of the file, hence the smaller
    // bound given to the walk.
    const std::uint64_t end = start + length;
    if (isTrack) {
      const TrackNotes track =
          WalkTrack(cursor, std::min<std::uint64_t>(end, cursor.Size()), song,
                    programTick);
      for (std::size_t c = 0; c < track.plays.size(); ++c) {
        if (track.plays[c]) {
          // A track without a name adds an empty string, so the list has one entry for each track
          // that plays here.
          song.channels[c].trackNames.push_back(track.name);
        }
      }
    }
    // Wherever the walk stopped, the next chunk is looked for where the length puts it.
    cursor.Seek(end);
  }
  for (SongChannel &channel : song.channels) {
    // Each track's ticks start again from 0, and std::unique drops only neighbours, so sorting
    // comes first: 0, 480 and 0, 240 become 0, 240, 480, while `noteCount` stays 4.
    std::sort(channel.onsets.begin(), channel.onsets.end());
    channel.onsets.erase(
        std::unique(channel.onsets.begin(), channel.onsets.end()),
        channel.onsets.end());
  }
  return song;
}

SongChannels ReadSongChannelsFile(const std::string &path) {
  std::vector<std::uint8_t> bytes;
  if (!LoadSongFile(path, bytes).Ok()) {
    // Empty input fails the header check, which gives numbered channels with `read` false.
    return ReadSongChannels({});
  }
  return ReadSongChannels(bytes);
}

std::string_view GeneralMidiName(int program) {
  if (program < 0 || program >= static_cast<int>(kGeneralMidiNames.size())) {
    return {};
  }
  return kGeneralMidiNames[static_cast<std::size_t>(program)];
}

std::string_view InstrumentName(const SongChannel &channel) {
  // Tested before the program, since a drum channel's default program 0 would otherwise be named
  // as a piano.
  if (channel.channel == kDrumChannel) {
    return "Drums";
  }
  return GeneralMidiName(channel.program);
}

} // namespace cantalo
