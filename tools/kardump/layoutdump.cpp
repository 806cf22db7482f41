/*
 * Reads the layout options from text and lays a song out on a surface where every character has
 * the same width, writing the result as JSON. The parsers accept a text only when all of it is
 * used up. WriteLayout builds the source lines, wraps them into display lines, and then writes
 * both along with the pages, each composed just as it is written.
 */
#include "layoutdump.h"

#include "layout/composepage.h"
#include "layout/wraplines.h"
#include "platform/fixedmetrics/fixedmetricssurface.h"

#include <charconv>
#include <cmath>
#include <string>

namespace cantalo::kardump {

namespace {

bool ParseNumber(std::string_view text, double &value) {
  const char *end = text.data() + text.size();
  const auto [next, error] = std::from_chars(text.data(), end, value);
  // from_chars also reads "inf" and "nan", which isfinite turns away, and stops at the first
  // character it cannot use, so "20px" fails on next == end.
  return error == std::errc() && next == end && std::isfinite(value) &&
         value >= 0;
}

void WriteLines(JsonWriter &json, const LyricLineArray &lines) {
  json.BeginArray();
  for (const LyricLine &line : lines) {
    json.BeginObject(JsonWriter::Style::Inline);
    json.Key("kind");
    json.Int(line.kind);
    json.Key("text");
    json.SongText(line.text);
    json.EndObject();
  }
  json.EndArray();
}

} // namespace

bool ParseLayoutSize(std::string_view text, LayoutRequest &request) {
  double *fields[] = {&request.width, &request.height, &request.charWidth,
                      &request.lineHeight};
  std::size_t start = 0;
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    const std::size_t comma = text.find(',', start);
    const bool lastField = i + 1 == std::size(fields);
    // A comma must follow each field but the last, and none may follow the last. "640,480,8" fails
    // at the third field and "640,480,8,16,2" at the fourth.
    if (lastField != (comma == std::string_view::npos)) {
      return false;
    }
    const std::size_t end = lastField ? text.size() : comma;
    // Fields are stored as they are read, so a text refused later on can leave the earlier ones
    // changed.
    if (!ParseNumber(text.substr(start, end - start), *fields[i])) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

bool ParseInt16(std::string_view text, std::int16_t &value) {
  const char *end = text.data() + text.size();
  const auto [next, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && next == end;
}

void WriteLayout(JsonWriter &json, const LayoutRequest &request,
                 const SyllableArray &song) {
  const FixedMetricsSurface surface(
      request.width, request.height,
      FixedMetrics(request.charWidth, request.lineHeight));
  // Wrapping marks the syllables, so it works on a copy and the caller's song stays as it was
  // read. The kinds written below come from this copy and must be read after WrapLines.
  SyllableArray syllables = song;
  LyricLineArray sourceLines;
  LyricLineArray displayLines;
  std::int16_t lineIndex = 0;
  BuildSourceLines(syllables, sourceLines);
  WrapLines(surface, syllables, sourceLines, displayLines, lineIndex, 0);

  json.BeginObject();
  json.Key("sourceLines");
  WriteLines(json, sourceLines);
  json.Key("displayLines");
  WriteLines(json, displayLines);
  json.Key("kinds");
  json.BeginArray(JsonWriter::Style::Inline);
  for (const Syllable &syllable : syllables) {
    json.Int(syllable.kind);
  }
  json.EndArray();
  json.Key("pageTop");
  json.Int(PageTop(surface, request.numLines, request.vertJust));
  json.Key("pages");
  json.BeginArray();
  for (int k = displayLines.Lower(); k <= displayLines.Upper(); ++k) {
    json.SongText(ComposePage(surface, displayLines, k, request.numLines));
  }
  json.EndArray();
  json.EndObject();
}

} // namespace cantalo::kardump
