/*
 * Runs the song readers and records which of their outputs they reached, then writes that record
 * as JSON. Each output is filled beforehand with a value the readers do not produce; if it still
 * holds that value after the call, its field in the dump stays empty. The write functions leave
 * out the key of an empty field, so the output tells an empty result from one that was never
 * reached. The outcome also gives the exit status.
 */
#include "songdump.h"

#include "encoding/textdetection.h"

namespace cantalo::kardump {

namespace {

// Shows nothing: the text a reader would show reaches the output through
// its result's message.
class SilentMessages final : public MessageBox {
public:
  void Show(const std::string &, const std::string &, MessageIcon) override {}
};

// Values the readers never write: an output still holding one after the
// call was not reached. Information texts are empty or end in CR LF; the
// division is never negative; the arrays are replaced when reached.
const std::string kUnreachedText(1, '\0');
constexpr std::int16_t kUnreachedDivision = -1;
const Syllable kUnreachedSyllable{"", -1, -1};
const TempoEntry kUnreachedTempo{-1, -1};

void WriteOutcome(JsonWriter &json, const Outcome &result) {
  json.Key("outcome");
  json.String(OutcomeName(result));
  if (!result.Ok()) {
    json.Key("message");
    json.String(result.Message());
  }
}

} // namespace

// The switch has no default, so a compiler that checks enumerations can point out a new code.
// kFailed leaves the switch for the return at the end, as in ExitStatus, and the two must stay in
// step.
const char *OutcomeName(const Outcome &outcome) {
  switch (outcome.Code()) {
  case Outcome::kDone:
    return "read";
  case Outcome::kRefused:
    return "refused";
  case Outcome::kFailed:
    break;
  }
  return "error";
}

int ExitStatus(const Outcome &outcome) {
  switch (outcome.Code()) {
  case Outcome::kDone:
    return 0;
  case Outcome::kRefused:
    return 1;
  case Outcome::kFailed:
    break;
  }
  return 2;
}

InfoDump DumpSongInfo(const std::string &path, SongReadOptions options) {
  SilentMessages messages;
  std::string fileInfo = kUnreachedText;
  std::string songInfo = kUnreachedText;
  InfoDump dump;
  dump.result = ReadSongInfoInEncoding(path, fileInfo, songInfo, messages,
                                       options, dump.encoding);
  // A text the reader set to empty differs from the one-NUL marker and is kept as reached.
  if (fileInfo != kUnreachedText) {
    dump.fileInfo = fileInfo;
  }
  if (songInfo != kUnreachedText) {
    dump.songInfo = songInfo;
  }
  return dump;
}

SongDump DumpSong(const std::string &path, SongReadOptions options,
                  std::string_view songInfo) {
  SilentMessages messages;
  std::int16_t division = kUnreachedDivision;
  TempoMap tempoMap;
  // One marker entry goes into each array, so an untouched array has a count of exactly 1. The
  // tempo map is read back at index 1 and the syllables at index 0, their first positions.
  tempoMap.Append(kUnreachedTempo);
  SyllableArray syllables;
  syllables.Append(kUnreachedSyllable);
  SongDump dump;
  dump.result = ReadSongInEncoding(path, syllables, division, tempoMap,
                                   messages, options, songInfo, dump.encoding);
  if (division != kUnreachedDivision) {
    dump.division = division;
  }
  // The count is tested first, so the element is looked at only when there is exactly one. An
  // array the reader emptied counts as reached, and a single real entry is told from the marker by
  // its values.
  if (tempoMap.Count() != 1 || tempoMap[1] != kUnreachedTempo) {
    dump.tempoMap = std::move(tempoMap);
  }
  if (syllables.Count() != 1 || syllables[0] != kUnreachedSyllable) {
    dump.syllables = std::move(syllables);
  }
  return dump;
}

void WriteInfo(JsonWriter &json, const InfoDump &info) {
  json.BeginObject();
  WriteOutcome(json, info.result);
  if (info.fileInfo) {
    json.Key("fileInfo");
    json.SongText(*info.fileInfo);
  }
  if (info.songInfo) {
    json.Key("songInfo");
    json.SongText(*info.songInfo);
  }
  json.EndObject();
}

void WriteSong(JsonWriter &json, const SongDump &song) {
  json.BeginObject();
  WriteOutcome(json, song.result);
  // The outputs are written whatever the outcome, so a refused song still shows how far its reader
  // came.
  if (song.division) {
    json.Key("division");
    json.Int(*song.division);
  }
  if (song.tempoMap) {
    json.Key("tempoMap");
    json.BeginArray();
    for (const auto &entry : *song.tempoMap) {
      json.BeginObject(JsonWriter::Style::Inline);
      json.Key("usPerQuarter");
      json.Int(entry.usPerQuarter);
      json.Key("tick");
      json.Int(entry.tick);
      json.EndObject();
    }
    json.EndArray();
  }
  if (song.syllables) {
    json.Key("syllables");
    json.BeginArray();
    const auto &syllables = *song.syllables;
    // Goes by index, not by element, because the array's own subscript is part of the output.
    for (int index = syllables.Lower(); index <= syllables.Upper(); ++index) {
      json.BeginObject(JsonWriter::Style::Inline);
      json.Key("index");
      json.Int(index);
      json.Key("kind");
      json.Int(syllables[index].kind);
      json.Key("tick");
      json.Int(syllables[index].tick);
      json.Key("text");
      json.SongText(syllables[index].text);
      json.EndObject();
    }
    json.EndArray();
  }
  json.EndObject();
}

} // namespace cantalo::kardump
