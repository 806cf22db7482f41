/*
 * Gathers per-channel facts from a MIDI file held in memory. ReadSongChannels checks the header,
 * then passes each track chunk to WalkTrack, which adds notes, programs and the guide channel to
 * one shared SongChannels and returns what concerns the track alone. Track names are joined to
 * channels after each walk, and the onsets are put in order once all tracks are in. The name
 * functions at the end turn a channel's program into the text to show.
 */
#include "song/songchannels.h"

#include "files/miditrack.h"
#include "files/songfile.h"

#include <algorithm>
#include <climits>

namespace cantalo {

namespace {

// Indexed directly by the program number counted from 0, so the order of the entries is the
// mapping and none may be moved or left out.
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

constexpr int kDrumChannel = 9;

// The melody channel an XF Guide Track event names: a sequencer-specific
// meta event with the XF id (0x43 0x7B) and type 0x0C, whose next byte is
// the melody's channel counted from 1 (0: none).
std::optional<int> GuideChannel(const MidiEvent &event) {
  constexpr std::uint8_t kSequencerSpecific = 0x7F;
  const std::span<const std::uint8_t> data = event.data;
  // The size is tested before the bytes are read. The bounds on the fourth byte keep the result
  // within 0 to 15, which lets callers index the channels with it: 5 in the file gives channel 4,
  // 16 gives 15.
  if (event.type != kSequencerSpecific || data.size() < 4 || data[0] != 0x43 ||
      data[1] != 0x7B || data[2] != 0x0C || data[3] < 1 || data[3] > 16) {
    return std::nullopt;
  }
  return data[3] - 1;
}

// What one walk learns about its own track: its name and the channels it plays notes on. They are
// kept together because the name event may come after the first note.
struct TrackNotes {
  std::string name;
  std::array<bool, 16> plays{};
};

// Walks one track's events, adding its notes and programs to `song`, up to
// its End of Track or the first event that cannot be read. A channel's
// program is its earliest program change: `programTick` holds the tick of
// the one kept so far.
TrackNotes WalkTrack(std::span<const std::uint8_t> data, SongChannels &song,
                     std::array<std::int64_t, 16> &programTick) {
  TrackNotes track;
  MidiTrackReader reader(data);
  MidiEvent event;
  // Any step other than an event ends the walk; what was gathered until then is kept.
  while (reader.Next(event) == TrackStep::Event) {
    if (event.IsMeta()) {
      // An empty name does not count, so a later name event can still supply one.
      if (event.type == kMetaTrackName && track.name.empty()) {
        track.name.assign(event.data.begin(), event.data.end());
      }
      // The song is shared by all walks, so the first guide event in file order wins and later
      // ones are not looked at.
      if (!song.guideChannel) {
        song.guideChannel = GuideChannel(event);
      }
      continue;
    }
    if (!event.IsChannel()) {
      continue;
    }
    // Onsets are stored in 32 bits; a later tick is held at the largest value instead of wrapping
    // to a negative one, which would sort first.
    const std::int64_t tick = std::min<std::int64_t>(event.tick, INT32_MAX);
    const int kind = event.status & 0xF0;
    const int channel = event.status & 0x0F;
    const std::uint8_t data1 = event.data[0];
    // Program change and channel pressure carry a single data byte, so the second is taken as 0
    // for them.
    const std::uint8_t data2 = event.data.size() > 1 ? event.data[1] : 0;
    SongChannel &facts = song.channels[static_cast<std::size_t>(channel)];
    // A note-on with velocity 0 is MIDI's other way to write a note-off and must not count as a
    // note.
    if (kind == 0x90 && data2 > 0) {
      ++facts.noteCount;
      facts.onsets.push_back(static_cast<std::int32_t>(tick));
      track.plays[static_cast<std::size_t>(channel)] = true;
    } else if (kind == 0xC0 &&
               tick < programTick[static_cast<std::size_t>(channel)]) {
      programTick[static_cast<std::size_t>(channel)] = tick;
      facts.program = data1 & 0x7F;
      facts.programSet = true;
    }
  }
  return track;
}

} // namespace

SongChannels ReadSongChannels(std::span<const std::uint8_t> bytes) {
  SongChannels song;
  // Numbered before anything can fail, so that even a refused file returns sixteen channels that
  // know their numbers.
  for (std::size_t c = 0; c < song.channels.size(); ++c) {
    song.channels[c].channel = static_cast<int>(c);
  }
  std::array<std::int64_t, 16> programTick;
  // Later than any clamped tick, so the first program change met on a channel is always taken. The
  // array lives outside the walks because the comparison runs across tracks.
  programTick.fill(INT64_MAX);
  // Replaced before the cursor and the chunk reader are made: both must work on the same span for
  // the cursor's position to be a valid start for the chunks.
  bytes = StandardMidiFile(bytes);
  ByteCursor cursor(bytes);
  std::uint32_t headerLength = 0;
  // A header may be longer than the usual 6 bytes; its stated length is skipped, so the chunks are
  // looked for after the extra bytes.
  if (!cursor.ReadTag("MThd") || !cursor.ReadUint32(headerLength) ||
      headerLength < 6 || !cursor.Skip(headerLength)) {
    return song;
  }
  song.read = true;
  MidiChunkReader chunks(bytes, cursor.Position());
  MidiChunk chunk;
  while (chunks.Next(chunk)) {
    // Other chunks are passed over without ending the search.
    if (chunk.tag != "MTrk" && chunk.tag != "XFIH" && chunk.tag != "XFKM") {
      continue;
    }
    const TrackNotes track = WalkTrack(chunk.data, song, programTick);
    for (std::size_t c = 0; c < track.plays.size(); ++c) {
      // A track without a name adds an empty entry, so the list has one entry for each track that
      // plays on the channel, in file order.
      if (track.plays[c]) {
        song.channels[c].trackNames.push_back(track.name);
      }
    }
  }
  // Each track counts its ticks from 0, so the onsets of several tracks on one channel arrive out
  // of order. MelodyScores relies on them being sorted and distinct. noteCount is left alone: a
  // three-note chord adds 3 there but one onset here.
  for (SongChannel &channel : song.channels) {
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
    // Empty data fails the header check, which gives the unread result with its channels numbered.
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
  // The channel decides before the program does, since a program on the drum channel selects a kit
  // and its melodic name would mislead.
  if (channel.channel == kDrumChannel) {
    return "Drums";
  }
  return GeneralMidiName(channel.program);
}

} // namespace cantalo
