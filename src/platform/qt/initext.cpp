#include "platform/qt/initext.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace cantalo {

namespace {

bool IsSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' ||
         ch == '\v';
}

bool IsSpecial(char ch) {
  return ch == '=' || ch == '\n' || ch == '\r' || ch == '\\' || ch == '"' ||
         ch == ';';
}

int FromHex(char ch) {
  if (ch >= '0' && ch <= '9') {
    return ch - '0';
  }
  if (ch >= 'a' && ch <= 'f') {
    return ch - 'a' + 10;
  }
  if (ch >= 'A' && ch <= 'F') {
    return ch - 'A' + 10;
  }
  return -1;
}

int FromOct(char ch) { return ch >= '0' && ch <= '7' ? ch - '0' : -1; }

char HexUpper(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

// A key or section name as QSettings writes it: "/" as "\", anything but
// letters, digits, "_", "-" and "." as %XX or %UXXXX.
QByteArray EscapedKey(const QString &key) {
  QByteArray result;
  for (const QChar qch : key) {
    unsigned ch = qch.unicode();
    if (ch == '/') {
      result += '\\';
    } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
               (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' ||
               ch == '.') {
      result += static_cast<char>(ch);
    } else if (ch <= 0xFF) {
      result += '%';
      result += HexUpper(ch / 16);
      result += HexUpper(ch % 16);
    } else {
      result += "%U";
      QByteArray digits;
      for (int j = 0; j < 4; ++j) {
        digits.prepend(HexUpper(ch % 16));
        ch >>= 4;
      }
      result += digits;
    }
  }
  return result;
}

QString UnescapedKey(QByteArrayView key) {
  const QString decoded = QString::fromUtf8(key);
  const qsizetype size = decoded.size();
  QString result;
  qsizetype i = 0;
  while (i < size) {
    const QChar ch = decoded.at(i);
    if (ch == u'\\') {
      result += u'/';
      ++i;
      continue;
    }
    if (ch != u'%' || i == size - 1) {
      result += ch;
      ++i;
      continue;
    }
    int digits = 2;
    qsizetype first = i + 1;
    if (decoded.at(i + 1) == u'U') {
      ++first;
      digits = 4;
    }
    if (first + digits > size) {
      result += u'%';
      ++i;
      continue;
    }
    bool ok = false;
    const ushort code =
        QStringView(decoded).sliced(first, digits).toUShort(&ok, 16);
    if (!ok) {
      result += u'%';
      ++i;
      continue;
    }
    result += QChar(code);
    i = first + digits;
  }
  return result;
}

// A text value as QSettings writes it: C escapes for control characters,
// quoted when it holds ";", "," or "=" or starts or ends with a space.
QByteArray EscapedText(const QString &text) {
  // QSettings marks a text that starts with "@" by a second one.
  const QString value = text.startsWith(u'@') ? u'@' + text : text;
  const bool utf8 = !(value.startsWith(QLatin1String("@ByteArray(")) ||
                      value.startsWith(QLatin1String("@Variant(")) ||
                      value.startsWith(QLatin1String("@DateTime(")));
  QByteArray result;
  bool needsQuotes = false;
  bool escapeNextIfDigit = false;
  for (const QChar qch : value) {
    const unsigned ch = qch.unicode();
    if (ch == ';' || ch == ',' || ch == '=') {
      needsQuotes = true;
    }
    if (escapeNextIfDigit && ch < 0x80 && FromHex(static_cast<char>(ch)) >= 0) {
      result += "\\x" + QByteArray::number(ch, 16);
      continue;
    }
    escapeNextIfDigit = false;
    switch (ch) {
    case '\0':
      result += "\\0";
      escapeNextIfDigit = true;
      break;
    case '\a':
      result += "\\a";
      break;
    case '\b':
      result += "\\b";
      break;
    case '\f':
      result += "\\f";
      break;
    case '\n':
      result += "\\n";
      break;
    case '\r':
      result += "\\r";
      break;
    case '\t':
      result += "\\t";
      break;
    case '\v':
      result += "\\v";
      break;
    case '"':
    case '\\':
      result += '\\';
      result += static_cast<char>(ch);
      break;
    default:
      if (ch <= 0x1F || (ch >= 0x7F && !utf8)) {
        result += "\\x" + QByteArray::number(ch, 16);
        escapeNextIfDigit = true;
      } else if (utf8) {
        result += QString(qch).toUtf8();
      } else {
        result += static_cast<char>(ch);
      }
    }
  }
  if (needsQuotes || result.startsWith(' ') || result.endsWith(' ')) {
    result.prepend('"');
    result += '"';
  }
  return result;
}

void ChopTrailingSpaces(QString &text, qsizetype limit) {
  qsizetype n = text.size();
  while (n > limit && (text.at(n - 1) == u' ' || text.at(n - 1) == u'\t')) {
    --n;
  }
  text.truncate(n);
}

// The escapes a backslash may name, with the character each stands for.
constexpr char kEscapes[][2] = {{'a', '\a'},  {'b', '\b'}, {'f', '\f'},
                                {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                {'v', '\v'},  {'"', '"'},  {'?', '?'},
                                {'\'', '\''}, {'\\', '\\'}};

// One value's text read as QSettings reads it, a state at a time: the spaces
// before a value or a list item, plain text with its escapes and quotes, and
// the digits of a numeric escape.
class ValueReader {
public:
  ValueReader(QByteArrayView str, QString &text, QStringList &list)
      : str_(str), size_(str.size()), text_(text), list_(list) {}

  // Reads the whole value; true when it is a list, whose items are then in
  // the list.
  bool Read() {
    State state = State::SkipSpaces;
    while (state != State::End) {
      switch (state) {
      case State::SkipSpaces:
        state = SkipSpaces();
        break;
      case State::Normal:
        state = Normal();
        break;
      case State::Hex:
      case State::Oct:
        state = Number(state == State::Hex);
        break;
      case State::End:
        break;
      }
    }
    if (isList_) {
      list_.append(text_);
    }
    return isList_;
  }

private:
  enum class State { SkipSpaces, Normal, Hex, Oct, End };

  State SkipSpaces() {
    while (i_ < size_ && (str_.at(i_) == ' ' || str_.at(i_) == '\t')) {
      ++i_;
    }
    return State::Normal;
  }

  // Plain text up to what ends it: a numeric escape, a closing quote, a
  // comma outside quotes, or the end of the value (where trailing spaces
  // outside quotes go).
  State Normal() {
    chopLimit_ = text_.size();
    State state = State::End;
    while (i_ < size_) {
      const char ch = str_.at(i_);
      if (ch == '\\') {
        ++i_;
        if (i_ >= size_) {
          trailingBackslash_ = true;
          break;
        }
        if (const std::optional<State> number = Escape(str_.at(i_++))) {
          state = *number;
          break;
        }
        continue;
      }
      if (ch == '"') {
        ++i_;
        quoted_ = true;
        inQuotes_ = !inQuotes_;
        if (!inQuotes_) {
          state = State::SkipSpaces;
          break;
        }
        continue;
      }
      if (ch == ',' && !inQuotes_) {
        EndListItem();
        ++i_;
        state = State::SkipSpaces;
        break;
      }
      qsizetype j = i_ + 1;
      while (j < size_ && str_.at(j) != '\\' && str_.at(j) != '"' &&
             str_.at(j) != ',') {
        ++j;
      }
      text_ += QString::fromUtf8(str_.sliced(i_, j - i_));
      i_ = j;
    }
    if (state == State::End && !trailingBackslash_ && !quoted_) {
      ChopTrailingSpaces(text_, chopLimit_);
    }
    return state;
  }

  // The escape after a backslash: a named one or a line break is taken
  // here; "\x" with a hex digit or an octal digit starts a numeric escape,
  // whose state is given back. A "\x" without a digit is dropped.
  std::optional<State> Escape(char code) {
    for (const auto &pair : kEscapes) {
      if (code == pair[0]) {
        text_ += QLatin1Char(pair[1]);
        chopLimit_ = text_.size();
        return std::nullopt;
      }
    }
    if (code == 'x') {
      escape_ = 0;
      if (i_ < size_ && FromHex(str_.at(i_)) >= 0) {
        return State::Hex;
      }
    } else if (const int o = FromOct(code); o != -1) {
      escape_ = static_cast<char16_t>(o);
      return State::Oct;
    } else if (code == '\n' || code == '\r') {
      // An escaped line break, CR LF or LF CR counting as one.
      if (i_ < size_) {
        const char next = str_.at(i_);
        if ((next == '\n' || next == '\r') && next != code) {
          ++i_;
        }
      }
    }
    chopLimit_ = text_.size();
    return std::nullopt;
  }

  // A comma outside quotes: the text so far is the next item of the list.
  void EndListItem() {
    if (!quoted_) {
      ChopTrailingSpaces(text_, chopLimit_);
    }
    if (!isList_) {
      isList_ = true;
      list_.clear();
    }
    list_.append(text_);
    text_.clear();
    quoted_ = false;
  }

  // The digits of a numeric escape, in base 16 or 8, as one character.
  State Number(bool hex) {
    while (i_ < size_) {
      const int digit = hex ? FromHex(str_.at(i_)) : FromOct(str_.at(i_));
      if (digit < 0) {
        break;
      }
      escape_ = static_cast<char16_t>((escape_ << (hex ? 4 : 3)) + digit);
      ++i_;
    }
    text_ += QChar(escape_);
    return i_ >= size_ ? State::End : State::Normal;
  }

  QByteArrayView str_;
  qsizetype size_;
  QString &text_;
  QStringList &list_;
  qsizetype i_ = 0;
  // Where trailing spaces may be chopped back to: not into escaped text.
  qsizetype chopLimit_ = 0;
  bool isList_ = false;
  bool inQuotes_ = false;
  bool quoted_ = false;
  bool trailingBackslash_ = false;
  char16_t escape_ = 0;
};

// One logical line of the file: where its text starts (after leading
// spaces, comments and empty lines), where it ends, and where its "=" is
// (-1: none), all offsets in the file.
struct LogicalLine {
  qsizetype start;
  qsizetype end;
  qsizetype equals;
};

// The logical line from `pos`, as QSettings splits them: a ";" at a line's
// start begins a comment, and elsewhere outside quotes ends the line; quotes
// and a backslash carry a value over a line break.
LogicalLine ScanLogicalLine(QByteArrayView data, qsizetype pos) {
  const qsizetype size = data.size();
  qsizetype start = pos;
  while (start < size && IsSpace(data.at(start))) {
    ++start;
  }
  qsizetype equals = -1;
  bool inQuotes = false;
  qsizetype i = start;
  while (i < size) {
    char ch = data.at(i);
    while (!IsSpecial(ch)) {
      if (++i == size) {
        return {start, i, equals};
      }
      ch = data.at(i);
    }
    ++i;
    if (ch == '=') {
      if (!inQuotes && equals == -1) {
        equals = i - 1;
      }
    } else if (ch == '\n' || ch == '\r') {
      if (i == start + 1) {
        ++start;
      } else if (!inQuotes) {
        return {start, i - 1, equals};
      }
    } else if (ch == '\\') {
      if (i < size) {
        const char escaped = data.at(i++);
        if (i < size) {
          const char next = data.at(i);
          if ((escaped == '\n' && next == '\r') ||
              (escaped == '\r' && next == '\n')) {
            ++i;
          }
        }
      }
    } else if (ch == '"') {
      inQuotes = !inQuotes;
    } else { // ';'
      if (i == start + 1) {
        while (i < size && data.at(i) != '\n' && data.at(i) != '\r') {
          ++i;
        }
        while (i < size && IsSpace(data.at(i))) {
          ++i;
        }
        start = i;
      } else if (!inQuotes) {
        return {start, i - 1, equals};
      }
    }
  }
  return {start, i, equals};
}

// A value's text as QSettings reads it; true when it is a list, whose items
// are then in `list`.
bool UnescapedText(QByteArrayView str, QString &text, QStringList &list) {
  return ValueReader(str, text, list).Read();
}

// What QSettings makes of a stored text: "@@" marks a text that starts with
// "@"; "@Invalid()" is no value.
std::optional<QString> TextOfStored(const QString &stored) {
  if (stored.startsWith(u'@')) {
    if (stored.endsWith(u')')) {
      if (stored.startsWith(QLatin1String("@ByteArray("))) {
        return QString::fromLatin1(
            QStringView(stored).sliced(11).chopped(1).toLatin1());
      }
      if (stored.startsWith(QLatin1String("@String("))) {
        return QStringView(stored).sliced(8).chopped(1).toString();
      }
      if (stored == QLatin1String("@Invalid()")) {
        return std::nullopt;
      }
    }
    if (stored.startsWith(QLatin1String("@@"))) {
      return stored.sliced(1);
    }
  }
  return stored;
}

} // namespace

IniText::IniText(QByteArray bytes) : bytes_(std::move(bytes)) { Parse(); }

QByteArray IniText::EntryLine(const QString &key, const QString &text) {
  return EscapedKey(key) + '=' + EscapedText(text);
}

void IniText::Parse() {
  lines_.clear();
  const QByteArrayView data(bytes_);
  qsizetype pos = 0;
  while (pos < data.size()) {
    const LogicalLine found = ScanLogicalLine(data, pos);
    pos = found.end;
    const qsizetype length = found.end - found.start;
    if (length <= 0) {
      break;
    }
    Line line;
    line.start = found.start;
    line.length = length;
    const QByteArrayView text = data.sliced(found.start, length);
    if (text.startsWith('[')) {
      line.section = true;
      const qsizetype close = text.indexOf(']');
      const QByteArray name =
          (close == -1 ? text.sliced(1) : text.sliced(1, close - 1))
              .toByteArray()
              .trimmed();
      line.name = UnescapedKey(name);
    } else if (found.equals != -1) {
      line.equals = found.equals - found.start;
      line.name = UnescapedKey(text.first(line.equals).toByteArray().trimmed());
    }
    lines_.push_back(std::move(line));
  }
}

std::optional<std::size_t> IniText::Find(const QString &section,
                                         const QString &key) const {
  std::optional<std::size_t> found;
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line &line = lines_[i];
    if (line.section) {
      inSection = line.name == section;
    } else if (inSection && line.equals >= 0 && line.name == key) {
      found = i;
    }
  }
  return found;
}

std::optional<QString> IniText::Value(const QString &section,
                                      const QString &key) const {
  const std::optional<std::size_t> index = Find(section, key);
  if (!index) {
    return std::nullopt;
  }
  const Line &line = lines_[*index];
  const QByteArrayView value = QByteArrayView(bytes_).sliced(
      line.start + line.equals + 1, line.length - line.equals - 1);
  QString text;
  QStringList list;
  if (UnescapedText(value, text, list)) {
    QStringList items;
    for (const QString &item : list) {
      items.append(TextOfStored(item).value_or(QString()));
    }
    return items.join(QStringLiteral(", "));
  }
  return TextOfStored(text);
}

void IniText::SetValue(const QString &section, const QString &key,
                       const QString &text) {
  const QByteArray entry = EntryLine(key, text);
  if (const std::optional<std::size_t> index = Find(section, key)) {
    const Line &line = lines_[*index];
    bytes_.replace(line.start, line.length, entry);
    Parse();
    return;
  }
  // The end of the last section of that name: its last line.
  std::optional<qsizetype> sectionEnd;
  bool inSection = false;
  for (const Line &line : lines_) {
    if (line.section) {
      inSection = line.name == section;
    }
    if (inSection) {
      sectionEnd = line.start + line.length;
    }
  }
  if (sectionEnd) {
    bytes_.insert(*sectionEnd, '\n' + entry);
  } else {
    if (!bytes_.isEmpty()) {
      if (!bytes_.endsWith('\n')) {
        bytes_ += '\n';
      }
      bytes_ += '\n';
    }
    bytes_ += '[' + EscapedKey(section) + "]\n" + entry + '\n';
  }
  Parse();
}

} // namespace cantalo
