#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace cantalo {

// The text of an INI settings file, in the format QSettings reads and writes
// (its escapes, quoting and line rules), kept byte for byte. A value set
// replaces only the text of its own line, so whatever else the file holds
// (comments, lines the program does not know, a second section of the same
// name) stays where it was.
class IniText {
public:
  explicit IniText(QByteArray bytes = {});

  // The text of `key` in `section`: the last such line in any section of
  // that name, as QSettings reads it (it joins same-named sections, and a
  // later line wins). A list ("a, b" unquoted) is given back joined by ", ".
  std::optional<QString> Value(const QString &section,
                               const QString &key) const;

  // Stores `text` as QSettings would write it: in place of the line that
  // Value reads, else at the end of the last section of that name, else in
  // a new section at the end of the file.
  void SetValue(const QString &section, const QString &key,
                const QString &text);

  const QByteArray &Bytes() const { return bytes_; }

  // One value line's text as QSettings writes it: `key=text`, escaped.
  static QByteArray EntryLine(const QString &key, const QString &text);

private:
  // One logical line of the file (a value may run over several physical
  // lines inside quotes or after a backslash).
  struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1; // offset of '=' from start; -1: none
    bool section = false;
    QString name; // the section's or the key's, unescaped
  };

  void Parse();
  // The index of the line Value reads for `section`/`key`, if any.
  std::optional<std::size_t> Find(const QString &section,
                                  const QString &key) const;

  QByteArray bytes_;
  std::vector<Line> lines_;
};

} // namespace cantalo
